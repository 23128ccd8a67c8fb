// Copies between surfaces through blt: every pixel of the destination that
// the rectangle covers and the surface holds takes the source pixel at the
// same place of the source rectangle (scaled when the sizes differ), where
// the source has one; the rest stays. Copies within one surface read what
// was there before.

#include <gtest/gtest.h>

#include <vector>

#include "platform/video/pixel_formats.h"
#include "tests/support/dd_fixture.h"

namespace {

// Each case fills its surfaces with noise, saves their bytes, blits, and compares the result with
// an image worked out pixel by pixel from those saved bytes. The bytes cover pitch times height,
// so padding at the row ends is compared too.
std::vector<u8> bytesOf(PLsurface* s) {
  PLsurfaceDesc d;
  EXPECT_EQ(s->lock(nullptr, &d, 0), PLddOk);
  std::vector<u8> out(static_cast<const u8*>(d.pixels), static_cast<const u8*>(d.pixels) + size_t{d.pitch} * d.height);
  s->unlock();
  return out;
}

// The byte comes from bits 16 to 23 because the low bits of such a generator repeat after a few
// steps. Different seeds keep the two surfaces from matching by chance.
void fillNoise(PLsurface* s, u32 seed) {
  PLsurfaceDesc d;
  ASSERT_EQ(s->lock(nullptr, &d, 0), PLddOk);
  for (u32 i = 0; i < d.pitch * d.height; ++i) {
    seed = seed * 1103515245u + 12345u;
    static_cast<u8*>(d.pixels)[i] = static_cast<u8>(seed >> 16);
  }
  s->unlock();
}

}  // namespace

TEST(SurfaceCopy, EveryCoveredPixelTakesItsSourcePixel) {
  struct Case {
    const char* what;
    PLpixelFormat format;
    bool withinOne;
    PLrect destination, source;
  };
  const PLrect whole = {0, 0, 40, 30};
  // In the second case destination pixel (0, 0) takes source pixel (5, 3), and columns 35 to 39
  // stay because their source column would be 40 or more. The third changes only columns 2 to 11
  // of rows 2 to 6.
  const Case cases[] = {
      {"whole", PLformat565(), false, whole, whole},
      {"off every edge", PLformatArgb32(), false, {-5, -3, 45, 33}, {0, 0, 50, 36}},
      {"source partly outside", PLformatPalette8(), false, {2, 2, 22, 12}, {30, 25, 50, 35}},
      {"within one, right and down", PLformat565(), true, {3, 2, 33, 22}, {0, 0, 30, 20}},
      {"within one, left and up", PLformatArgb32(), true, {0, 0, 30, 20}, {4, 3, 34, 23}},
      {"scaled", PLformat565(), false, {5, 5, 25, 15}, {0, 0, 40, 30}},
  };
  DirectDrawFixture dd;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PLsurface* to = dd.surface(40, 30, c.format);
    PLsurface* from = c.withinOne ? to : dd.surface(40, 30, c.format);
    ASSERT_NE(to, nullptr);
    ASSERT_NE(from, nullptr);
    fillNoise(to, 1);
    if (from != to) fillNoise(from, 2);
    // Taken before the blit, so an overlapping copy within one surface is held to the old pixels.
    const std::vector<u8> before = bytesOf(to), source = bytesOf(from);
    PLrect destination = c.destination, sourceRect = c.source;
    ASSERT_EQ(to->blt(&destination, from, &sourceRect, PLbltWait, 0), PLddOk);

    const u32 bytes = PLbytesPerPixel(c.format), pitch = static_cast<u32>(before.size() / 30);
    const i32 dw = destination.right - destination.left, dh = destination.bottom - destination.top;
    const i32 sw = sourceRect.right - sourceRect.left, sh = sourceRect.bottom - sourceRect.top;
    std::vector<u8> expected = before;
    for (i32 y = std::max(destination.top, 0); y < std::min(destination.bottom, 30); ++y)
      for (i32 x = std::max(destination.left, 0); x < std::min(destination.right, 40); ++x) {
        // The scaled case maps 20 by 10 onto 40 by 30: x = 24 reads column 38 and y = 14 reads row
        // 27.
        const i32 sx = sourceRect.left + (x - destination.left) * sw / dw;
        const i32 sy = sourceRect.top + (y - destination.top) * sh / dh;
        if (sx < 0 || sx >= 40 || sy < 0 || sy >= 30) continue;
        for (u32 b = 0; b < bytes; ++b) expected[y * pitch + x * bytes + b] = source[sy * pitch + sx * bytes + b];
      }
    EXPECT_EQ(bytesOf(to), expected);
    // A copy within one surface has a single reference to give back.
    if (from != to) from->release();
    to->release();
  }
}
