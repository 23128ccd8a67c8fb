// A 16-bit 565 memory surface that the software pipeline draws into in tests,
// set up as the driver's open would: pools, routine and colour tables, the
// render state. Guard lines above and below and guard pixels at the end of
// every line catch writes outside the screen.
#pragma once

#include <vector>

#include "base/types.h"
#include "graphics/software/drawing_surface.h"
#include "graphics/software/polygon_pipeline.h"

namespace kftest {

class SoftwareScreen {
 public:
  static constexpr u16 guard = 0xBEEF;

  SoftwareScreen(int width, int height, int lineMode = 0);
  ~SoftwareScreen();
  SoftwareScreen(const SoftwareScreen&) = delete;
  SoftwareScreen& operator=(const SoftwareScreen&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Pixel of display line y (in line mode 2 the drawn lines are the even ones).
  u16 at(int x, int y) const { return pixels_[static_cast<size_t>(guardLines + y) * pitch_ + x]; }
  void fill(u16 colour);
  // Where a span loop's pixel lies: x and display line of a pixel address.
  void locate(const u16* pixel, int& x, int& y) const {
    long index = pixel - &pixels_[static_cast<size_t>(guardLines) * pitch_];
    y = static_cast<int>(index / pitch_);
    x = static_cast<int>(index % pitch_);
  }
  // True while nothing was written outside the screen.
  bool guardsIntact() const;
  int locks() const { return locks_; }
  int blackFills() const { return blackFills_; }
  void failLocks(bool fail) { failLocks_ = fail; }

  // The surface access the pipeline is given.
  static bool lock(ZXswrLockedSurface* out);
  static void unlock();
  static void fillBlack();

 private:
  static constexpr int guardLines = 2;
  static constexpr int guardPixels = 8;

  int width_, height_, displayLines_, pitch_;
  std::vector<u16> pixels_;
  int locks_ = 0, blackFills_ = 0;
  bool failLocks_ = false;
};

// Vertex helpers: a screen-space vertex with colour (ARGB) and texture coordinates.
inline ZXrenderVertex vertex(f32 x, f32 y, f32 rhw = 0.5f, u32 colour = 0xFFFFFFFF, f32 u = 0.0f, f32 v = 0.0f) {
  return {x, y, 0.5f, rhw, colour, 0xFF000000u, u, v};
}

// 565 of 8-bit channels.
constexpr u16 rgb565(u32 r, u32 g, u32 b) { return static_cast<u16>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); }

}  // namespace kftest
