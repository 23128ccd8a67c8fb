// The span buffer: opaque polygons resolved front to back without a z-buffer
// (compared with the reference rasteriser, every pixel written once), its own
// rules for equal depths and intersecting surfaces, see-through surfaces,
// pool overflows and the flush between cameras.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "graphics/software/polygon_pipeline.h"
#include "graphics/software/rasteriser.h"
#include "graphics/software/span_buffer.h"
#include "graphics/software/span_loops.h"
#include "tests/support/software_reference.h"
#include "tests/support/software_screen.h"

using kftest::RefGrid;
using kftest::RefPoint;
using kftest::SoftwareScreen;
using kftest::vertex;

namespace {

constexpr int W = 160, H = 120;

// The packed colour the set-up makes of an ARGB vertex colour.
u16 packed(u32 argb) {
  auto channel = [&](int shift, f32 largest) {
    return static_cast<u32>(static_cast<f32>((argb >> shift) & 0xFF) * 0.003921569f * largest);
  };
  return static_cast<u16>((channel(16, 31) << 11) | (channel(8, 63) << 5) | channel(0, 31));
}

// Counts the writes of every span loop, pixel by pixel, per pass.
struct WriteCounter {
  static inline WriteCounter* active = nullptr;
  static inline ZXswrSpanLoop original[ZXswrKindCount] = {};
  const SoftwareScreen& screen;
  std::vector<int> opaque, seeThrough;

