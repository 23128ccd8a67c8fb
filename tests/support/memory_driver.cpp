/*
 * Implements the render driver entries on surfaces alone, with the whole open state in one global.
 * Either open function closes what was open, stores its arguments, creates the surfaces and
 * publishes the driver's caps; present, clear and the buffer entries then work on those surfaces.
 * Reactivation replays the stored arguments. Since the state is global, one such driver can be
 * open at a time, even if several records use these entries.
 */
#include "tests/support/memory_driver.h"

#include "graphics/render/render_driver.h"
#include "graphics/surfaces/pixel_buffer.h"
#include "graphics/surfaces/screenshot.h"
#include "platform/video/pixel_formats.h"

namespace {

struct OpenState {
  ZXcomHolder dd = {nullptr, 0};
  ZXcomHolder front = {nullptr, 0};
  PLsurface* back = nullptr;
  bool windowed = false;
  // The arguments of the last open, for the reactivation.
  PLwindow* window = nullptr;
  // The mode index counts for full screen only, the width and height for a window only.
  i32 driver = 0, mode = 0, width = 0, height = 0;
  u32 flags = 0;
} g;

// Releases the surfaces before the DirectDraw object that made them. The shared pointer is cleared
// only if it points at this driver's object, so another driver's stays in place. Both open
// functions call this first, hence the null checks.
void closeDriver() {
  if (g.back) g.back->release();
  g.back = nullptr;
  if (PLsurface* p = ZXsurfaceObject(&g.front)) p->release();
  g.front = {nullptr, 0};
  if (ZXddHolder == &g.dd) ZXsetDirectDraw(nullptr);
  ZXddRelease(&g.dd);
}

// The driver index must be valid, as the record is dereferenced unchecked; both open functions
// test it beforehand. The depth buffer is switched off after the copy, which would otherwise
// overwrite the change.
void capsOf(i32 driver, u32 flags) {
  ZXrenderCopyCaps(*ZXrenderGetDriver(driver));
  if (!(flags & ZXrenderOpenZBuffer)) ZXrenderGetCaps()->zBuffer = 0;
  ZXrenderResetDebugView();
}

// The old surfaces go before the arguments are checked, so a refused mode also leaves the driver
// closed.
bool openFullscreen(PLwindow* window, i32 driver, i32 mode, u32 flags) {
  closeDriver();
  const ZXrenderDriver* d = ZXrenderGetDriver(driver);
  if (d == nullptr || mode < 0 || static_cast<size_t>(mode) >= d->modes.size()) return false;
  const ZXrenderMode& m = d->modes[static_cast<size_t>(mode)];
  g = {};
  g.window = window, g.driver = driver, g.mode = mode, g.flags = flags;
  ZXddCreate(&g.dd, window, 0, nullptr, 7);
  // 32 bits need both the flag and a mode that offers them: with the flag set but a mode of 16
  // bits only, the result is 16.
  const u32 bits = (flags & ZXrenderOpenTrueColour) && (m.depthFlags & ZXdepth32) ? 32 : 16;
  PLsurfaceDesc desc = {};
  desc.flags = PLsdCaps | PLsdBackBufferCount;
  desc.caps = PLcapsPrimary | PLcapsFlip | PLcapsComplex | PLcaps3DDevice;
  desc.backBufferCount = (flags & ZXrenderOpenTripleBuffer) ? 2 : 1;
  PLsurface* primary = nullptr;
  // The display mode is set first because a full-screen primary takes its size and depth from it.
  if (ZXddSetDisplayMode(&g.dd, m.width, m.height, bits, 0, 0) != PLddOk ||
      ZXddCreateSurface(&g.dd, desc, &primary) != PLddOk) {
    closeDriver();
    return false;
  }
  g.front = {primary, ZXkindSurface7};
  primary->getAttachedSurface(PLcapsBackBuffer, &g.back);
  capsOf(driver, flags);
  return true;
}

bool openWindowed(PLwindow* window, i32 driver, i32 width, i32 height, u32 flags) {
  closeDriver();
  if (ZXrenderGetDriver(driver) == nullptr || width <= 0 || height <= 0) return false;
  g = {};
  g.window = window, g.driver = driver, g.width = width, g.height = height, g.flags = flags, g.windowed = true;
  ZXddCreate(&g.dd, window, 1, nullptr, 7);
  PLsurfaceDesc desc = {};
  desc.flags = PLsdCaps | PLsdPixelFormat;
  desc.caps = PLcapsPrimary;
  desc.format = PLformat565();
  PLsurface* primary = nullptr;
  if (ZXddCreateSurface(&g.dd, desc, &primary) != PLddOk) return closeDriver(), false;
  g.front = {primary, ZXkindSurface7};
  // The description is reused, so the back buffer keeps the 565 format set above, whatever colour
  // depth the flags ask for.
  desc.flags = PLsdCaps | PLsdWidth | PLsdHeight | PLsdPixelFormat;
  desc.caps = PLcapsOffscreenPlain | PLcaps3DDevice;
  desc.width = static_cast<u32>(width), desc.height = static_cast<u32>(height);
  // The primary is already in the global state here, so closing releases it as well.
  if (ZXddCreateSurface(&g.dd, desc, &g.back) != PLddOk) return closeDriver(), false;
  capsOf(driver, flags);
  return true;
}

void getSize(i32* width, i32* height) {
  *width = g.back ? static_cast<i32>(g.back->width()) : 0;
  *height = g.back ? static_cast<i32>(g.back->height()) : 0;
}

// Opening resets the global state, so the arguments come from a copy. The surfaces are new ones,
// and pointers fetched earlier are no longer valid.
void reactivate() {
  OpenState was = g;
  if (was.windowed) openWindowed(was.window, was.driver, was.width, was.height, was.flags);
  else openFullscreen(was.window, was.driver, was.mode, was.flags);
}

// The position matters only in a window; a flip exchanges whole surfaces.
void present(i32 x, i32 y) {
  PLsurface* primary = ZXsurfaceObject(&g.front);
  if (primary == nullptr) return;
  if (g.windowed) primary->bltFast(x, y, g.back, nullptr, PLbltFastWait);
  else primary->flip(0);
}

// There is no depth surface here, so a request for depth alone has nothing to do.
void clear(u8 zOnly) {
  if (zOnly || g.back == nullptr) return;
  g.back->blt(nullptr, nullptr, nullptr, PLbltColourFill | PLbltWait, 0);
}

// Lost surfaces are restored before the copy is made. The buffer is allocated for the caller and
// not kept here.
CXbuf* getScreenBuffer() {
  if (g.back == nullptr) return nullptr;
  if (PLsurface* primary = ZXsurfaceObject(&g.front)) primary->restore();
  g.back->restore();
  auto* buffer = new CXbuf;
  buffer->fromSurface(g.back);
  return buffer;
}

ZXcomHolder* getFrontBuffer() { return &g.front; }

void screenshot() {
  CXbuf front;
  front.fromHolder(g.front);
  front.lock();
  // Pixels are null when the lock gave no access, for instance while closed; then no file is
  // written.
  if (front.pixels) ZXwriteTga(front.pixels, front.width, front.height, front.pitch, front, nullptr);
  front.unlock();
}

bool isReady() { return true; }
void nothing() {}

}  // namespace

