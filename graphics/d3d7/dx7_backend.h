// The Direct3D 7 back end's state and the calls its files make of each
// other: device life cycle (dx7_lifecycle), render state (dx7_render_state),
// frame (dx7_frame), batching and deferral (dx7_batch), texture cache
// (dx7_texture_cache), gamma (dx7_gamma).
#pragma once

#include "graphics/render/render_driver.h"
#include "graphics/surfaces/com_holder.h"
#include "platform/video/direct3d.h"

// One render state: the wanted one, the device's (what was last sent) and
// the copy in every deferred record. Compared byte by byte, so the padding
// is a field of its own.
struct ZXdx7RenderState {
  u32 textureId[2];
  u32 variant[2];
  u32 colourOp[2];
  u32 colourArg1[2];
  u32 colourArg2[2];
  u32 alphaOp[2];
  u32 alphaArg1[2];
  u32 alphaArg2[2];
  u32 address[2];  // 1 wrap, 3 clamp
  u32 srcBlend;
  u32 destBlend;
  u32 zFunc;
  u32 alphaFunc;
  i32 alphaRef;  // negative: alpha test off
  u32 fogColour;
  u8 zWrite;
  u8 specular;
  u8 cull;
  u8 gouraud;
  u8 fog;
  u8 vertexAlpha;
  u8 padding[2];
};
static_assert(sizeof(ZXdx7RenderState) == 104);

constexpr i32 ZXdx7TextureClasses = 7;
constexpr i32 ZXdx7FilterDefault = 4;
constexpr i32 ZXdx7TransModeDefault = 2;
constexpr i32 ZXgammaKeep = -666;

struct ZXdx7Backend {
  ZXcomHolder dd = {nullptr, ZXkindNone};
  PLsurface* primary = nullptr;
  ZXcomHolder front = {nullptr, ZXkindNone};
  PLsurface* backBuffer = nullptr;
  PLsurface* zSurface = nullptr;
  bool gammaControl = false;
  PLd3dDevice* device = nullptr;
  // Open arguments.
  PLwindow* window = nullptr;
  i32 driverIndex = -1;
  i32 modeIndex = -1;
  u32 flags = 0;
  u8 windowed = 0;
  i32 width = 0;
  i32 height = 0;
  ZXrenderDriver* driver = nullptr;
  u8 trueColour = 0;
  u8 zPresent = 0;
  u32 zEnableValue = 1;
  PLrect clearRect = {};
  u8 deepZWish = 0;
  u32 textureCaps = 0;
  PLpixelFormat texFormats[ZXdx7TextureClasses] = {};
  i32 filterLevel = ZXdx7FilterDefault;
  u8 keepDevice = 0;
  u8 inScene = 0;
  i32 brightness = 0;
  i32 gamma = 1;
  i32 sizeReduction = 0;
  i32 levelLimit = 99;
  // Render state.
  ZXdx7RenderState wanted = {};
  ZXdx7RenderState deviceState = {};
  u8 dirty = 0;
  u8 deviceVertexAlpha = 0;
  i32 transMode = ZXdx7TransModeDefault;
  u8 comboVerdict[3] = {};  // 0 unknown, 1 valid, 2 invalid
  u32 frame = 0;
};
extern ZXdx7Backend ZXdx7;

constexpr u8 ZXcomboUnknown = 0;
constexpr u8 ZXcomboValid = 1;
constexpr u8 ZXcomboInvalid = 2;

// Counters (dx7_module): the on-screen graphs and the statistics log.
void ZXdx7CountStateChange();
void ZXdx7CountTriangles(u32 triangles);
void ZXdx7CountTextureUse(u32 id, u32 variant, u32 width, u32 height);
void ZXdx7CountTextureUpload(u32 id, u32 variant, u32 width, u32 height);
i32 ZXdx7TexSizeSlot();
i32 ZXdx7TexBitsSlot();

