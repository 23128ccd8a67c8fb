/*
 * Pairs a DirectDraw object or surface with the version number it is used through and routes the
 * DirectDraw calls through that pair. The wrappers fetch the object with ZXddObject, which checks
 * the kind, so a reset holder makes them fail quietly. ZXddCreate fills a holder and, given a
 * window, installs it as the shared ZXddHolder, which the desktop flip and the crash callback use.
 */
#include "graphics/surfaces/com_holder.h"

#include "engine/debug/hooks.h"
#include "graphics/surfaces/fvf_sizes.h"

// Points at the caller's holder and not at a copy, so that holder must outlive its use here.
// ZXddRelease resets the holder but leaves this pointer set; ZXddObject then answers null.
ZXcomHolder* ZXddHolder = nullptr;

namespace {

bool g_crashCallbackRegistered = false;

bool ddKindValid(i32 kind) { return kind == ZXkindDD2 || kind == ZXkindDD4 || kind == ZXkindDD7; }

}  // namespace

bool ZXsurfaceKindValid(i32 kind) { return kind == ZXkindSurface2 || kind == ZXkindSurface3 || kind == ZXkindSurface7; }

// The kind is the one guard for the cast from void*. Kinds 2 and 7 are valid for surfaces too, so
// the caller must know that the holder holds a DirectDraw object.
PLdirectDraw* ZXddObject(const ZXcomHolder* holder) {
  return holder && ddKindValid(holder->kind) ? static_cast<PLdirectDraw*>(holder->iface) : nullptr;
}

PLsurface* ZXsurfaceObject(const ZXcomHolder* holder) {
  return holder && ZXsurfaceKindValid(holder->kind) ? static_cast<PLsurface*>(holder->iface) : nullptr;
}

void ZXddReset(ZXcomHolder* dd) { *dd = {nullptr, ZXkindNone}; }

void ZXddCreate(ZXcomHolder* dd, PLwindow* window, u8 windowed, const PLadapterId* adapter, i32 versionWanted) {
  PLdirectDraw* object = nullptr;
  if (PLddCreate(adapter, &object) != PLddOk) {
    ZXtrace(versionWanted >= 7 ? "$$$ couldn't create dd7\n" : "$$$ couldn't create dd\n");
    ZXfatal("DDRAW.DLL is damaged - please re-install DirectX");
  }
  // Every interface version is the same object here; the kind records the
  // version its users speak.
  dd->iface = object;
  // Versions in between fall to the next lower kind: 5 gives kind 4, and 3 gives kind 2.
  dd->kind = versionWanted >= 7 ? ZXkindDD7 : versionWanted >= 4 ? ZXkindDD4 : ZXkindDD2;
  // Without a window the object stays private to its holder: ZXddHolder, the pointer and the
  // vertex-size table are left alone.
  if (window == nullptr) {
    object->setCooperativeLevel(nullptr, PLcoopNormal);
    return;
  }
  // Set before the screen is taken over, so that the crash callback can already give the desktop
  // back.
  ZXsetDirectDraw(dd);
  u32 level = windowed ? PLcoopNormal : PLcoopExclusive | PLcoopFullscreen;
  if (dd->kind == ZXkindDD4 || dd->kind == ZXkindDD7) level |= PLcoopFpuSetup;
  object->setCooperativeLevel(window, level);
  PLcursorShow(false);
  ZXfillFvfSizeTable();
}

void ZXddRelease(ZXcomHolder* dd) {
  if (PLdirectDraw* object = ZXddObject(dd)) object->release();
  ZXddReset(dd);
}

PLddResult ZXddCreatePalette(ZXcomHolder* dd, u32 flags, const PLpaletteEntry* colours, PLpalette** out) {
  PLdirectDraw* object = ZXddObject(dd);
  return object ? object->createPalette(flags, colours, out) : PLddFailed;
}

PLddResult ZXddSetDisplayMode(ZXcomHolder* dd, u32 width, u32 height, u32 bitsPerPixel, u32 refreshRate, u32 flags) {
  PLdirectDraw* object = ZXddObject(dd);
  return object ? object->setDisplayMode(width, height, bitsPerPixel, refreshRate, flags) : PLddFailed;
}

PLddResult ZXddGetCaps(ZXcomHolder* dd, PLddCaps* driverCaps, PLddCaps* emulationCaps) {
  PLdirectDraw* object = ZXddObject(dd);
  return object ? object->getCaps(driverCaps, emulationCaps) : PLddFailed;
}

// Builds a description of each mode that passes the filter. Null filters and fields whose flag is
// not set match everything; the unnamed flags argument has no effect.
PLddResult ZXddEnumModes(ZXcomHolder* dd, u32, const PLsurfaceDesc* filter, void* context, ZXddModeCallback callback) {
  PLdirectDraw* object = ZXddObject(dd);
  if (object == nullptr) return PLddFailed;
  for (const PLdisplayMode& m : object->displayModes()) {
    if (filter && (filter->flags & PLsdWidth) && filter->width != m.width) continue;
    if (filter && (filter->flags & PLsdHeight) && filter->height != m.height) continue;
    // Compares the depth alone, not the masks, so a 16-bit filter accepts 5-5-5 and 5-6-5 modes
    // alike.
    if (filter && (filter->flags & PLsdPixelFormat) && filter->format.bitCount != m.format.bitCount) continue;
    PLsurfaceDesc desc = {};
    desc.flags = PLsdWidth | PLsdHeight | PLsdPixelFormat | PLsdPitch;
    desc.width = m.width;
    desc.height = m.height;
    desc.format = m.format;
    // Bits are rounded up to whole bytes: 640 pixels of 15 bits give 640 * 2 = 1280.
    desc.pitch = static_cast<i32>(m.width * ((m.format.bitCount + 7) / 8));
    // Stopping early is no failure; the result is still PLddOk.
    if (!callback(&desc, context)) break;
  }
  return PLddOk;
}

PLddResult ZXddCreateSurface(ZXcomHolder* dd, const PLsurfaceDesc& desc, PLsurface** out) {
  *out = nullptr;
  PLdirectDraw* object = ZXddObject(dd);
  return object ? object->createSurface(desc, out) : PLddFailed;
}

void ZXsetDirectDraw(ZXcomHolder* holder) {
  if (!g_crashCallbackRegistered) {
    g_crashCallbackRegistered = true;
    ZXdebugHooks.addCrash(ZXxassertDD, "ZXxassertDD", true);
  }
  ZXddHolder = holder;
}

void ZXddFlipToGDISurface() {
  if (ZXddHolder == nullptr) return;
  if (PLdirectDraw* object = ZXddObject(ZXddHolder)) object->flipToDesktop();
}

// Flips while the object still exists, then releases it. Clearing ZXddHolder makes a second call
// return at once.
void ZXxassertDD() {
  if (ZXddHolder == nullptr) return;
  if (PLdirectDraw* object = ZXddObject(ZXddHolder)) object->flipToDesktop();
  ZXddRelease(ZXddHolder);
  ZXddHolder = nullptr;
}
