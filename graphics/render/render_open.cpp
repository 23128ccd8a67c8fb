// Opening, reopening and closing the chosen render driver.

#include <cstdlib>

#include "graphics/render/render_driver.h"
#include "graphics/surfaces/pixel_buffer.h"

namespace {

bool g_open = false;
bool g_exitRegistered = false;
CXbuf* g_screenCopy = nullptr;
ZXrenderCaps g_caps = {};

// The option sets tried in turn: as asked, then without triple buffering,
// deep z, truecolour and their combinations.
u32 removedOptions(int attempt) {
  u32 removed = ZXrenderOpenScreenCopy;
  if (attempt & 1) removed |= ZXrenderOpenTripleBuffer;
  if (attempt & 2) removed |= ZXrenderOpenDeepZ;
  if (attempt & 4) removed |= ZXrenderOpenTrueColour;
  return removed;
}

// Steps 1 to 3 of both opens: the exit routine once, the driver's empty
// slots filled, its entries made the table.
ZXrenderDriver* prepare(i32 driver) {
  if (!g_exitRegistered) {
    g_exitRegistered = true;
    std::atexit(ZXrenderShutdownAtExit);
  }
  ZXrenderDriver* d = ZXrenderGetDriver(driver);
  if (d == nullptr) return nullptr;
  ZXrenderFillEmptySlots(d->entries);
  ZXrenderTable = d->entries;
  return d;
}

void dropScreenCopy() {
  delete g_screenCopy;
  g_screenCopy = nullptr;
}

}  // namespace

bool ZXrenderSetMode(PLwindow* window, i32 driver, i32 mode, u32 flags) {
  if (prepare(driver) == nullptr) return false;
  bool opened = false;
  for (int attempt = 0; attempt < 8 && !opened; ++attempt)
    opened = ZXrenderOpenFullscreen(window, driver, mode, flags & ~removedOptions(attempt));
  if (!opened) return false;
  if (flags & ZXrenderOpenScreenCopy) {
    i32 w = 0, h = 0;
    ZXrenderGetSize(&w, &h);
    dropScreenCopy();
    auto* copy = new CXbuf(w, h, 0);
    if (copy->kind != 0) g_screenCopy = copy;
    else delete copy;
  }
  g_open = true;
  return true;
}

bool ZXrenderSetModeWindowed(PLwindow* window, i32 driver, i32 width, i32 height, u32 flags) {
  if (prepare(driver) == nullptr) return false;
  bool opened = ZXrenderOpenWindowed(window, driver, width, height, flags & ~ZXrenderOpenScreenCopy);
  if (opened) g_open = true;
  return opened;
}

void ZXrenderShutdown() {
  g_open = false;
  ZXrenderClose();
  dropScreenCopy();
  ZXrenderUseNoDriver();
}

void ZXrenderShutdownAtExit() {
  if (g_open) ZXrenderShutdown();
}

bool ZXrenderIsOpen() { return g_open; }

ZXrenderCaps* ZXrenderGetCaps() { return &g_caps; }

void ZXrenderCopyCaps(const ZXrenderDriver& record) { g_caps = record; }

CXbuf* ZXrenderScreenCopy() { return g_screenCopy; }
