/*
 * Lets the software pipeline draw into a guarded memory surface. The constructor fills the buffer
 * with guard words, blackens the visible part and then sets up the pipeline's global state.
 * Drawing reaches the pixels through kAccess, whose static functions find the object through
 * g_screen, so only one SoftwareScreen may live at a time.
 */
#include "tests/support/software_screen.h"

#include "graphics/software/drawing_surface.h"
#include "graphics/software/pixel_format.h"
#include "graphics/software/rasteriser.h"
#include "graphics/software/span_buffer.h"
#include "graphics/software/span_loops.h"

namespace kftest {

namespace {
SoftwareScreen* g_screen = nullptr;
const ZXswrSurfaceAccess kAccess = {SoftwareScreen::lock, SoftwareScreen::unlock, SoftwareScreen::fillBlack};
}  // namespace

// With width 10, height 4 and alternate lines there are 8 display lines, 12 stored lines with the
// guards, and a pitch of 18: 216 pixels in all.
SoftwareScreen::SoftwareScreen(int width, int height, int lineMode)
    : width_(width),
      height_(height),
      displayLines_(lineMode == ZXswrLineModeAlternate ? 2 * height : height),
      pitch_(width + guardPixels),
      pixels_(static_cast<size_t>(displayLines_ + 2 * guardLines) * static_cast<size_t>(width + guardPixels), guard) {
  g_screen = this;
  fill(0);
  ZXswrFreePipeline();
  ZXswrFormat = ZXswrAnalyseFormat(0xF800, 0x07E0, 0x001F);
  ZXswrScreen = ZXswrScreenState{};
  ZXswrScreen.access = &kAccess;
  ZXswrScreen.width = width;
  ZXswrScreen.height = height;
  ZXswrScreen.lineMode = lineMode;
  ZXswrSetupRasterTables();
  ZXswrBuildColourTables();
  ZXswrInitPools();
  ZXswrResetRenderState();
}

SoftwareScreen::~SoftwareScreen() {
  ZXswrScreen = ZXswrScreenState{};
  ZXswrFreePipeline();
  g_screen = nullptr;
}

void SoftwareScreen::fill(u16 colour) {
  for (int y = 0; y < displayLines_; ++y)
    for (int x = 0; x < width_; ++x) pixels_[static_cast<size_t>(guardLines + y) * pitch_ + x] = colour;
}

bool SoftwareScreen::guardsIntact() const {
  for (int y = 0; y < displayLines_ + 2 * guardLines; ++y)
    for (int x = 0; x < pitch_; ++x) {
      // A write just left of column 0 lands in the previous line's guard pixels, so it shows too;
      // one that happens to store the guard value does not.
      bool inside = y >= guardLines && y < guardLines + displayLines_ && x < width_;
      if (!inside && pixels_[static_cast<size_t>(y) * pitch_ + x] != guard) return false;
    }
  return true;
}

bool SoftwareScreen::lock(ZXswrLockedSurface* out) {
  SoftwareScreen& s = *g_screen;
  // A refused lock is not counted and leaves *out untouched.
  if (s.failLocks_) return false;
  ++s.locks_;
  out->pixels = &s.pixels_[static_cast<size_t>(guardLines) * s.pitch_];
  out->pitchBytes = s.pitch_ * 2;
  out->height = s.displayLines_;
  return true;
}

void SoftwareScreen::unlock() {}

void SoftwareScreen::fillBlack() {
  ++g_screen->blackFills_;
  g_screen->fill(0);
}

}  // namespace kftest