ZXrenderEntries memoryDriverEntries() {
  ZXrenderEntries e = {};
  e.openFullscreen = openFullscreen;
  e.openWindowed = openWindowed;
  e.getSize = getSize;
  e.reactivate = reactivate;
  e.close = closeDriver;
  e.screenshot = screenshot;
  e.clear = clear;
  e.isReady = isReady;
  e.present = present;
  e.beginFrame = nothing;
  e.endFrame = nothing;
  e.getScreenBuffer = getScreenBuffer;
  e.getFrontBuffer = getFrontBuffer;
  e.evictTextures = nothing;
  return e;
}

// The record is filled before it is counted. The index is the count read beforehand: with two
// drivers present the new one gets 2. Without a free record, or if counting fails, the answer is
// -1.
i32 memoryDriverRegister(const char* name, const char* id, const ZXrenderEntries& entries,
                         const std::vector<ZXrenderMode>& modes) {
  ZXrenderDriver* record = ZXrenderNextRecord();
  if (record == nullptr) return -1;
  ZXrenderSetNames(record, name, id);
  record->entries = entries;
  record->modes = modes;
  record->zBuffer = 1;
  record->trueColour = 1;
  record->maxTextureSide = 1024;
  record->renderDepths = ZXdepth16 | ZXdepth32;
  record->videoMemory = PLddVideoMemory();
  record->noZHiddenSurfaces = 1;
  const i32 index = ZXrenderDriverCount();
  return ZXrenderCountRecord(record) ? index : -1;
}

// The driver keeps ownership of both surfaces; fetch them again after an open, a close or a
// reactivation.
PLsurface* memoryDriverPrimary() { return ZXsurfaceObject(&g.front); }
PLsurface* memoryDriverBackBuffer() { return g.back; }
