// The software rasteriser's pixel coverage against a reference rasteriser:
// random and chosen triangles in both windings, tiny and huge ones, vertices
// held inside the screen, line mode 2, and the choice between affine and
// perspective mapping.

#include <gtest/gtest.h>

#include <random>

#include "graphics/software/polygon_pipeline.h"
#include "graphics/software/rasteriser.h"
#include "graphics/software/span_buffer.h"
#include "tests/support/software_reference.h"
#include "tests/support/software_screen.h"

using kftest::RefGrid;
using kftest::RefPoint;
using kftest::SoftwareScreen;
using kftest::vertex;

namespace {

constexpr int W = 160, H = 120;
constexpr u32 kWhite = 0xFFFFFFFF;
constexpr u16 kWhite565 = 0xFFFF;

// Draws the triangle alone in white and compares every pixel with the
// reference; returns the number of covered pixels.
int drawAndCompare(SoftwareScreen& screen, const std::vector<RefPoint>& points, const char* what) {
  screen.fill(0);
  ZXswrBeginFrame();
  std::vector<ZXrenderVertex> v;
  for (RefPoint p : points) v.push_back(vertex(p.x, p.y, 0.5f, kWhite));
  ZXswrDraw2D(ZXprimTriangleList, v.data(), static_cast<i32>(v.size()));
  ZXswrEndFrame();

  RefGrid ref(W, H);
  std::vector<RefPoint> held;
  for (RefPoint p : points) held.push_back(kftest::refHeld(p, W, H));
  kftest::refCover(held, ref);
  int covered = 0, wrong = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      bool drawn = screen.at(x, y) == kWhite565;
      covered += drawn;
      if (ref.unsure(x, y)) continue;
      if (drawn != ref.at(x, y) && ++wrong <= 3)
        ADD_FAILURE() << what << ": pixel " << x << "," << y << (drawn ? " drawn" : " not drawn");
    }
  EXPECT_TRUE(screen.guardsIntact()) << what;
  return covered;
}

TEST(SoftwareFillRule, RandomTrianglesCoverWhatTheReferenceCoversInBothWindings) {
  SoftwareScreen screen(W, H);
  std::mt19937 random(11);
  std::uniform_real_distribution<float> x(-15.0f, W + 15.0f), y(-15.0f, H + 15.0f);
  for (int i = 0; i < 150; ++i) {
    std::vector<RefPoint> t = {{x(random), y(random)}, {x(random), y(random)}, {x(random), y(random)}};
    int forward = drawAndCompare(screen, t, "forward");
    std::vector<RefPoint> reversed = {t[0], t[2], t[1]};
    EXPECT_EQ(drawAndCompare(screen, reversed, "reversed"), forward) << "triangle " << i;
  }
}

TEST(SoftwareFillRule, ChosenTrianglesTinyAndHuge) {
  SoftwareScreen screen(W, H);
  struct Case {
    const char* name;
    std::vector<RefPoint> points;
  };
  const Case cases[] = {
      {"half-pixel corner", {{0.5f, 0.5f}, {10.5f, 0.5f}, {0.5f, 10.5f}}},
      {"on pixel centres", {{2, 2}, {20, 2}, {2, 30}}},
      {"tiny, one pixel centre", {{4.9f, 4.9f}, {5.6f, 5.0f}, {5.0f, 5.6f}}},
      {"tiny, no pixel centre", {{4.1f, 4.1f}, {4.6f, 4.2f}, {4.2f, 4.6f}}},
      {"sliver", {{0, 0}, {W, 0.5f}, {0, 0.7f}}},
      {"huge, beyond every side", {{-5000, -5000}, {6000, -10}, {-10, 7000}}},
      {"left of the screen", {{-3, 10}, {30, 10}, {-3, 40}}},
      {"beyond the right edge", {{100, 10}, {W + 50.0f, 10}, {100, 60}}},
  };
  for (const Case& c : cases) drawAndCompare(screen, c.points, c.name);

  // The half-pixel corner covers the rows of its edges, 1 to 10 (the last one
  // is empty: its span ends where it starts); its first row starts at column 1.
  drawAndCompare(screen, cases[0].points, "again");
  EXPECT_EQ(screen.at(0, 1), 0);
  EXPECT_EQ(screen.at(1, 1), kWhite565);
  EXPECT_EQ(screen.at(9, 1), kWhite565);
  EXPECT_EQ(screen.at(10, 1), 0);
  EXPECT_EQ(screen.at(1, 9), kWhite565);
  EXPECT_EQ(screen.at(1, 0), 0);
  EXPECT_EQ(screen.at(1, 10), 0);
  // Vertices are held inside the screen, not clipped: the huge triangle
  // becomes (0, 0), (W, 0), (0, H). One held at x = -3 starts at column 0.
  drawAndCompare(screen, cases[5].points, "huge");
  EXPECT_EQ(screen.at(W - 2, 0), kWhite565);
  EXPECT_EQ(screen.at(W - 1, H - 1), 0);
  drawAndCompare(screen, cases[6].points, "left");
  EXPECT_EQ(screen.at(0, 10), kWhite565);
}

