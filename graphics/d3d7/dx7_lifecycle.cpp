// The Direct3D 7 back end's life cycle: open full screen or in a window,
// the device with its z-buffer, texture quality and texture formats, close,
// reactivation, clearing, presenting, the buffers and the screenshot.

#include <cstring>
#include <new>

#include "engine/debug/hooks.h"
#include "engine/resources/entry_loader.h"
#include "engine/script/engine_vars.h"
#include "graphics/d3d7/dx7_backend.h"
#include "graphics/surfaces/pixel_buffer.h"
#include "graphics/surfaces/screenshot.h"
#include "graphics/surfaces/texture_format.h"
#include "platform/video/gamma_ramp.h"
#include "platform/video/pixel_formats.h"

namespace {

constexpr u32 kMiB = 1u << 20;
constexpr int kLostRetries = 3;

// The texture-format chooser's view of the device.
struct DeviceFormats final : ZXtexDevice {
  // Borrowed: ZXdx7CreateDevice uses this wrapper only while its device exists.
  PLd3dDevice* device;
  explicit DeviceFormats(PLd3dDevice* d) : device(d) {}
  void enumTextureFormats(bool (*callback)(const PLpixelFormat&, void*), void* context) override {
    device->enumTextureFormats(callback, context);
  }
};

// Takes the pointer by reference and clears it, so a second release of the same field does
// nothing.
void release(PLsurface*& s) {
  if (s) s->release();
  s = nullptr;
}

// The front holder has its own reference from frontAndGamma, so it is released in addition to
// ZXdx7.primary.
void releaseFront() {
  if (PLsurface* s = ZXsurfaceObject(&ZXdx7.front)) s->release();
  ZXdx7.front = {nullptr, ZXkindNone};
}

void releaseDirectDraw() {
  // The shared holder pointer is cleared first when it points here, so that it does not lead to a
  // holder whose object is gone.
  if (ZXddHolder == &ZXdx7.dd) ZXddHolder = nullptr;
  ZXddRelease(&ZXdx7.dd);
}

// The cursor stays shown after the DirectDraw object goes: the display
// count is brought to at least 2 and then lowered once.
void cursorShown() {
  while (PLcursorShow(true) < 2) {
  }
  PLcursorShow(false);
}

// What a failed open made so far goes again.
void releaseOpened() {
  release(ZXdx7.zSurface);
  release(ZXdx7.backBuffer);
  release(ZXdx7.primary);
  releaseFront();
  ZXdx7.gammaControl = false;
  // While keepDevice is set the open did not create the DirectDraw object, so a failure leaves it
  // for the next try.
  if (!ZXdx7.keepDevice) releaseDirectDraw();
}

const PLadapterId* adapterOf(const ZXrenderDriver* d) { return reinterpret_cast<const PLadapterId*>(d->adapterGuid); }

void setTextureConversion(PLsurface* primary) {
  PLsurfaceDesc desc = {};
  primary->describe(&desc);
  // Rounds up to whole bytes, so a 15 bit format counts as 2 bytes per pixel.
  ZXbitSetPixelFormat(desc.format.redMask, desc.format.greenMask, desc.format.blueMask,
                      (desc.format.bitCount + 7) / 8);
}

void frontAndGamma() {
  // The primary surface is held twice, as ZXdx7.primary and through ZXdx7.front; without this
  // extra reference the two releases on closing would be one too many.
  ZXdx7.primary->addRef();
  ZXdx7.front = {ZXdx7.primary, ZXkindSurface7};
  ZXdx7.gammaControl = PLgammaAvailable(ZXdx7.window);
}

}  // namespace

// Prefers 32 over 24 bits when true colour is asked for and falls back to 16: with the true colour
// flag and only ZXdepth24 present the result is 24.
u32 ZXdx7DisplayDepth(u32 flags, u32 renderDepths) {
  if (!(flags & ZXrenderOpenTrueColour)) return 16;
  if (renderDepths & ZXdepth32) return 32;
  if (renderDepths & ZXdepth24) return 24;
  return 16;
}

// Chooses from whole MiB of free video memory: 2 gives size 0 and bits 0, 3 gives size 1 and bits
// 0, 5 gives 1 and 1.
void ZXdx7TextureQuality(u32 freeMiB, u32* size, u32* bits) {
  *size = freeMiB <= 2 ? 0 : 1;
  *bits = freeMiB >= 5 ? 1 : 0;
}

