// The Direct3D 7 back end's render-state shadow and frame, through a
// recording in front of the real OpenGL device.

#include <gtest/gtest.h>

#include <map>

#include "graphics/render/render_table.h"
#include "tests/support/dx7_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using kftest::Dx7Test;
using kftest::vertex;

// The same triangle serves each draw in these tests, so two draws differ only in the render state
// set between them.
const ZXrenderVertex kTriangle[3] = {vertex(10, 10, 0.5f, 0xFFFF0000), vertex(60, 10, 0.5f, 0xFFFF0000),
                                     vertex(10, 60, 0.5f, 0xFFFF0000)};

void drawTriangle() { ZXrenderDraw2D(ZXprimTriangleList, kTriangle, 3); }

}  // namespace

// Works in rounds: empty the recording, set states, draw, then look at what was sent. The draw is
// needed because the recorded states are checked only after the back end has had something to
// apply them for.
TEST_F(Dx7Test, StatesAreSentOnlyWhenTheyChange) {
  ZXrenderBeginFrame();
  auto& rec = record();
  drawTriangle();
  const size_t first = rec.calls.size();
  EXPECT_GT(rec.renderStates(PLrsCullMode), 0) << "the first apply of a frame sends everything once";
  rec.calls.clear();
  ZXrenderSetCull(0);  // what it is already
  ZXrenderSetGouraud(1);
  drawTriangle();
  EXPECT_TRUE(rec.of("rs").empty()) << "the same values again send nothing";
  // The two triangles drawn so far share one state, so they wait together in a batch and no draw
  // call has gone out since the recording was emptied.
  EXPECT_EQ(rec.of("drawIndexed").size(), 0u) << "one batch so far";
  EXPECT_GT(first, 0u);

  // Blending on, then off again.
  ZXrenderSetTransMode(0);
  ZXrenderSetBlend(ZXblendSrcAlpha, ZXblendInvSrcAlpha);
  drawTriangle();
  ZXrenderSetBlend(ZXblendOne, ZXblendZero);
  drawTriangle();
  const auto blend = rec.of("rs");
  std::vector<u32> enables;
  for (const auto& c : blend)
    if (c.a == PLrsAlphaBlendEnable) enables.push_back(c.b);
  // The exact list also shows that nothing was sent twice: source alpha blending turns the enable
  // on, One with Zero turns it off.
  EXPECT_EQ(enables, (std::vector<u32>{1, 0}));
  // The first change flushes the two opaque triangles and the second the blended one; the last
  // triangle is still waiting, so the count is 2 and not 3.
  EXPECT_EQ(rec.of("drawIndexed").size(), 2u) << "each state change flushed the batch before it";
  rec.calls.clear();
  ZXrenderSetBlend(ZXblendOne, ZXblendZero);
  drawTriangle();
  EXPECT_TRUE(rec.of("rs").empty()) << "the same blend again sends nothing";

  // z always without writes switches the test off; less-or-equal on again.
  ZXrenderSetZFunc(ZXcmpAlways);
  ZXrenderSetZWrite(0);
  drawTriangle();
  EXPECT_EQ(rec.lastRenderState(PLrsZEnable), 0);
  rec.calls.clear();
  ZXrenderSetZFunc(ZXcmpLessEqual);
  ZXrenderSetZWrite(1);
  drawTriangle();
  EXPECT_EQ(rec.lastRenderState(PLrsZEnable), 1);
  EXPECT_EQ(rec.lastRenderState(PLrsZFunc), ZXcmpLessEqual);

  ZXrenderSetFogMode(1);
  // Read from the wanted state directly, so no draw is needed: mode 1 leaves fog off, mode 2 turns
  // it on.
  EXPECT_EQ(ZXdx7.wanted.fog, 0);
  ZXrenderSetFogMode(2);
  EXPECT_EQ(ZXdx7.wanted.fog, 1);
  ZXrenderEndFrame();
}