// Life cycle.
bool ZXdx7OpenFullscreen(PLwindow* window, i32 driver, i32 mode, u32 flags);
bool ZXdx7OpenWindowed(PLwindow* window, i32 driver, i32 width, i32 height, u32 flags);
void ZXdx7GetSize(i32* width, i32* height);
void ZXdx7Reactivate();
void ZXdx7Close();
void ZXdx7Screenshot();
void ZXdx7Clear(u8 zOnly);
void ZXdx7ClearRect(i32 x, i32 y, i32 width, i32 height, u8 zOnly);
bool ZXdx7IsReady();
void ZXdx7Present(i32 x, i32 y);
CXbuf* ZXdx7GetScreenBuffer();
ZXcomHolder* ZXdx7GetFrontBuffer();
void ZXdx7SetKeepDevice(u8 keep);
bool ZXdx7CreateDevice(u32 flags);
// Closes and reopens with the stored arguments, keeping DirectDraw, the size
// reduction and the level limit; false when the reopen failed.
bool ZXdx7Reopen();
// The texture-quality variables from the free texture memory in MiB.
void ZXdx7TextureQuality(u32 freeMiB, u32* size, u32* bits);
// The display depth the open flags give on a driver with those render depths.
u32 ZXdx7DisplayDepth(u32 flags, u32 renderDepths);
// The z-buffer format choice: the first offered, then replaced by a deep one
// with the wish, by one of at most 16 bits without.
bool ZXdx7ZBufferCallback(const PLpixelFormat& format, void* chosen);

// Gamma.
i32 ZXdx7HasGamma();
void ZXdx7GetGamma(i32* brightness, i32* gamma);
void ZXdx7SetGamma(i32 brightness, i32 gamma);
// The ramp of a brightness and gamma pair: 256 entries.
void ZXdx7GammaRamp(i32 brightness, i32 gamma, u16* ramp);

// Render state.
void ZXdx7ResetState(bool force);
void ZXdx7ApplyStates(const ZXdx7RenderState& record);
void ZXdx7SetCombo(i32 combination, bool withTextures);
void ZXdx7SetTexture(u32 id, u32 variant);
void ZXdx7SetStageTexture(i32 stage, u32 id, u32 variant);
void ZXdx7SetGouraud(u8 on);
void ZXdx7SetVertexAlpha(u8 on);
void ZXdx7SetBlend(i32 source, i32 destination);
void ZXdx7SetFogMode(i32 mode);
void ZXdx7SetFogColor(i32 red, i32 green, i32 blue);
void ZXdx7SetCull(u8 on);
void ZXdx7SetSpecular(u8 on);
void ZXdx7SetZFunc(i32 compare);
void ZXdx7SetZWrite(u8 on);
void ZXdx7SetTexAddress(i32 mode);
void ZXdx7SetStageAddress(i32 stage, i32 mode);
void ZXdx7SetAlphaTest(i32 compare, i32 reference);
void ZXdx7SetTransMode(i32 mode);
void ZXdx7SetFilter(i32 level);
bool ZXdx7IsComboValid(i32 combination);
void ZXdx7SelectCombo(i32 combination);
// The filter states of a level on a hardware device (levels above 9 act as 9).
void ZXdx7ApplyFilterLevel(PLd3dDevice* device, i32 level);

// Frame.
void ZXdx7BeginFrame();
void ZXdx7EndFrame();
void ZXdx7Flush();
void ZXdx7RestartScene();
// BeginScene, reopening a lost device at most a few times; false when the
// device could not be got back.
bool ZXdx7BeginScene();

// Batching and deferral.
void ZXdx7Draw2D(i32 primitive, const ZXrenderVertex* vertices, i32 count);
void ZXdx7Draw3D(i32 primitive, const ZXrenderVertex* vertices, i32 count, const u16* indices, i32 indexCount);
void ZXdx7Batch2D(i32 primitive, u32 vertexFormat, const void* vertices, i32 count);
void ZXdx7Batch3D(i32 primitive, u32 vertexFormat, const void* vertices, i32 count, const u16* indices,
                  i32 indexCount);
void ZXdx7FlushBatch();
// Draws the deferred records farthest first and empties the lists.
void ZXdx7DrawDeferred();
void ZXdx7AllocateBatch();

// Texture cache.
PLsurface* ZXdx7GetTexture(u32 id, u32 variant, struct ZXtexCacheEntry** outEntry);
void ZXdx7SetMipLevels(i32 reduction, i32 limit);
void ZXdx7ReleaseTexture(u32 id, u32 variant);
void ZXdx7EvictTextures();
u32 ZXdx7PreloadTexture(u32 id, u32 variant);
// Releases every cached surface and the converted palettes (the close).
void ZXdx7ReleaseAllTextures();
void ZXdx7AllocateTextureCache();

// The slot table of the back end's records.
void ZXdx7FillDriverTable(ZXrenderEntries& entries);
