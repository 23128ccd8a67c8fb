// Images drawn by the Direct3D 7 back end on OpenGL against references the
// test computes from the blend, fog, specular and alpha-test formulas, each
// matched within one step of the 565 back buffer per channel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "graphics/render/render_table.h"
#include "tests/support/dx7_fixture.h"

namespace {

using kftest::Dx7Test;
using kftest::vertex;

struct Rgb {
  f64 r, g, b;
};

// What a 565 pixel holds of an 8-bit colour, widened back to 8 bits.
u32 through565(u32 rgb) {
  const u32 r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  const u32 r5 = r >> 3, g6 = g >> 2, b5 = b >> 3;
  return ((r5 << 3 | r5 >> 2) << 16) | ((g6 << 2 | g6 >> 4) << 8) | (b5 << 3 | b5 >> 2);
}

u32 pack(Rgb c) {
  auto ch = [](f64 v) { return static_cast<u32>(std::clamp(std::lround(v * 255.0), 0L, 255L)); };
  return ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
}
Rgb unpack(u32 v) { return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0}; }

// Within one 565 step (8, 4, 8 in 8-bit units) of the reference in every channel.
bool withinOneStep(u32 drawn, u32 reference) {
  const int steps[3] = {8, 4, 8};
  for (int c = 0; c < 3; ++c) {
    const int a = (drawn >> (16 - 8 * c)) & 0xFF, b = (reference >> (16 - 8 * c)) & 0xFF;
    if (std::abs(a - b) > steps[c]) return false;
  }
  return true;
}

// A rectangle of two triangles, corners top left, top right, bottom left, bottom right.
void rect(f32 x0, f32 y0, f32 x1, f32 y1, const u32 diffuse[4], u32 specular = 0xFF000000) {
  const ZXrenderVertex v[6] = {vertex(x0, y0, 0.5f, diffuse[0], specular), vertex(x1, y0, 0.5f, diffuse[1], specular),
                               vertex(x0, y1, 0.5f, diffuse[2], specular), vertex(x1, y0, 0.5f, diffuse[1], specular),
                               vertex(x1, y1, 0.5f, diffuse[3], specular), vertex(x0, y1, 0.5f, diffuse[2], specular)};
  ZXrenderDraw2D(ZXprimTriangleList, v, 6);
}
void rect(f32 x0, f32 y0, f32 x1, f32 y1, u32 diffuse, u32 specular = 0xFF000000) {
  const u32 d[4] = {diffuse, diffuse, diffuse, diffuse};
  rect(x0, y0, x1, y1, d, specular);
}

class Dx7ImageTest : public Dx7Test {
 protected:
  void SetUp() override {
    Dx7Test::SetUp();
    ZXrenderBeginFrame();
    ZXrenderClear(0);
    ZXrenderSetTransMode(0);
  }
  std::vector<u32> finish() {
    ZXrenderEndFrame();
    return backBuffer();
  }
  // Every pixel of the rectangle's inside (one pixel off its edges) matches.
  void expectInside(const std::vector<u32>& image, int x0, int y0, int x1, int y1, u32 reference) {
    int wrong = 0;
    for (int y = y0 + 1; y < y1 - 1; ++y)
      for (int x = x0 + 1; x < x1 - 1; ++x) wrong += !withinOneStep(pixel(image, x, y), reference);
    EXPECT_EQ(wrong, 0) << std::hex << "drawn " << pixel(image, (x0 + x1) / 2, (y0 + y1) / 2) << " reference "
                        << reference;
  }
};

}  // namespace

TEST_F(Dx7ImageTest, TranslucentOverOpaque) {
  const u32 back = 0xFFC82828, front = 0x8028C864;
  rect(100, 100, 300, 300, back);
  ZXrenderSetBlend(ZXblendSrcAlpha, ZXblendInvSrcAlpha);
  rect(150, 150, 250, 250, front);
  const auto image = finish();
  const Rgb b = unpack(through565(back & 0xFFFFFF)), f = unpack(front & 0xFFFFFF);
  const f64 a = 0x80 / 255.0;
  expectInside(image, 100, 100, 150, 300, through565(back & 0xFFFFFF));
  expectInside(image, 150, 150, 250, 250,
               through565(pack({f.r * a + b.r * (1 - a), f.g * a + b.g * (1 - a), f.b * a + b.b * (1 - a)})));
}

TEST_F(Dx7ImageTest, AdditiveBlending) {
  rect(100, 100, 300, 300, 0xFF604020);
  ZXrenderSetBlend(ZXblendOne, ZXblendOne);
  rect(150, 150, 250, 250, 0xFF30F040);
  const auto image = finish();
  const Rgb b = unpack(through565(0x604020)), f = unpack(0x30F040);
  expectInside(image, 150, 150, 250, 250, through565(pack({b.r + f.r, b.g + f.g, b.b + f.b})));
}

TEST_F(Dx7ImageTest, FogMixesTowardsTheFogColourByTheSpecularAlpha) {
  ZXrenderSetFogMode(2);
  ZXrenderSetFogColor(0, 0, 255);
  const u32 fogFactor = 64;
  rect(100, 100, 300, 300, 0xFFE0A040, fogFactor << 24);
  const auto image = finish();
  const Rgb d = unpack(0xE0A040), fog = {0, 0, 1};
  const f64 f = fogFactor / 255.0;
  expectInside(image, 100, 100, 300, 300,
               through565(pack({d.r * f + fog.r * (1 - f), d.g * f + fog.g * (1 - f), d.b * f + fog.b * (1 - f)})));
}

TEST_F(Dx7ImageTest, SpecularIsAddedAndClamped) {
  ZXrenderSetSpecular(1);
  rect(100, 100, 300, 300, 0xFF643214, 0xFF3264C8);
  ZXrenderSetSpecular(0);
  rect(300, 100, 400, 300, 0xFF643214, 0xFF3264C8);
  const auto image = finish();
  const Rgb d = unpack(0x643214), s = unpack(0x3264C8);
  expectInside(image, 100, 100, 300, 300, through565(pack({d.r + s.r, d.g + s.g, d.b + s.b})));
  expectInside(image, 300, 100, 400, 300, through565(0x643214));
}

TEST_F(Dx7ImageTest, AlphaTestKeepsThePixelsThatPass) {
  rect(0, 0, 640, 480, 0xFF000080);
  // Alpha from 0 at x = 100 to 255 at x = 355, gouraud across.
  const u32 d[4] = {0x00FF8000, 0xFFFF8000, 0x00FF8000, 0xFFFF8000};
  ZXrenderSetAlphaTest(ZXcmpGreater, 128);
  rect(100, 100, 355, 300, d);
  const auto image = finish();
  const u32 background = through565(0x000080), drawn = through565(0xFF8000);
  int firstDrawn = -1;
  for (int x = 100; x < 355; ++x) {
    const u32 p = pixel(image, x, 200);
    EXPECT_TRUE(p == background || p == drawn) << x;
    if (p == drawn && firstDrawn < 0) firstDrawn = x;
  }
  // The alpha at pixel centre x is (x - 100) * 255 / 255: the test passes from 129 on.
  EXPECT_NEAR(firstDrawn, 229, 1);
  for (int x = firstDrawn; x < 354; ++x) EXPECT_EQ(pixel(image, x, 200), drawn) << x;
}
