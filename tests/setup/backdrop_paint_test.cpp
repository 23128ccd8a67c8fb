#include <gtest/gtest.h>

#include "setup/backdrop_paint.h"

namespace {

TEST(BackdropPaint, GradientForms) {
  Gradient bands = ParseGradient("ff00000000ff0");
  EXPECT_FALSE(bands.diagonal);
  PixelBuffer b(40, 300);
  PaintGradient(b, bands);
  EXPECT_EQ(b.at(0, 0), 0xff0000u);   // red at the top
  EXPECT_EQ(b.at(39, 299), 0x0000ffu);  // blue at the bottom
  EXPECT_EQ(b.at(0, 150), b.at(39, 150));  // bands run across
  EXPECT_EQ(GradientStep(bands, 128), 0x7f0080u);

  for (const char* fallback : {"abc", "", "ff00000000ff"}) {
    Gradient g = ParseGradient(fallback);
    EXPECT_EQ(g.first, 0x0000ffu) << fallback;
    EXPECT_EQ(g.second, 0x000000u) << fallback;
    EXPECT_TRUE(g.diagonal) << fallback;
  }
  PixelBuffer d(256, 128);
  PaintGradient(d, ParseGradient("0000ff0000001"));
  EXPECT_EQ(d.at(255, 0), 0x0000ffu);  // the top-right corner: the first colour
  EXPECT_EQ(d.at(0, 127), 0x000000u);  // the bottom-left corner: the second
  EXPECT_NEAR(static_cast<int>(d.at(0, 0)), static_cast<int>(d.at(255, 127)), 1);  // the other corners: the middle
  EXPECT_EQ(d.at(10, 10), d.at(12, 11));
}

TEST(BackdropPaint, TitlesAreDrawnWhereTheyBelong) {
  PixelBuffer b(400, 200);
  PaintGradient(b, ParseGradient("000000000000""0"));
  ASSERT_TRUE(PaintTitles(b, "Knallfix", "Sub", "Bottom"));
  auto brightIn = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += (b.at(x, y) & 0x808080u) == 0x808080u;
    return n;
  };
  EXPECT_GT(brightIn(10, 5, 200, 50), 200);   // the title above y 50
  EXPECT_GT(brightIn(10, 50, 100, 75), 20);   // the subtitle below it
  EXPECT_GT(brightIn(300, 170, 390, 190), 0);  // the bottom line, right-aligned
  EXPECT_EQ(brightIn(0, 100, 400, 160), 0);
}

}  // namespace