TEST(SoftwareFillRule, AlternateLineModeDrawsHalfTheLinesOnEveryOtherDisplayLine) {
  SoftwareScreen screen(W, 60, ZXswrLineModeAlternate);
  ZXswrBeginFrame();
  ZXrenderVertex quad[] = {vertex(10, 100), vertex(50, 100), vertex(50, 110), vertex(10, 110)};
  ZXswrDraw2D(ZXprimTriangleFan, quad, 4);
  ZXswrEndFrame();
  // Display lines 100 to 110 are drawn lines 50 to 54, shown on the even lines 100 to 108.
  for (int line = 96; line < 114; ++line) {
    bool drawn = line % 2 == 0 && line >= 100 && line < 110;
    EXPECT_EQ(screen.at(20, line), drawn ? kWhite565 : 0) << "display line " << line;
  }
  EXPECT_TRUE(screen.guardsIntact());
}

// Set-up and the mapping choice, below the pipeline.
class SoftwareRasteriser : public ::testing::Test {
 protected:
  SoftwareRasteriser() : screen_(W, H) {
    ZXswrBeginFrame();
    texels_.assign(64 * 64, 0x1234);
    ZXswrRasterTexture& t = ZXswrRaster.texture;
    t.textured = true;
    t.texels = texels_.data();
    t.log2Width = 6;
    t.width = t.height = 64;
    t.widthF = t.heightF = 64.0f;
    ZXswrRaster.anyTextureSelected = true;
    ZXswrRaster.smallKind = ZXswrKindAffine;
    ZXswrRaster.largeKind = ZXswrKindPerspective;
  }
  ~SoftwareRasteriser() override { ZXswrEndFrame(); }

  static ZXswrRasterVertex raster(f32 x, f32 y, f32 u = 0, f32 v = 0) { return {x, y, u, v, 1, 1, 1, 1, 0.5f}; }

  SoftwareScreen screen_;
  std::vector<u16> texels_;
};

TEST_F(SoftwareRasteriser, TexturedPolygonsFrom500SquarePixelsTwiceOverArePerspective) {
  // Twice the areas 499 and 500.
  ZXswrRasterVertex below[] = {raster(0, 0), raster(49.9f, 0), raster(0, 10)};
  ZXswrRasterVertex at[] = {raster(0, 0), raster(50, 0), raster(0, 10)};
  ZXswrDrawPolygon(3, below);
  ZXswrDrawPolygon(3, at);
  ASSERT_EQ(ZXswrPools.surfacesUsed, 2u);
  EXPECT_EQ(ZXswrPools.surfaces[0].kind, ZXswrKindAffine);
  EXPECT_EQ(ZXswrPools.surfaces[1].kind, ZXswrKindPerspective);
}

TEST_F(SoftwareRasteriser, TexelCoordinatesStayHalfATexelInsideAndVerticesInsideTheScreen) {
  ZXswrRasterVertex in[] = {raster(-3, 5, 0, 0), raster(W + 10.0f, 5, 1, 1), raster(5, 0.00005f, 2, -1)};
  ZXswrSetupVertex out[3];
  ZXswrSetupVertices(out, in, 3);
  EXPECT_EQ(out[0].x, 0.0f);
  EXPECT_EQ(out[1].x, static_cast<f32>(W));
  EXPECT_EQ(out[2].y, 0.0f);
  EXPECT_EQ(out[0].u, 0.5f);
  EXPECT_EQ(out[1].u, 63.5f);
  EXPECT_EQ(out[2].u, 63.5f);
  EXPECT_EQ(out[2].v, 0.5f);
  EXPECT_EQ(out[1].column, W);
  EXPECT_EQ(out[0].row, 5);
}

TEST_F(SoftwareRasteriser, AlternateLineModeSetsAVertexAtY100UpAtRow50) {
  ZXswrRaster.lineMode = ZXswrLineModeAlternate;
  ZXswrRaster.clampHeight = 2 * H;
  ZXswrRasterVertex in[] = {raster(1, 100)};
  ZXswrSetupVertex out[1];
  ZXswrSetupVertices(out, in, 1);
  EXPECT_EQ(out[0].row, 50);
}

}  // namespace
