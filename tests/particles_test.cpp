// Particle lists: screen-aligned quads, cut at the edge of the view with
// their texture kept in place, batched for the render table.

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "graphics/render/render_table.h"
#include "graphics/sprites/particles.h"
#include "graphics/sprites/sprite_draw.h"
#include "graphics/view_record.h"
#include "graphics/xform_context.h"
#include "tests/support/resource_test_env.h"

namespace {

std::vector<std::vector<ZXrenderVertex>> g_draws;
void recordDraw(i32 primitive, const ZXrenderVertex* v, i32 count) {
  EXPECT_EQ(primitive, ZXprimTriangleList);
  g_draws.emplace_back(v, v + count);
}

// A 640 x 480 view straight down +z, depths mapped by 1 / z.
struct ParticleScene : ::testing::Test {
  void SetUp() override {
    kftest::resetResources();
    ZXrenderUseNoDriver();
    ZXrenderTable.draw2D = recordDraw;
    g_draws.clear();
    view = {};
    for (int i = 0; i < 4; ++i) view.matrix[5 * i] = 1.0f;
    view.nearZ = 0.1f, view.farZ = 100.0f;
    view.halfWidth = 320, view.centreX = 320, view.halfHeight = 240, view.centreY = 240;
    view.depthScale = -0.1f, view.depthBias = 1.0f, view.aspect = 1.0f;
    ZXsetProjection(&view);
    ctx.setIdentity();
    ctx.view = &view;
    ctx.ensure(ZXmatDrawing);
  }
  void TearDown() override { ZXrenderUseNoDriver(); }
  ZXviewRecord view;
  ZXxformContext ctx;
};

// Records as a particle object's vector holds them: three script words each.
struct Stored {
  ZXparticleRecord record;
  u32 pad;
};
static_assert(sizeof(Stored) == 3 * sizeof(ZSword));

TEST_F(ParticleScene, QuadAtTheRightEdgeIsCutAndKeepsItsTexture) {
  std::vector<Stored> records = {
      {{{0.9f, 0, 1}, 0, 0}, 0},    // reaches past the right edge
      {{{0, 0, 0.05f}, 0, 0}, 0},   // nearer than the near plane
      {{{5, 0, 1}, 0, 0}, 0},       // wholly outside
  };
  ZXdrawParticles(0x4444, 0.2f, 0xFF808080u, 0, &ctx, 3, records.data(), 3);
  ASSERT_EQ(g_draws.size(), 1u);
  ASSERT_EQ(g_draws[0].size(), 6u);
  const ZXrenderVertex& topLeft = g_draws[0][0];
  const ZXrenderVertex& bottomRight = g_draws[0][4];
  EXPECT_NEAR(topLeft.x, 0.7f * 320 + 320, 1e-3f);
  EXPECT_EQ(topLeft.u, 0.0f);
  EXPECT_EQ(bottomRight.x, 640.0f);               // cut at the edge
  EXPECT_NEAR(bottomRight.u, 0.75f, 1e-5f);       // (1 - 0.7) / 0.4 of the texture remains
  EXPECT_NEAR(topLeft.y, -0.2f * 240 + 240, 1e-3f);
  EXPECT_EQ(topLeft.v, 0.0f);
  EXPECT_EQ(bottomRight.v, 1.0f);
  EXPECT_EQ(topLeft.diffuse, 0xFF808080u);
  EXPECT_NEAR(topLeft.z, 0.9f, 1e-6f);
  EXPECT_EQ(topLeft.rhw, 1.0f);
}

TEST_F(ParticleScene, SizeAndColourFromTheRecordsInBatchesOf75) {
  std::vector<Stored> records(80);
  for (Stored& s : records) s = {{{0, 0, 2}, 0xFF00FF00u, std::bit_cast<u32>(0.5f)}, 0};
  ZXdrawParticles(0x4444, -1.0f, ZXparticleColourFromRecord, 0, &ctx, 80, records.data(), 3);
  ASSERT_EQ(g_draws.size(), 2u);
  EXPECT_EQ(g_draws[0].size(), 6u * 75);
  EXPECT_EQ(g_draws[1].size(), 6u * 5);
  EXPECT_EQ(g_draws[1][0].diffuse, 0xFF00FF00u);
  EXPECT_NEAR(g_draws[1][4].x - g_draws[1][0].x, 2 * 0.25f * 320, 1e-3f);  // half-size 0.5 at z = 2
}

}  // namespace
