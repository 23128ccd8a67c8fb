// The 59 slots of the render table, in slot order: slot number, member of
// ZXrenderEntries, name of the call (ZXrender<Name>), result, parameters and
// the arguments that pass them on. The contract of each slot is in
// render_table.h. Reserved slots take nothing and do nothing in every driver.
#pragma once

// Each row is written once and expanded by the macro passed as X, so the table's members, slot
// constants, inline calls and slot visitor stay in step. Row 9 gives the member present, the
// constant ZXrenderSlotPresent = 9 and the call ZXrenderPresent(x, y), which forwards to
// ZXrenderTable.present(x, y). Row order becomes member order, so a row's number must equal its
// position; the reserved rows hold their places. The size assertion checks the number of rows
// against ZXrenderSlotCount, not their order. The parentheses keep a parameter list one macro
// argument, and the last list must repeat the parameter names.
#define ZX_RENDER_SLOTS(X)                                                                                   \
  X(0, openFullscreen, OpenFullscreen, bool, (PLwindow * window, i32 driver, i32 mode, u32 flags),            \
    (window, driver, mode, flags))                                                                            \
  X(1, openWindowed, OpenWindowed, bool, (PLwindow * window, i32 driver, i32 width, i32 height, u32 flags),   \
    (window, driver, width, height, flags))                                                                   \
  X(2, getSize, GetSize, void, (i32 * width, i32 * height), (width, height))                                  \
  X(3, reactivate, Reactivate, void, (), ())                                                                  \
  X(4, close, Close, void, (), ())                                                                            \
  X(5, screenshot, Screenshot, void, (), ())                                                                  \
  X(6, clear, Clear, void, (u8 zOnly), (zOnly))                                                               \
  X(7, clearRect, ClearRect, void, (i32 x, i32 y, i32 width, i32 height, u8 zOnly), (x, y, width, height, zOnly)) \
  X(8, isReady, IsReady, bool, (), ())                                                                        \
  X(9, present, Present, void, (i32 x, i32 y), (x, y))                                                        \
  X(10, beginFrame, BeginFrame, void, (), ())                                                                 \
  X(11, endFrame, EndFrame, void, (), ())                                                                     \
  X(12, draw2D, Draw2D, void, (i32 primitive, const ZXrenderVertex* vertices, i32 count),                     \
    (primitive, vertices, count))                                                                             \
  X(13, reserved13, Reserved13, void, (), ())                                                                 \
  X(14, draw3D, Draw3D, void,                                                                                 \
    (i32 primitive, const ZXrenderVertex* vertices, i32 count, const u16* indices, i32 indexCount),           \
    (primitive, vertices, count, indices, indexCount))                                                        \
  X(15, setTexture, SetTexture, void, (u32 id, u32 variant), (id, variant))                                   \
  X(16, setGouraud, SetGouraud, void, (u8 on), (on))                                                          \
  X(17, setVertexAlpha, SetVertexAlpha, void, (u8 on), (on))                                                  \
  X(18, setBlend, SetBlend, void, (i32 source, i32 destination), (source, destination))                       \
  X(19, setFogMode, SetFogMode, void, (i32 mode), (mode))                                                     \
  X(20, setFogColor, SetFogColor, void, (i32 red, i32 green, i32 blue), (red, green, blue))                   \
  X(21, setCull, SetCull, void, (u8 on), (on))                                                                \
  X(22, setSpecular, SetSpecular, void, (u8 on), (on))                                                        \
  X(23, reserved23, Reserved23, void, (), ())                                                                 \
  X(24, setMipLevels, SetMipLevels, void, (i32 reduction, i32 limit), (reduction, limit))                     \
  X(25, setZFunc, SetZFunc, void, (i32 compare), (compare))                                                   \
  X(26, setZWrite, SetZWrite, void, (u8 on), (on))                                                            \
  X(27, reserved27, Reserved27, void, (), ())                                                                 \
  X(28, setTexAddress, SetTexAddress, void, (i32 mode), (mode))                                               \
  X(29, setAlphaTest, SetAlphaTest, void, (i32 compare, i32 reference), (compare, reference))                 \
  X(30, reserved30, Reserved30, void, (), ())                                                                 \
  X(31, reserved31, Reserved31, void, (), ())                                                                 \
  X(32, reserved32, Reserved32, void, (), ())                                                                 \
  X(33, reserved33, Reserved33, void, (), ())                                                                 \
  X(34, reserved34, Reserved34, void, (), ())                                                                 \
  X(35, releaseTexture, ReleaseTexture, void, (u32 id, u32 variant), (id, variant))                           \
  X(36, getScreenBuffer, GetScreenBuffer, CXbuf*, (), ())                                                     \
  X(37, setDebugView, SetDebugView, void, (i32 mode), (mode))                                                 \
  X(38, queryDebugView, QueryDebugView, i32, (), ())                                                          \
  X(39, getFrontBuffer, GetFrontBuffer, ZXcomHolder*, (), ())                                                 \
  X(40, saveScreenSlot, SaveScreenSlot, void, (), ())                                                         \
  X(41, restoreScreenSlot, RestoreScreenSlot, void, (), ())                                                   \
  X(42, evictTextures, EvictTextures, void, (), ())                                                           \
  X(43, flush, Flush, void, (), ())                                                                           \
  X(44, setTransMode, SetTransMode, void, (i32 mode), (mode))                                                 \
  X(45, batch2D, Batch2D, void, (i32 primitive, u32 vertexFormat, const void* vertices, i32 count),           \
    (primitive, vertexFormat, vertices, count))                                                               \
  X(46, batch3D, Batch3D, void,                                                                               \
    (i32 primitive, u32 vertexFormat, const void* vertices, i32 count, const u16* indices, i32 indexCount),   \
    (primitive, vertexFormat, vertices, count, indices, indexCount))                                          \
  X(47, setStageTexture, SetStageTexture, void, (i32 stage, u32 id, u32 variant), (stage, id, variant))       \
  X(48, setStageAddress, SetStageAddress, void, (i32 stage, i32 mode), (stage, mode))                         \
  X(49, isComboValid, IsComboValid, bool, (i32 combination), (combination))                                   \
  X(50, selectCombo, SelectCombo, void, (i32 combination), (combination))                                     \
  X(51, hasGamma, HasGamma, i32, (), ())                                                                      \
  X(52, getGamma, GetGamma, void, (i32 * brightness, i32 * gamma), (brightness, gamma))                       \
  X(53, setGamma, SetGamma, void, (i32 brightness, i32 gamma), (brightness, gamma))                           \
  X(54, setFilter, SetFilter, void, (i32 level), (level))                                                     \
  X(55, preloadTexture, PreloadTexture, u32, (u32 id, u32 variant), (id, variant))                            \
  X(56, restartScene, RestartScene, void, (), ())                                                             \
  X(57, setKeepDevice, SetKeepDevice, void, (u8 keep), (keep))                                                \
  X(58, setSoftMode, SetSoftMode, void, (i32 mode), (mode))
