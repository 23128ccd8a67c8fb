// The render table: the 59 operations through which everything outside the
// renderer draws, clears, shows a frame or asks for the screen. Each driver
// record carries its own 59 entries (render_driver.h); opening a driver copies
// them here. Callers use the ZXrender<Name> calls below, which go through
// ZXrenderTable; nothing outside a back end knows which one is open.
//
// Contracts (slot: call):
//  0 OpenFullscreen(window, driver, mode, flags) -> ok: set the driver's mode
//    and create surfaces and device full screen. 1 OpenWindowed(window, driver,
//    width, height, flags) -> ok: render into an off-screen buffer of that size
//    shown in the window. 2 GetSize: the size drawn on. 3 Reactivate: close and
//    reopen with the stored arguments (the application is active again).
//  4 Close: release device, surfaces, textures (and DirectDraw unless kept).
//  5 Screenshot: the front surface as the next free dump file.
//  6 Clear(zOnly): colour to black and depth to far, or the depth alone;
//    7 ClearRect the same for a rectangle. 8 IsReady: true.
//  9 Present(x, y): show the frame (flip; windowed: copy with its top left at
//    x, y). 10 BeginFrame, 11 EndFrame (queued geometry, translucent last).
//  12 Draw2D(primitive, vertices, count), 14 Draw3D(+ u16 indices, count):
//    lists, strips, fans of at most 1024 vertices.
//  15 SetTexture(id, variant): stage 0 from a resource entry, (0, 0) none.
//  16 SetGouraud, 17 SetVertexAlpha, 18 SetBlend(source, destination; one,
//    zero = opaque), 19 SetFogMode(2 = on), 20 SetFogColor(r, g, b),
//    21 SetCull (non-zero culls clockwise), 22 SetSpecular, 24 SetMipLevels,
//    25 SetZFunc, 26 SetZWrite, 28 SetTexAddress (0 wrap, 1 clamp),
//    29 SetAlphaTest(compare, reference; negative = off).
//  35 ReleaseTexture(id, variant; id -1 all). 36 GetScreenBuffer: a new CXbuf
//    over the surface drawn on (the caller deletes it). 37 SetDebugView,
//    38 QueryDebugView. 39 GetFrontBuffer: the holder of the front surface.
//  40 SaveScreenSlot, 41 RestoreScreenSlot: the screen copy. 42 EvictTextures.
//  43 Flush: end frame and begin frame. 44 SetTransMode. 45 Batch2D and
//  46 Batch3D: 12 and 14 with an explicit vertex format. 47 SetStageTexture,
//  48 SetStageAddress, 49 IsComboValid, 50 SelectCombo: multitexturing.
//  51 HasGamma (3 or 0), 52 GetGamma, 53 SetGamma. 54 SetFilter(0..9).
//  55 PreloadTexture -> source bytes. 56 RestartScene. 57 SetKeepDevice.
//  58 SetSoftMode: the software driver's mode word.
#pragma once

#include "base/types.h"
#include "graphics/render/render_slots.h"
#include "graphics/render/render_vertex.h"
#include "platform/video/window.h"

class CXbuf;
struct ZXcomHolder;

constexpr int ZXrenderSlotCount = 59;

// The entries of one driver, or of the open one, in slot order.
struct ZXrenderEntries {
#define ZX_RENDER_MEMBER(slot, member, Name, R, params, args) R(*member) params;
  ZX_RENDER_SLOTS(ZX_RENDER_MEMBER)
#undef ZX_RENDER_MEMBER
};
static_assert(sizeof(ZXrenderEntries) == ZXrenderSlotCount * sizeof(void (*)()));

// Slot numbers by name: ZXrenderSlotPresent and so on.
#define ZX_RENDER_SLOT_NUMBER(slot, member, Name, R, params, args) constexpr int ZXrenderSlot##Name = slot;
ZX_RENDER_SLOTS(ZX_RENDER_SLOT_NUMBER)
#undef ZX_RENDER_SLOT_NUMBER

// While no driver is open (before the first open and after shutdown) every
// entry does nothing and answers zero.
extern ZXrenderEntries ZXrenderTable;
void ZXrenderUseNoDriver();

// The calls through the table: ZXrenderPresent(x, y) and so on.
#define ZX_RENDER_CALL(slot, member, Name, R, params, args) \
  inline R ZXrender##Name params { return ZXrenderTable.member args; }
ZX_RENDER_SLOTS(ZX_RENDER_CALL)
#undef ZX_RENDER_CALL

// What every empty slot of an opened driver does: the crash path with
// "RenderFunc not implemented".
[[noreturn]] void ZXrenderNotImplemented();

// The engine's own entries for slots 37, 38, 40 and 41, put in where the
// driver left them empty.
void ZXrenderCycleDebugView(i32 mode);  // -1 steps 0 -> 1 -> 2 -> 0; else stores the mode
i32 ZXrenderGetDebugView();
void ZXrenderSaveScreen();     // the screen into the screen copy
void ZXrenderRestoreScreen();  // the screen copy onto the screen

constexpr i32 ZXdebugViewNormal = 0;
constexpr i32 ZXdebugViewWireframe = 1;
constexpr i32 ZXdebugViewOverdraw = 2;
// The back ends' open sets the debug view back to normal.
void ZXrenderResetDebugView();

// Fills the engine defaults into empty slots 37, 38, 40, 41, and the
// not-implemented guard into every other empty slot.
void ZXrenderFillEmptySlots(ZXrenderEntries& entries);

// For code that treats every slot alike (the recording driver of the tests):
// calls fn.template operator()<slot>(entries.member, "Name") for each slot.
template <class Fn>
void ZXrenderForEachSlot(ZXrenderEntries& entries, Fn&& fn) {
#define ZX_RENDER_VISIT(slot, member, Name, R, params, args) fn.template operator()<slot>(entries.member, #Name);
  ZX_RENDER_SLOTS(ZX_RENDER_VISIT)
#undef ZX_RENDER_VISIT
}
