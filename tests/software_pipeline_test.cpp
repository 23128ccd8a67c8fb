// The software pipeline's frame and drawing slots without textures: how
// lists, strips and fans become polygons, the setters of software mode 0,
// the clear request, a failed lock, the overdraw view and draws outside a frame.

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/render/render_table.h"
#include "graphics/software/drawing_surface.h"
#include "graphics/software/polygon_pipeline.h"
#include "graphics/software/span_buffer.h"
#include "tests/support/software_screen.h"

using kftest::SoftwareScreen;
using kftest::vertex;

namespace {

constexpr int W = 100, H = 80;

// Surfaces a draw call makes (each untextured polygon is one).
u32 surfacesOf(void (*draw)()) {
  ZXswrBeginFrame();
  draw();
  u32 n = ZXswrPools.surfacesUsed;
  ZXswrEndFrame();
  return n;
}

ZXrenderVertex ring(int i, int n) {
  f32 a = 6.2831853f * static_cast<f32>(i) / static_cast<f32>(n);
  return vertex(50 + 30 * std::cos(a), 40 + 30 * std::sin(a));
}

TEST(SoftwarePipeline, ListsStripsAndFansBecomeTrianglesOrOnePolygon) {
  SoftwareScreen screen(W, H);
  static ZXrenderVertex v[20];
  for (int i = 0; i < 20; ++i) v[i] = ring(i, 20);
  static ZXrenderVertex strip[6];
  for (int i = 0; i < 6; ++i) strip[i] = vertex(10.0f + 10 * (i / 2), 10.0f + 30 * (i % 2));
  static const u16 indices[] = {0, 1, 2, 3, 4, 5, 6, 40};

  EXPECT_EQ(surfacesOf([] { ZXswrDraw2D(ZXprimTriangleList, v, 7); }), 2u);  // a count not a multiple of 3
  EXPECT_EQ(surfacesOf([] { ZXswrDraw2D(ZXprimTriangleStrip, strip, 6); }), 4u);
  EXPECT_EQ(surfacesOf([] { ZXswrDraw2D(ZXprimTriangleFan, v, 16); }), 1u);   // one polygon
  EXPECT_EQ(surfacesOf([] { ZXswrDraw2D(ZXprimTriangleFan, v, 17); }), 15u);  // triangles
  EXPECT_EQ(surfacesOf([] { ZXswrDraw2D(ZXprimTriangleFan, v, 2); }), 0u);
  EXPECT_EQ(surfacesOf([] { ZXswrDraw2D(ZXprimTriangleStrip, v, 2); }), 0u);
  EXPECT_EQ(surfacesOf([] { ZXswrDraw2D(3, v, 9); }), 0u);  // no triangle primitive
  EXPECT_EQ(surfacesOf([] { ZXswrDraw3D(ZXprimTriangleFan, v, 20, indices, 6); }), 4u);  // always triangles
  EXPECT_EQ(surfacesOf([] { ZXswrDraw3D(ZXprimTriangleStrip, v, 20, indices, 5); }), 3u);
  // An index beyond the vertices: that triangle is left out.
  EXPECT_EQ(surfacesOf([] { ZXswrDraw3D(ZXprimTriangleList, v, 20, indices + 2, 6); }), 1u);
  EXPECT_TRUE(screen.guardsIntact());
}

TEST(SoftwarePipeline, FogAndCombinationsAreSoftwareMode1Only) {
  SoftwareScreen screen(W, H);
  ASSERT_EQ(ZXswrSoftMode(), 0);
  ZXswrSetFogMode(2);
  ZXswrSelectCombo(ZXswrComboFog);
  EXPECT_EQ(ZXswrState.fog, 0);
  EXPECT_EQ(ZXswrState.combination, 0);
  EXPECT_FALSE(ZXswrIsComboValid(ZXswrComboFog));
  ZXswrSetSoftMode(ZXswrSoftModeShaded);
  EXPECT_TRUE(ZXswrIsComboValid(ZXswrComboFog));
  EXPECT_FALSE(ZXswrIsComboValid(1));
  ZXswrSetFogMode(2);
  ZXswrSelectCombo(ZXswrComboFog);
  EXPECT_EQ(ZXswrState.fog, 1);
  EXPECT_EQ(ZXswrState.combination, 1);
  ZXswrSetVertexAlpha(1);  // clears the combination
  EXPECT_EQ(ZXswrState.combination, 0);
  ZXswrSetSoftMode(0);
}

TEST(SoftwarePipeline, TheClearRequestFillsTheNextFrameBlackAndAFailedLockDrawsNothing) {
  SoftwareScreen screen(W, H);
  screen.fill(0x1234);
  ZXswrScreen.clearRequested = true;
  ZXswrBeginFrame();
  ZXswrEndFrame();
  EXPECT_EQ(screen.blackFills(), 1);
  EXPECT_EQ(screen.at(5, 5), 0);
  EXPECT_FALSE(ZXswrScreen.clearRequested);

  ZXrenderVertex t[] = {vertex(0, 0), vertex(W, 0), vertex(0, H)};
  screen.failLocks(true);
  ZXswrBeginFrame();
  ZXswrDraw2D(ZXprimTriangleList, t, 3);
  ZXswrEndFrame();
  EXPECT_EQ(screen.at(5, 5), 0);
  // Outside a frame nothing is drawn either.
  screen.failLocks(false);
  ZXswrDraw2D(ZXprimTriangleList, t, 3);
  EXPECT_EQ(ZXswrPools.surfacesUsed, 0u);
  ZXswrBeginFrame();
  ZXswrEndFrame();
  EXPECT_EQ(screen.at(5, 5), 0);
}

TEST(SoftwarePipeline, TheOverdrawViewDrawsEveryVertexWhite) {
  SoftwareScreen screen(W, H);
  ZXrenderCycleDebugView(ZXdebugViewOverdraw);
  ZXswrBeginFrame();
  ZXrenderVertex t[] = {vertex(0, 0, 0.5f, 0xFF0000FF), vertex(W, 0, 0.5f, 0xFF0000FF), vertex(0, H, 0.5f, 0xFF0000FF)};
  ZXswrDraw2D(ZXprimTriangleList, t, 3);
  ZXswrEndFrame();
  ZXrenderCycleDebugView(ZXdebugViewNormal);
  EXPECT_EQ(screen.at(5, 5), 0xFFFF);
}

}  // namespace