// The first format is taken as a fallback, and a later one replaces it when its depth class fits
// the wish, so the last fitting format wins. With deepZWish 0 and the formats 32, 16, 24, the 32
// is taken, the 16 replaces it and the 24 is ignored. It returns true so that the enumeration
// continues.
bool ZXdx7ZBufferCallback(const PLpixelFormat& format, void* chosenPtr) {
  auto* chosen = static_cast<PLpixelFormat*>(chosenPtr);
  const bool deep = format.bitCount > 16;
  if (chosen->bitCount == 0 || deep == (ZXdx7.deepZWish != 0)) *chosen = format;
  return true;
}

bool ZXdx7OpenFullscreen(PLwindow* window, i32 driverIndex, i32 mode, u32 flags) {
  ZXrenderDriver* driver = ZXrenderGetDriver(driverIndex);
  // Checked before the module state is touched, so a bad index leaves the current values alone.
  // The test for a negative mode must come before the cast to size_t.
  if (driver == nullptr || mode < 0 || static_cast<size_t>(mode) >= driver->modes.size()) return false;
  ZXdx7.window = window, ZXdx7.driverIndex = driverIndex, ZXdx7.modeIndex = mode, ZXdx7.flags = flags;
  ZXdx7.windowed = 0;
  ZXdx7.driver = driver;
  // On a reopen the DirectDraw object still exists and the cursor is already in its state, so both
  // are left alone.
  if (!ZXdx7.keepDevice) {
    ZXddCreate(&ZXdx7.dd, window, 0, adapterOf(driver), 7);
    PLcursorShow(false);
  }
  const u32 depth = ZXdx7DisplayDepth(flags, driver->renderDepths);
  ZXdx7.trueColour = depth > 16;
  const ZXrenderMode& m = driver->modes[static_cast<size_t>(mode)];
  // A mode the display cannot give fails the open, so that the caller's
  // next option set (without truecolour, ...) is tried.
  if (ZXddSetDisplayMode(&ZXdx7.dd, m.width, m.height, depth, 0, 0) != PLddOk) {
    ZXtrace("$$$ DX7: display mode %ix%ix%i refused\n", static_cast<int>(m.width), static_cast<int>(m.height),
            static_cast<int>(depth));
    // No surface exists at this point, so only the DirectDraw object has to go.
    if (!ZXdx7.keepDevice) releaseDirectDraw();
    return false;
  }
  ZXdx7.width = static_cast<i32>(m.width), ZXdx7.height = static_cast<i32>(m.height);
  PLsurfaceDesc desc = {};
  desc.flags = PLsdCaps | PLsdBackBufferCount;
  desc.caps = PLcapsPrimary | PLcapsFlip | PLcapsComplex | PLcaps3DDevice | PLcapsVideoMemory;
  // The count excludes the primary surface: 2 back buffers make a chain of three.
  desc.backBufferCount = (flags & ZXrenderOpenTripleBuffer) ? 2 : 1;
  if (ZXddCreateSurface(&ZXdx7.dd, desc, &ZXdx7.primary) != PLddOk) {
    releaseOpened();
    return false;
  }
  frontAndGamma();
  setTextureConversion(ZXdx7.primary);
  ZXdx7.primary->getAttachedSurface(PLcapsBackBuffer, &ZXdx7.backBuffer);
  // ZXdx7CreateDevice may already have released the surfaces when it fails. ZXdx7Close can still
  // run, because released fields are null.
  if (ZXdx7.backBuffer == nullptr || !ZXdx7CreateDevice(flags)) {
    ZXdx7Close();
    return false;
  }
  return true;
}

