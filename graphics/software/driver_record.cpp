// The software driver's record: names, capabilities, display modes and slots.

#include <algorithm>
#include <string>
#include <type_traits>

#include "engine/text/system_messages.h"
#include "graphics/software/polygon_pipeline.h"
#include "graphics/software/software_driver.h"
#include "graphics/software/span_buffer.h"
#include "graphics/software/texture_store.h"
#include "graphics/surfaces/com_holder.h"

namespace {

// The suffix follows the translated mode name in ZXswrAddDevice; the short id is passed on as it
// stands.
constexpr const char* kNameSuffix = " (16 bit)";
constexpr const char* kShortId = "KF3";
constexpr u32 kModeBits = 16;
// Both limits apply to the halved size: 640x480 gives 640x240 and passes, while 640x350 gives 175
// lines and is dropped.
constexpr u32 kHalfHeightMinWidth = 320;
constexpr u32 kHalfHeightMinHeight = 200;

bool isReady() { return true; }

// Every slot the driver has no use for does nothing and answers zero.
template <class R, class... Args>
R doNothing(Args...) {
  // A void slot skips this statement, since R{} could not be returned from it.
  if constexpr (!std::is_void_v<R>) return R{};
}
template <class R, class... Args>
void setNothing(R (*&entry)(Args...)) {
  if (entry == nullptr) entry = doNothing<R, Args...>;
}

// Bits are rounded up to whole bytes per pixel, so 15 bits count as 2; 640x480 at 16 bits gives
// 614400 bytes.
u32 displayModeBytes(const PLdisplayMode& m) { return (m.format.bitCount + 7) / 8 * m.width * m.height; }

}  // namespace

// The context is the record's mode list. Modes that do not fit are passed over, and the answer is
// true for them as well as for those added.
bool ZXswrModeCallback(const PLsurfaceDesc* mode, void* context) {
  auto& modes = *static_cast<std::vector<ZXrenderMode>*>(context);
  const u32 needed = PLsdWidth | PLsdHeight | PLsdPixelFormat;
  // The flags are tested first because they tell whether width, height and format hold values. A
  // 15-bit mode fails the exact depth test.
  if ((mode->flags & needed) == needed && (mode->format.flags & PLpfRgb) && mode->format.bitCount == kModeBits &&
      mode->height <= static_cast<u32>(ZXswrMaxLines) && mode->width <= static_cast<u32>(ZXswrMaxColumns))
    modes.push_back({mode->width, mode->height, ZXdepth16, 0});
  return true;
}

void ZXswrAddHalfHeightModes(std::vector<ZXrenderMode>& modes) {
  // The index starts at the size on entry and runs down, so modes appended here are not visited
  // and no mode is halved twice.
  for (size_t i = modes.size(); i-- > 0;) {
    // The sizes are copied out because push_back may move the vector's storage.
    const u32 width = modes[i].width, height = modes[i].height / 2;
    if (width < kHalfHeightMinWidth || height < kHalfHeightMinHeight) continue;
    // The search covers real modes and halved ones already added, so one size is not listed twice.
    bool listed = std::any_of(modes.begin(), modes.end(),
                              [&](const ZXrenderMode& m) { return m.width == width && m.height == height; });
    if (!listed) modes.push_back({width, height, ZXdepth16, ZXswrLineModeWordHalfHeight});
  }
}

void ZXswrFillDriverTable(ZXrenderEntries& e) {
  e.openFullscreen = ZXswrOpenFullscreen;
  e.openWindowed = ZXswrOpenWindowed;
  e.getSize = ZXswrGetSize;
  e.reactivate = ZXswrReactivate;
  e.close = ZXswrClose;
  e.screenshot = ZXswrScreenshot;
  e.clear = ZXswrClear;
  e.isReady = isReady;
  e.present = ZXswrPresent;
  e.beginFrame = ZXswrBeginFrame;
  e.endFrame = ZXswrEndFrame;
  e.draw2D = ZXswrDraw2D;
  e.draw3D = ZXswrDraw3D;
  e.setTexture = ZXswrSetTexture;
  e.setGouraud = ZXswrSetGouraud;
  e.setVertexAlpha = ZXswrSetVertexAlpha;
  e.setBlend = ZXswrSetBlend;
  e.setFogMode = ZXswrSetFogMode;
  e.setFogColor = ZXswrSetFogColor;
  e.setCull = ZXswrSetCull;
  e.releaseTexture = ZXswrReleaseTexture;
  e.getScreenBuffer = ZXswrGetScreenBuffer;
  e.getFrontBuffer = ZXswrGetFrontBuffer;
  e.flush = ZXswrFlush;
  e.setStageTexture = ZXswrSetStageTexture;
  e.isComboValid = ZXswrIsComboValid;
  e.selectCombo = ZXswrSelectCombo;
  e.setKeepDevice = ZXswrSetKeepDevice;
  e.setSoftMode = ZXswrSetSoftMode;
  // Gamma and the texture preload answer 0; debug view and screen copy stay
  // empty for the engine's own entries; everything else does nothing.
  ZXrenderForEachSlot(e, []<int slot, class Fn>(Fn& entry, const char*) {
    // The test is made at compile time for each slot. The assignments above have already filled
    // their slots, so setNothing passes over them.
    if constexpr (slot != ZXrenderSlotSetDebugView && slot != ZXrenderSlotQueryDebugView &&
                  slot != ZXrenderSlotSaveScreenSlot && slot != ZXrenderSlotRestoreScreenSlot)
      setNothing(entry);
  });
}

bool ZXswrAddDevice() {
  ZXrenderDriver* r = ZXrenderNextRecord();
  // Without a free record nothing has been created yet, so there is nothing to release.
  if (r == nullptr) return false;
  ZXcomHolder dd;
  ZXddReset(&dd);
  ZXddCreate(&dd, nullptr, 0, nullptr, 7);
  PLddCaps caps = {};
  ZXddGetCaps(&dd, &caps, nullptr);

  ZXrenderSetNames(r, (std::string(ZXsysMessage(ZXtextSoftwareMode)) + kNameSuffix).c_str(), kShortId);
  r->present = 1;
  r->zBuffer = 1;  // no z-buffer exists: the span buffer removes hidden surfaces
  r->textureAlpha = 1;
  r->maxTextureSide = ZXswrMaxTextureSide;
  r->renderDepths = r->zDepths = ZXdepth16;
  r->noZHiddenSurfaces = 1;
  r->videoMemory = caps.videoMemoryTotal;
  // The fallback figure is used as it stands; the size of the current display mode is added only
  // to a total that was reported.
  if (r->videoMemory == 0) {
    r->videoMemory = ZXswrNoVideoMemory;
  } else if (const PLdirectDraw* object = ZXddObject(&dd); object && object->currentMode().width != 0) {
    r->videoMemory += displayModeBytes(object->currentMode());
  }

  ZXddEnumModes(&dd, 0, nullptr, &r->modes, ZXswrModeCallback);
  // With no usable mode the slots stay unfilled and the record is not counted, but control still
  // reaches the release below.
  bool offered = !r->modes.empty();
  if (offered) {
    ZXswrAddHalfHeightModes(r->modes);
    ZXswrFillDriverTable(r->entries);
    offered = ZXrenderCountRecord(r);
  }
  ZXddRelease(&dd);
  return offered;
}

bool ZXswrRegister() { return ZXswrAddDevice(); }
