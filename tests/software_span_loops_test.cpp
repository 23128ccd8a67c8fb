// The span loops one by one: colour key, perspective blocks and remainders,
// coordinates held at the texture's edge, half blends, 4-bit alpha, the
// light tables.

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "graphics/software/pixel_format.h"
#include "graphics/software/span_loops.h"

namespace {

class SoftwareSpanLoops : public ::testing::Test {
 protected:
  SoftwareSpanLoops() {
    ZXswrFormat = ZXswrAnalyseFormat(0xF800, 0x07E0, 0x001F);
    ZXswrBuildColourTables();
    line_.assign(64, 0);
  }
  // A texture of one row whose texel i is i (width a power of two).
  void countingRow(int width) {
    texels_.resize(static_cast<size_t>(width));
    std::iota(texels_.begin(), texels_.end(), u16{0});
    ZXswrSpanTex = ZXswrSpanTexture{};
    ZXswrSpanTex.texels = texels_.data();
    ZXswrSpanTex.log2Width = static_cast<u32>(std::log2(width));
    ZXswrSpanTex.uMax = width * 65536 - 1;
    ZXswrSpanTex.vMax = 65535;
    ZXswrSpanTex.colourKey = 0xFFFF;
  }
  std::vector<u16> line_;
  std::vector<u16> texels_;
};

TEST_F(SoftwareSpanLoops, KeyedTexelsLeaveThePixelOnlyWhenAll16BitsEqualTheKey) {
  texels_ = {0x0005, 0x0105, 0x0005, 0x1234};
  ZXswrSpanTex = ZXswrSpanTexture{};
  ZXswrSpanTex.texels = texels_.data();
  ZXswrSpanTex.log2Width = 2;
  ZXswrSpanTex.colourKey = 0x0005;
  ZXswrSpanTex.uMax = 4 * 65536 - 1;
  line_.assign(8, 0x7777);
  ZXswrSpanStart s;
  s.du = 65536;
  ZXswrSpanTexKeyed(line_.data(), 2, &s, 4);
  EXPECT_EQ(line_, (std::vector<u16>{0x7777, 0x7777, 0x7777, 0x0105, 0x7777, 0x1234, 0x7777, 0x7777}));

  // The perspective loop keys the same way: 1/z = 1, u/z steps one texel a pixel.
  texels_ = {0x0005, 0x0105, 0x0005, 0x1234, 0x0005, 0x0005, 0x0005, 0x0005};
  ZXswrSpanTex.texels = texels_.data();
  ZXswrSpanTex.log2Width = 3;
  ZXswrSpanTex.uMax = 8 * 65536 - 1;
  line_.assign(8, 0x7777);
  ZXswrSpanTex.uzStep16 = 16 * 65536.0f;
  ZXswrSpanStart p;
  p.z = 1.0f;
  ZXswrSpanPerspKeyed(line_.data(), 0, &p, 4);
  EXPECT_EQ(line_, (std::vector<u16>{0x7777, 0x0105, 0x7777, 0x1234, 0x7777, 0x7777, 0x7777, 0x7777}));
}

TEST_F(SoftwareSpanLoops, PerspectiveSpansStepInBlocksOf16AndARemainder) {
  countingRow(256);
  ZXswrSpanTex.uzStep16 = 16 * 1.5f * 65536.0f;  // 1.5 texels a pixel at 1/z = 1
  auto draw = [&](int count) {
    line_.assign(64, 0xEEEE);
    ZXswrSpanStart s;
    s.z = 1.0f;
    ZXswrSpanPersp(line_.data(), 0, &s, count);
    return std::vector<u16>(line_.begin(), line_.begin() + count + 1);
  };
  auto expected = [](int count) {
    std::vector<u16> e;
    for (int i = 0; i < count; ++i) e.push_back(static_cast<u16>(3 * i / 2));
    e.push_back(0xEEEE);
    return e;
  };
  EXPECT_EQ(draw(16), expected(16));  // one block, no remainder
  EXPECT_EQ(draw(17), expected(17));  // the 17th pixel at the block's end values: 24
  EXPECT_EQ(draw(5), expected(5));    // no block; steps of a fifth of the way to 7.5
  EXPECT_EQ(draw(17)[16], 24);
}

TEST_F(SoftwareSpanLoops, PerspectiveSpansAreExactEvery16PixelsAndWithinATexelBetween) {
  countingRow(1024);
  const f32 u0 = 3.0f * 65536.0f, du = 0.7f * 65536.0f, z0 = 1.0f, dz = 0.01f;
  ZXswrSpanTex.uzStep16 = 16 * du;
  ZXswrSpanTex.zStep16 = 16 * dz;
  line_.assign(64, 0);
  ZXswrSpanStart s;
  s.uz = u0;
  s.z = z0;
  ZXswrSpanPersp(line_.data(), 0, &s, 50);
  for (int i = 0; i < 50; ++i) {
    double exact = std::floor((u0 + double(du) * i) / (z0 + double(dz) * i) / 65536.0);
    if (i % 16 == 0) {
      EXPECT_EQ(line_[i], exact) << "pixel " << i;
    }
    EXPECT_LE(std::fabs(line_[i] - exact), 1.0) << "pixel " << i;
  }
}

TEST_F(SoftwareSpanLoops, PerspectiveBlockEndsBeyondTheTextureAreHeldAtItsLastTexel) {
  countingRow(8);
  ZXswrSpanTex.uzStep16 = 16 * 2.0f * 65536.0f;  // reaches texel 32 after 16 pixels
  line_.assign(64, 0);
  ZXswrSpanStart s;
  s.z = 1.0f;
  ZXswrSpanPersp(line_.data(), 0, &s, 17);
  EXPECT_EQ(line_[16], 7);
  for (int i = 0; i < 17; ++i) EXPECT_LE(line_[i], 7);
}

TEST_F(SoftwareSpanLoops, HalfBlendsAverageChannelsWithoutCarry) {
  ZXswrSpanStart white;
  white.colour = 0xFFFF;
  line_.assign(4, 0);
  ZXswrSpanFlatHalf(line_.data(), 0, &white, 2);
  // Each channel's largest value shifted right by one: 15, 31, 15.
  EXPECT_EQ(line_[0], 0x7BEF);
  EXPECT_EQ(line_[1], 0x7BEF);
  EXPECT_EQ(line_[2], 0);

  texels_ = {0xFFFF, 0x0000, 0x0005};
  ZXswrSpanTex = ZXswrSpanTexture{};
  ZXswrSpanTex.texels = texels_.data();
  ZXswrSpanTex.log2Width = 2;
  ZXswrSpanTex.colourKey = 0x0005;
  line_ = {0x0000, 0xFFFF, 0x1234};
  ZXswrSpanStart s;
  s.du = 65536;
  ZXswrSpanAffineKeyedHalf(line_.data(), 0, &s, 3);
  EXPECT_EQ(line_[0], 0x7BEF);  // white over black
  EXPECT_EQ(line_[1], 0x7BEF);  // black over white
  EXPECT_EQ(line_[2], 0x1234);  // keyed
}

TEST_F(SoftwareSpanLoops, FourBitAlphaWritesByItsAccumulator) {
  texels_ = {0xF123, 0x0123, 0x8123, 0x8123};
  ZXswrSpanTex = ZXswrSpanTexture{};
  ZXswrSpanTex.texels = texels_.data();
  ZXswrSpanTex.log2Width = 2;
  const u16 colour = ZXswrColours.colour12[0x123];
  auto written = [&](int u) {
    line_.assign(40, 0xEEEE);
    ZXswrSpanStart s;
    s.u = u * 65536;
    ZXswrSpanAffineAlpha4(line_.data(), 0, &s, 40);
    int n = 0;
    for (u16 p : line_) {
      EXPECT_TRUE(p == 0xEEEE || p == colour);
      n += p == colour;
    }
    return n;
  };
  EXPECT_EQ(written(0), 40);  // alpha 15: every pixel
  EXPECT_EQ(written(1), 0);   // alpha 0: none
  int half = written(2);      // alpha 8: about every second
  EXPECT_GE(half, 19);
  EXPECT_LE(half, 22);
  // The 4-bit channels' top bits: red and blue 15 become 30.
  EXPECT_EQ(ZXswrColours.colour12[0xF0F], 0xF01E);
}

TEST_F(SoftwareSpanLoops, LightTablesOf565) {
  const ZXswrLightTables& t = ZXswrLightSet0();
  // Level 3 maps red 31 (all red bits in the high byte) to 30; level 0 maps everything to black.
  EXPECT_EQ(t.hi[3][0xF8], 30u << 11);
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(t.lo[0][b], 0u);
    EXPECT_EQ(t.hi[0][b], 0u);
  }
  // Level 1 at a third: blue 30 -> 10, red 30 -> 10.
  EXPECT_EQ(t.lo[1][30], 10u);
  EXPECT_EQ(t.hi[1][30 << 3], 10u << 11);

  texels_ = {0xF800};
  ZXswrSpanTex = ZXswrSpanTexture{};
  ZXswrSpanTex.texels = texels_.data();
  ZXswrSpanTex.lightStep = -256;  // one level down per pixel
  line_.assign(5, 0xEEEE);
  ZXswrSpanStart s;
  s.light = 3 * 256;
  ZXswrSpanAffineLit(line_.data(), 0, &s, 5);
  // 31 at levels 3, 2, 1, 0, and a level below 0 held at 0.
  EXPECT_EQ(line_, (std::vector<u16>{30 << 11, 21 << 11, 10 << 11, 0, 0}));
}

TEST_F(SoftwareSpanLoops, FlatSpansFillExactlyTheirPixels) {
  ZXswrSpanStart s;
  s.colour = 0xABCD;
  for (int column = 0; column < 4; ++column)
    for (int count = 1; count <= 19; ++count) {
      line_.assign(32, 0);
      ZXswrSpanFlat(line_.data(), column, &s, count);
      for (int i = 0; i < 32; ++i)
        ASSERT_EQ(line_[i], i >= column && i < column + count ? 0xABCD : 0) << column << " " << count << " " << i;
    }
}

}  // namespace