bool ZXdx7OpenWindowed(PLwindow* window, i32 driverIndex, i32 width, i32 height, u32 flags) {
  ZXrenderDriver* driver = ZXrenderGetDriver(driverIndex);
  if (driver == nullptr || width <= 0 || height <= 0) return false;
  // No display mode belongs to a window, hence index -1; ZXdx7Reopen looks at the windowed flag
  // and passes the size instead.
  ZXdx7.window = window, ZXdx7.driverIndex = driverIndex, ZXdx7.modeIndex = -1, ZXdx7.flags = flags;
  ZXdx7.windowed = 1;
  ZXdx7.driver = driver;
  ZXdx7.width = width, ZXdx7.height = height;
  if (!ZXdx7.keepDevice) {
    ZXddCreate(&ZXdx7.dd, window, 1, adapterOf(driver), 7);
    cursorShown();
  }
  PLsurfaceDesc desc = {};
  desc.flags = PLsdCaps | PLsdPixelFormat;
  desc.caps = PLcapsPrimary | PLcaps3DDevice;
  desc.format = PLformatOfDepth(32);
  if (ZXddCreateSurface(&ZXdx7.dd, desc, &ZXdx7.primary) != PLddOk) {
    releaseOpened();
    return false;
  }
  frontAndGamma();
  PLsurfaceDesc primaryDesc = {};
  // The format is read back from the surface, since the desktop decides it. Palette formats and
  // depths up to 8 bits are refused, and the back buffer takes this same format, so ZXdx7Present
  // copies between equal formats.
  ZXdx7.primary->describe(&primaryDesc);
  if ((primaryDesc.format.flags & PLpfPalette8) || primaryDesc.format.bitCount <= 8) {
    releaseOpened();
    return false;
  }
  ZXdx7.trueColour = primaryDesc.format.bitCount > 16;
  setTextureConversion(ZXdx7.primary);
  desc = {};
  desc.flags = PLsdCaps | PLsdWidth | PLsdHeight | PLsdPixelFormat;
  desc.caps = PLcapsOffscreenPlain | PLcaps3DDevice | PLcapsVideoMemory;
  desc.width = static_cast<u32>(width), desc.height = static_cast<u32>(height);
  desc.format = primaryDesc.format;
  if (ZXddCreateSurface(&ZXdx7.dd, desc, &ZXdx7.backBuffer) != PLddOk) {
    releaseOpened();
    return false;
  }
  if (!ZXdx7CreateDevice(flags)) {
    ZXdx7Close();
    return false;
  }
  return true;
}

bool ZXdx7CreateDevice(u32 flags) {
  // ZXgammaKeep skips the test for unchanged values, so the stored ramp is sent again after a
  // reopen. It depends on frontAndGamma having set gammaControl before.
  ZXdx7SetGamma(ZXdx7.brightness, ZXgammaKeep);
  ZXdx7.filterLevel = ZXdx7FilterDefault;
  ZXdx7AllocateTextureCache();
  ZXdx7AllocateBatch();
  const ZXrenderDriver* driver = ZXdx7.driver;
  ZXdx7.zPresent = 0;
  if (flags & ZXrenderOpenZBuffer) {
    // A device that removes hidden surfaces without a z-buffer gets no z surface, yet zPresent
    // becomes 1. Code that touches the surface therefore has to test zSurface, not zPresent.
    if (!driver->noZHiddenSurfaces) {
      ZXdx7.deepZWish = (flags & ZXrenderOpenDeepZ) != 0;
      PLguid device;
      std::memcpy(&device, driver->deviceGuid, sizeof device);
      PLpixelFormat chosen = {};
      PLd3dEnumZBufferFormats(device, ZXdx7ZBufferCallback, &chosen);
      PLsurfaceDesc desc = {};
      desc.flags = PLsdCaps | PLsdWidth | PLsdHeight | PLsdPixelFormat;
      desc.caps = PLcapsZBuffer | (driver->hardware ? PLcapsVideoMemory : PLcapsSystemMemory);
      desc.width = static_cast<u32>(ZXdx7.width), desc.height = static_cast<u32>(ZXdx7.height);
      desc.format = chosen;
      // A bitCount of 0 means that the callback was never given a format.
      if (chosen.bitCount == 0 || ZXddCreateSurface(&ZXdx7.dd, desc, &ZXdx7.zSurface) != PLddOk) {
        releaseOpened();
        return false;
      }
    }
    ZXdx7.zPresent = 1;
  }
  PLguid guid;
  std::memcpy(&guid, driver->deviceGuid, sizeof guid);
  // The z surface is handed over at creation, so it has to exist before this call.
  if (PLd3dCreateDevice(guid, ZXdx7.backBuffer, ZXdx7.zSurface, &ZXdx7.device) != PLddOk) {
    ZXdx7.device = nullptr;
    releaseOpened();
    return false;
  }
  // Runs on a first open only, so a reopen keeps the texture settings in force. Free memory is
  // read after the back buffer and z-buffer were made, so what they occupy is already taken off.
  if (!ZXdx7.keepDevice) {
    PLddCaps caps = {};
    ZXddGetCaps(&ZXdx7.dd, &caps, nullptr);
    const u32 freeMiB = caps.videoMemoryFree / kMiB;
    u32 size = 0, bits = 0;
    ZXdx7TextureQuality(freeMiB, &size, &bits);
    ZXvarSetByIndex(ZXdx7TexSizeSlot(), size);
    ZXvarSetByIndex(ZXdx7TexBitsSlot(), bits);
    ZXtrace("render free=%i -> size=%i, color=%i\n", static_cast<int>(freeMiB), static_cast<int>(size),
            static_cast<int>(bits));
  }
  PLd3dDevice* d = ZXdx7.device;
  d->setRenderState(PLrsClipping, 0);
  d->setRenderState(PLrsLighting, 0);
  d->setViewport({0, 0, static_cast<u32>(ZXdx7.width), static_cast<u32>(ZXdx7.height), 0.0f, 1.0f});
  ZXdx7.clearRect = {0, 0, ZXdx7.width, ZXdx7.height};
  if (ZXdx7.zSurface) {
    d->setRenderState(PLrsZEnable, ZXdx7.zEnableValue);
    d->setRenderState(PLrsZWriteEnable, 1);
    // 1.0 is the far end of the viewport's depth range, so the first geometry passes a
    // less-or-equal test.
    d->clear(1, &ZXdx7.clearRect, PLclearZBuffer, 0, 1.0f, 0);
  }
  ZXdx7.textureCaps = driver->textureCaps;
  DeviceFormats formats(d);
  // A class for which no format is found gets an empty format, so nothing remains from a device
  // opened earlier.
  for (i32 c = 0; c < ZXdx7TextureClasses; ++c)
    if (!ZXchooseTexFormat(ZXtexRequestOfClass[c], &formats, ZXdx7.textureCaps, &ZXdx7.texFormats[c]))
      ZXdx7.texFormats[c] = {};
  // The capabilities are copied first and zBuffer is cut afterwards, both before ZXdx7ResetState,
  // which derives the default z function and z write from that field.
  ZXrenderCopyCaps(*driver);
  if (!(flags & ZXrenderOpenZBuffer)) ZXrenderGetCaps()->zBuffer = 0;
  ZXdx7ResetState(false);
  ZXdx7SetMipLevels(0, 99);
  ZXrenderResetDebugView();
  return true;
}