TEST_F(Dx7Test, AdditiveGeometryFogsTowardsBlack) {
  ZXrenderBeginFrame();
  auto& rec = record();
  ZXrenderSetTransMode(0);
  ZXrenderSetFogColor(128, 128, 128);
  // One with One adds the drawn colour to the frame, so fog towards grey would brighten what is
  // behind; black adds nothing.
  ZXrenderSetBlend(ZXblendOne, ZXblendOne);
  drawTriangle();
  EXPECT_EQ(rec.lastRenderState(PLrsFogColor), 0xFF000000u);
  rec.calls.clear();
  ZXrenderSetBlend(ZXblendSrcAlpha, ZXblendInvSrcAlpha);
  drawTriangle();
  EXPECT_EQ(rec.lastRenderState(PLrsFogColor), 0xFF808080u) << "the grey again";
  ZXrenderEndFrame();
}

TEST_F(Dx7Test, TheAlphaTestIsNotLeftOnIntoTheNextFrame) {
  ZXrenderBeginFrame();
  ZXrenderSetAlphaTest(ZXcmpGreater, 128);
  drawTriangle();
  ZXrenderEndFrame();
  // The recording is taken up after the first frame has ended, so the 0 found below was sent by
  // the second frame, which sets no alpha test itself.
  auto& rec = record();
  ZXrenderBeginFrame();
  drawTriangle();
  ZXrenderEndFrame();
  EXPECT_EQ(rec.lastRenderState(PLrsAlphaTestEnable), 0);
  rec.calls.clear();
  ZXrenderBeginFrame();
  ZXrenderSetAlphaTest(ZXcmpGreater, 100);
  drawTriangle();
  EXPECT_EQ(rec.lastRenderState(PLrsAlphaTestEnable), 1);
  // The reference goes out scaled by 256: 100 becomes 25600.
  EXPECT_EQ(rec.lastRenderState(PLrsAlphaRef), 100 * 256);
  ZXrenderEndFrame();
}

TEST_F(Dx7Test, DebugViewsLeaveTexturesBlendAndZAlone) {
  ZXrenderCycleDebugView(ZXdebugViewWireframe);
  ZXrenderBeginFrame();
  // A copy, not a reference: the setters write into ZXdx7.wanted, and a reference would compare it
  // with itself.
  const ZXdx7RenderState before = ZXdx7.wanted;
  ZXrenderSetTexture(0x1234, 0);
  ZXrenderSetBlend(ZXblendSrcAlpha, ZXblendInvSrcAlpha);
  ZXrenderSetZFunc(ZXcmpAlways);
  EXPECT_EQ(ZXdx7.wanted.textureId[0], before.textureId[0]);
  EXPECT_EQ(ZXdx7.wanted.srcBlend, before.srcBlend);
  EXPECT_EQ(ZXdx7.wanted.zFunc, before.zFunc);
  ZXrenderEndFrame();
  ZXrenderCycleDebugView(ZXdebugViewNormal);
}

TEST_F(Dx7Test, FilterLevelsAndCombinations) {
  auto& rec = record();
  ZXrenderSetFilter(2);
  ZXrenderBeginFrame();
  // Keyed by stage and state, so a later send overwrites an earlier one and the map ends with what
  // the device was left with.
  std::map<std::pair<u32, u32>, u32> last;
  for (const auto& c : rec.of("tss")) last[{c.a, c.b}] = c.c;
  EXPECT_EQ((last[{0, PLtssMinFilter}]), PLfilterLinearSample);
  EXPECT_EQ((last[{1, PLtssMagFilter}]), PLfilterLinearSample);
  EXPECT_EQ((last[{0, PLtssMipFilter}]), PLmipPoint);
  EXPECT_EQ((last[{1, PLtssMipFilter}]), PLmipPoint);
  ZXrenderEndFrame();

  rec.calls.clear();
  EXPECT_TRUE(ZXrenderIsComboValid(1));
  EXPECT_TRUE(ZXrenderIsComboValid(1));
  EXPECT_EQ(rec.of("validate").size(), 1u) << "validated once";
  {
    // Combination 2 is asked for here because 1 already has a kept verdict. The option holds only
    // inside this scope, so the refusal after it must come from the stored answer.
    kftest::ScopedEnv env("ZXOPTIONS", "nomultitex");
    EXPECT_FALSE(ZXrenderIsComboValid(2));
  }
  EXPECT_FALSE(ZXrenderIsComboValid(2)) << "the verdict is kept";
}