  explicit WriteCounter(const SoftwareScreen& s) : screen(s), opaque(W * H), seeThrough(W * H) {
    active = this;
    install(std::make_integer_sequence<int, ZXswrKindCount>{});
  }
  ~WriteCounter() {
    ZXswrSetupRasterTables();
    active = nullptr;
  }
  template <int... Kinds>
  void install(std::integer_sequence<int, Kinds...>) {
    ((original[Kinds] = ZXswrRoutineTables.spanLoop[Kinds],
      ZXswrRoutineTables.spanLoop[Kinds] = original[Kinds] ? counted<Kinds> : nullptr),
     ...);
  }
  template <int Kind>
  static void counted(u16* line, i32 column, const ZXswrSpanStart* start, i32 count) {
    int x, y;
    active->screen.locate(line + column, x, y);
    auto& counts = ZXswrKindIsOpaque(Kind) ? active->opaque : active->seeThrough;
    for (int i = 0; i < count; ++i) ++counts[static_cast<size_t>(y) * W + x + i];
    original[Kind](line, column, start, count);
  }
  int at(int x, int y) const { return opaque[static_cast<size_t>(y) * W + x]; }
};

struct FlatTriangle {
  RefPoint p[3];
  f32 rhw;
  u32 colour;
};

void drawTriangles(const std::vector<FlatTriangle>& triangles) {
  for (const FlatTriangle& t : triangles) {
    ZXrenderVertex v[3];
    for (int k = 0; k < 3; ++k) v[k] = vertex(t.p[k].x, t.p[k].y, t.rhw, t.colour);
    ZXswrDraw2D(ZXprimTriangleList, v, 3);
  }
}

// A rectangle drawn as one polygon (a fan of four).
void drawRect(f32 left, f32 top, f32 right, f32 bottom, f32 rhwLeft, f32 rhwRight, u32 colour) {
  ZXrenderVertex q[] = {vertex(left, top, rhwLeft, colour), vertex(right, top, rhwRight, colour),
                        vertex(right, bottom, rhwRight, colour), vertex(left, bottom, rhwLeft, colour)};
  ZXswrDraw2D(ZXprimTriangleFan, q, 4);
}

TEST(SoftwareSpanBuffer, OpaqueTrianglesShowTheNearestWhateverTheOrderAndEachPixelIsWrittenOnce) {
  SoftwareScreen screen(W, H);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> x(-10.0f, W + 10.0f), y(-10.0f, H + 10.0f);
  std::vector<FlatTriangle> triangles;
  for (u32 i = 0; i < 60; ++i) {
    u32 colour = 0xFF000000u | ((40 + i * 3) << 16) | ((255 - i * 4) << 8) | (i * 4);
    triangles.push_back({{{x(random), y(random)}, {x(random), y(random)}, {x(random), y(random)}},
                         0.05f + 0.015f * static_cast<f32>(i), colour});
  }
  // The reference: for every pixel the colour of the nearest covering triangle.
  std::vector<u16> want(W * H, 1);
  std::vector<f32> nearest(W * H, 0.0f);
  std::vector<char> unsure(W * H, 0);
  for (const FlatTriangle& t : triangles) {
    RefGrid g(W, H);
    std::vector<RefPoint> held;
    for (RefPoint p : t.p) held.push_back(kftest::refHeld(p, W, H));
    kftest::refCover(held, g);
    for (size_t k = 0; k < want.size(); ++k) {
      unsure[k] |= g.ambiguous[k];
      if (g.covered[k] && t.rhw > nearest[k]) {
        nearest[k] = t.rhw;
        want[k] = packed(t.colour);
      }
    }
  }

  for (int order = 0; order < 3; ++order) {
    std::shuffle(triangles.begin(), triangles.end(), random);
    screen.fill(1);
    WriteCounter counter(screen);
    ZXswrBeginFrame();
    drawTriangles(triangles);
    ZXswrEndFrame();
    int wrong = 0;
    for (int py = 0; py < H; ++py)
      for (int px = 0; px < W; ++px) {
        size_t k = static_cast<size_t>(py) * W + px;
        if (counter.at(px, py) > 1 && ++wrong <= 5) ADD_FAILURE() << "written twice: " << px << "," << py;
        if (unsure[k]) continue;
        bool covered = nearest[k] > 0.0f;
        if ((screen.at(px, py) != want[k] || counter.at(px, py) != (covered ? 1 : 0)) && ++wrong <= 5)
          ADD_FAILURE() << "order " << order << " pixel " << px << "," << py << ": " << screen.at(px, py)
                        << " instead of " << want[k] << ", written " << counter.at(px, py) << " times";
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(screen.guardsIntact());
  }
}

constexpr u32 kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

TEST(SoftwareSpanBuffer, OnEqualDepthTheSurfaceEnteredLaterAlongTheLineIsInFront) {
  SoftwareScreen screen(W, H);
  for (bool redFirst : {true, false}) {
    screen.fill(0);
    ZXswrBeginFrame();
    if (redFirst) drawRect(10, 10, 50, 40, 0.5f, 0.5f, kRed);
    drawRect(30, 20, 70, 50, 0.5f, 0.5f, kGreen);
    if (!redFirst) drawRect(10, 10, 50, 40, 0.5f, 0.5f, kRed);
    ZXswrEndFrame();
    // Along each line the green rectangle starts later: it is in front in the overlap.
    EXPECT_EQ(screen.at(29, 30), packed(kRed));
    EXPECT_EQ(screen.at(30, 30), packed(kGreen));
    EXPECT_EQ(screen.at(49, 30), packed(kGreen));
    EXPECT_EQ(screen.at(69, 30), packed(kGreen));
    EXPECT_EQ(screen.at(40, 15), packed(kRed));
  }
}

TEST(SoftwareSpanBuffer, IntersectingSurfacesAreOrderedWhereOneStartsNotWhereTheyCross) {
  SoftwareScreen screen(W, H);
  WriteCounter counter(screen);
  ZXswrBeginFrame();
  // Red spans the screen, its 1/z growing from 0.2 on the left to 0.8 on the
  // right: it crosses 0.5 at x = 80.
  drawRect(0, 0, W, H, 0.2f, 0.8f, kRed);
  // Green at constant 0.5 from x = 70: nearer than red where it starts, so it
  // covers its whole span, also right of the crossing.
  drawRect(70, 10, 150, 30, 0.5f, 0.5f, kGreen);
  // Blue at 0.5 from x = 100: red is nearer there, so blue is hidden.
  drawRect(100, 60, 150, 80, 0.5f, 0.5f, kBlue);
  ZXswrEndFrame();
  EXPECT_EQ(screen.at(69, 20), packed(kRed));
  EXPECT_EQ(screen.at(70, 20), packed(kGreen));
  EXPECT_EQ(screen.at(120, 20), packed(kGreen));
  EXPECT_EQ(screen.at(149, 20), packed(kGreen));
  EXPECT_EQ(screen.at(150, 20), packed(kRed));
  EXPECT_EQ(screen.at(120, 70), packed(kRed));
  for (int py = 0; py < H; ++py)
    for (int px = 0; px < W; ++px) ASSERT_EQ(counter.at(px, py), 1) << px << "," << py;
}

TEST(SoftwareSpanBuffer, SeeThroughSurfacesAreDrawnOverOpaqueOnesAndHiddenBehindThem) {
  SoftwareScreen screen(W, H);
  WriteCounter counter(screen);
  ZXswrBeginFrame();
  drawRect(20, 20, 100, 100, 0.5f, 0.5f, kGreen);
  // Two half-blended flat rectangles, one in front of the green one and one behind it.
  ZXswrRaster.smallKind = ZXswrRaster.largeKind = ZXswrKindFlatHalf;
  drawRect(60, 10, 140, 50, 0.8f, 0.8f, kRed);
  drawRect(60, 60, 140, 110, 0.2f, 0.2f, kRed);
  ZXswrEndFrame();
  const u16 green = packed(kGreen), red = packed(kRed), half = ZXswrColours.halfMaskShifted & 0xFFFF;
  const u16 redOverGreen = static_cast<u16>(((green >> 1) & half) + ((red >> 1) & half));
  const u16 redOverBlack = static_cast<u16>((red >> 1) & half);
  EXPECT_EQ(screen.at(70, 30), redOverGreen);  // in front: blended over green
  EXPECT_EQ(screen.at(120, 30), redOverBlack); // beside green, over the background
  EXPECT_EQ(screen.at(70, 80), green);         // behind green: hidden
  EXPECT_EQ(screen.at(120, 80), redOverBlack);
  // Green was written once in the opaque pass under the blend too.
  EXPECT_EQ(counter.at(70, 30), 1);
  EXPECT_EQ(counter.seeThrough[30 * W + 70], 1);
  EXPECT_EQ(counter.seeThrough[80 * W + 70], 0);
}

TEST(SoftwareSpanBuffer, AFullSpanPoolLosesTheLowerLinesOnceAndTheNextFrameIsWhole) {
  SoftwareScreen screen(W, H);
  // Strips two pixels wide over the whole height: far more spans than the pool holds.
  const int strips = W / 2;
  ASSERT_GT(static_cast<size_t>(strips * H), ZXswrPools.spans.size() + 2000);
  auto frame = [&] {
    screen.fill(0);
    ZXswrBeginFrame();
    for (int i = 0; i < strips; ++i) drawRect(2.0f * i, 0, 2.0f * i + 2, H, 0.5f, 0.5f, kGreen);
    ZXswrEndFrame();
  };
  frame();
  EXPECT_EQ(screen.at(0, 0), packed(kGreen));
  EXPECT_EQ(screen.at(W - 1, H - 1), 0);
  frame();
  for (int py = 0; py < H; ++py)
    for (int px = 0; px < W; ++px) ASSERT_EQ(screen.at(px, py), packed(kGreen)) << px << "," << py;
}

TEST(SoftwareSpanBuffer, FullSurfaceAndEdgePoolsDropPolygonsOnceAndGrow) {
  SoftwareScreen screen(W, H);
  // One small triangle around each of 2600 pixel centres: more surfaces and
  // edges than the pools hold at first.
  const int count = static_cast<int>(std::max(ZXswrPools.surfaces.size(), ZXswrPools.edges.size() / 3)) + 600;
  ASSERT_LT(count, W * H);
  auto frame = [&] {
    screen.fill(0);
    ZXswrBeginFrame();
    for (int i = 0; i < count; ++i) {
      f32 cx = static_cast<f32>(i % W), cy = static_cast<f32>(i / W);
      ZXrenderVertex t[] = {vertex(cx - 0.3f, cy - 0.3f, 0.5f, kBlue), vertex(cx + 0.6f, cy - 0.3f, 0.5f, kBlue),
                            vertex(cx - 0.3f, cy + 0.6f, 0.5f, kBlue)};
      ZXswrDraw2D(ZXprimTriangleList, t, 3);
    }
    ZXswrEndFrame();
  };
  auto drawn = [&] {
    int n = 0;
    for (int i = 0; i < count; ++i) n += screen.at(i % W, i / W) == packed(kBlue);
    return n;
  };
  frame();
  EXPECT_LT(drawn(), count);
  frame();
  EXPECT_EQ(drawn(), count);
}

TEST(SoftwareSpanBuffer, AfterAFlushTheNextCameraIsDrawnOverTheFirstWithoutDepth) {
  SoftwareScreen screen(W, H);
  ZXswrBeginFrame();
  drawRect(10, 10, 60, 60, 0.9f, 0.9f, kRed);
  ZXswrFlush();
  drawRect(40, 40, 90, 90, 0.1f, 0.1f, kBlue);
  ZXswrEndFrame();
  EXPECT_EQ(screen.at(20, 20), packed(kRed));
  EXPECT_EQ(screen.at(50, 50), packed(kBlue));
  EXPECT_EQ(screen.at(80, 80), packed(kBlue));
}

}  // namespace