// Textures go first, then the device, then the surfaces it draws on. It also works after a partial
// open, since deleting a null device and releasing a null surface do nothing. With keepDevice set
// the DirectDraw object stays.
void ZXdx7Close() {
  ZXdx7ReleaseAllTextures();
  delete ZXdx7.device;
  ZXdx7.device = nullptr;
  ZXdx7.inScene = 0;
  release(ZXdx7.backBuffer);
  release(ZXdx7.primary);
  releaseFront();
  release(ZXdx7.zSurface);
  ZXdx7.gammaControl = false;
  if (!ZXdx7.keepDevice && ZXdx7.dd.kind != ZXkindNone) {
    // The desktop is brought to the front while the object still exists.
    if (PLdirectDraw* object = ZXddObject(&ZXdx7.dd)) object->flipToDesktop();
    releaseDirectDraw();
    cursorShown();
  }
  ZXbitFlushTextures();
}

// Closes and opens again with the stored window, driver, mode or size, and flags. keepDevice is
// forced to 1 so that the DirectDraw object survives both steps, and the old value returns at the
// end even if the open failed.
bool ZXdx7Reopen() {
  const u8 keep = ZXdx7.keepDevice;
  // Saved because opening the device calls ZXdx7SetMipLevels(0, 99); both values are put back
  // after the open.
  const i32 reduction = ZXdx7.sizeReduction, limit = ZXdx7.levelLimit;
  ZXdx7.keepDevice = 1;
  ZXdx7Close();
  const bool ok = ZXdx7.windowed
                      ? ZXrenderSetModeWindowed(ZXdx7.window, ZXdx7.driverIndex, ZXdx7.width, ZXdx7.height, ZXdx7.flags)
                      : ZXrenderSetMode(ZXdx7.window, ZXdx7.driverIndex, ZXdx7.modeIndex, ZXdx7.flags);
  ZXdx7.levelLimit = limit;
  ZXdx7.sizeReduction = reduction;
  ZXdx7.keepDevice = keep;
  return ok;
}

void ZXdx7Reactivate() {
  if (!ZXdx7Reopen()) ZXtrace("$$$ DX7: the device could not be opened again\n");
}

void ZXdx7GetSize(i32* width, i32* height) {
  *width = ZXdx7.width;
  *height = ZXdx7.height;
}

bool ZXdx7IsReady() { return true; }

void ZXdx7SetKeepDevice(u8 keep) { ZXdx7.keepDevice = keep; }

// A z-only clear without a z surface does nothing. A full clear includes the z-buffer when there
// is one, setting colour to 0 and depth to 1.0. The rectangle is given as position and size and
// converted to edges.
void ZXdx7ClearRect(i32 x, i32 y, i32 width, i32 height, u8 zOnly) {
  if (ZXdx7.device == nullptr || (zOnly && ZXdx7.zSurface == nullptr)) return;
  // What is queued was drawn before the clear.
  ZXdx7FlushBatch();
  const PLrect r = {x, y, x + width, y + height};
  const u32 flags = (zOnly ? 0 : PLclearTarget) | (ZXdx7.zSurface ? PLclearZBuffer : 0);
  ZXdx7.device->clear(1, &r, flags, 0, 1.0f, 0);
}

void ZXdx7Clear(u8 zOnly) {
  const PLrect& r = ZXdx7.clearRect;
  ZXdx7ClearRect(r.left, r.top, r.right - r.left, r.bottom - r.top, zOnly);
}

// Flips in full screen, where x and y are unused, and copies the back buffer to x, y on the screen
// in a window. A lost surface is restored and the step repeated, three tries in all; another error
// ends the call without a report.
void ZXdx7Present(i32 x, i32 y) {
  if (ZXdx7.primary == nullptr || ZXdx7.backBuffer == nullptr) return;
  auto restore = [] {
    ZXdx7.primary->restore();
    if (ZXdx7.zSurface) ZXdx7.zSurface->restore();
    ZXdx7.backBuffer->restore();
  };
  for (int attempt = 0; attempt < kLostRetries; ++attempt) {
    PLddResult r;
    if (!ZXdx7.windowed) {
      r = ZXdx7.primary->flip(PLlockWait);
    } else {
      const PLrect to = {x, y, x + ZXdx7.width, y + ZXdx7.height};
      r = ZXdx7.primary->blt(&to, ZXdx7.backBuffer, nullptr, PLbltWait, 0);
    }
    if (r != PLddSurfaceLost) return;
    restore();
  }
}

// Returns a new buffer that nothing here keeps, so freeing it falls to the caller. Null means that
// there is no back buffer or that the allocation failed.
CXbuf* ZXdx7GetScreenBuffer() {
  if (ZXdx7.backBuffer == nullptr) return nullptr;
  if (ZXdx7.backBuffer->isLost()) {
    ZXdx7.primary->restore();
    ZXdx7.backBuffer->restore();
  }
  // The buffer sees what the device drew so far.
  ZXdx7FlushBatch();
  auto* buffer = new (std::nothrow) CXbuf;
  if (buffer) buffer->fromSurface(ZXdx7.backBuffer);
  return buffer;
}

// Hands out the module's own holder without a further reference; closing the back end empties it.
ZXcomHolder* ZXdx7GetFrontBuffer() { return &ZXdx7.front; }

void ZXdx7Screenshot() {
  if (ZXdx7.primary == nullptr) return;
  PLsurfaceDesc desc = {};
  // A failed lock leaves before the unlock at the end, which pairs with a successful lock only.
  if (ZXdx7.primary->lock(nullptr, &desc, PLlockWait) != PLddOk) {
    ZXtrace("$$$ DX7: no screenshot, the screen cannot be read\n");
    return;
  }
  ZXpixelFormat format;
  format.setChannel(ZXchannelRed, desc.format.redMask);
  format.setChannel(ZXchannelGreen, desc.format.greenMask);
  format.setChannel(ZXchannelBlue, desc.format.blueMask);
  format.bytesPerPixel = static_cast<i32>((desc.format.bitCount + 7) / 8);
  ZXwriteTga(static_cast<const u8*>(desc.pixels), static_cast<i32>(desc.width), static_cast<i32>(desc.height),
             desc.pitch, format, nullptr);
  ZXdx7.primary->unlock();
}
