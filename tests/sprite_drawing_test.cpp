// The drawing of sprites of the first kind through the recording driver:
// blended neighbouring pictures, picture frames, objects hidden by kind, the
// two marker callbacks, the statistics and a sprite without pictures.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/debug/hooks.h"
#include "engine/resources/archives.h"
#include "engine/resources/providers.h"
#include "engine/stats/counters.h"
#include "graphics/entries/load_hook.h"
#include "graphics/render/render_driver.h"
#include "graphics/sprites/sprite_draw.h"
#include "graphics/view_record.h"
#include "graphics/xform_context.h"
#include "platform/video/messages.h"
#include "tests/model_fixtures.h"
#include "tests/support/crash_box.h"
#include "tests/support/recording_driver.h"
#include "tests/support/resource_test_env.h"
#include "tests/support/white_light.h"

namespace {

// The sprite texts in SetUp spell these object ids out as 0x9001 and 0x9002, so a changed value
// here must be changed there too.
constexpr u32 kTwoFrames = 0x9001, kTriangle = 0x9002;
constexpr u32 kBlended = 0x7001, kPictureFrames = 0x7002, kKinds = 0x7003, kMarkers = 0x7004, kEmpty = 0x7005;

// One triangle a frame, at x = shift .. shift + 1; two-sided, so never culled.
bitpack::Object3D triangles(std::vector<f32> shifts) {
  // Each shift becomes one frame of the single level. Shifts {0, 4} put the same triangle at x 0
  // in frame 0 and at x 4 in frame 1, so a blend of the two shows its weight in x: half and half
  // gives 2.
  bitpack::Object3D o;
  bitpack::Material m;
  m.flags = ZXmatFlagTwoSided;
  o.materials = {m};
  bitpack::Level level{1e30f, {}};
  for (f32 shift : shifts) {
    bitpack::Frame f;
    f.positions = {{shift, 0, 0}, {shift + 1, 0, 0}, {shift, 1, 0}};
    f.uvSets = {{0, false, {}}};
    bitpack::Primitive p;
    for (u16 v : {0, 1, 2}) {
      bitpack::VertexEntry e;
      e.vertex = v;
      e.normal = v == 0 ? 0 : -1;
      p.entries.push_back(e);
    }
    f.groups = {{0, ZXgroupLists, {p}}};
    level.frames.push_back(f);
  }
  o.levels = {level};
  return o;
}

// A parse error is recorded with its message but does not stop the caller, which then gets
// whatever was parsed so far.
bitpack::Sprite sprite(std::string text) {
  bitpack::Sprite s;
  std::string error;
  EXPECT_TRUE(bitpack::parseSprite(text, s, error)) << error;
  return s;
}

struct MarkerCall {
  u32 id;
  f32 x;
  i32 opacity;  // -1 for the first callback
};
// Global because the callbacks are plain functions without a pointer to the test. SetUp empties
// it; draw() does not, so a second draw in one test would append.
std::vector<MarkerCall> g_markers;
// Element 3 of the matrix is its x translation. The opacity of the second callback is unsigned, so
// -1 cannot be mistaken for one.
void firstCallback(u32 id, ZXxformContext* ctx) { g_markers.push_back({id, ctx->m[3], -1}); }
void secondCallback(u32 id, ZXxformContext* ctx, u8 opacity) { g_markers.push_back({id, ctx->m[3], opacity}); }

// Each test draws one sprite of a small archive through a driver that records its calls, and reads
// the result back as screen x positions.
class SpriteDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    kftest::resetResources();
    ZXbitAddProvider(ZXspr3LoadHookPriority, ZXspr3LoadHook);
    bitpack::Archive a;
    // Pictures 0 and 1 of the blended sprites are drawn; picture 2 closes the time line. In the
    // marker sprite the first marker hangs on the part at tx=1 and adds tx=2, while the second has
    // no parent.
    a.entries = {
        kftest::objectEntry(kTwoFrames, triangles({0, 4})),
        kftest::objectEntry(kTriangle, triangles({0})),
        kftest::spriteEntry(kBlended, sprite("duration 3\nflags blend\nobject 0x9001\npicture 0\npart 0\n"
                                             "picture 1\npart 0\npicture 2\npart 0\n")),
        kftest::spriteEntry(kPictureFrames, sprite("duration 3\nflags blend pictureframes\nobject 0x9001\n"
                                                   "picture 0\npart 0\npicture 1\npart 0\npicture 2\n")),
        kftest::spriteEntry(kKinds, sprite("duration 1\nflags kinds\nobject 0x9002 kind=1\nobject 0x9002 kind=2\n"
                                           "picture 0\npart 0\npart 1 tx=2\n")),
        kftest::spriteEntry(kMarkers, sprite("duration 1\nobject 0x9002\npicture 0\npart 0 tx=1\n"
                                             "marker first 5 parent=1 tx=2\nmarker second 6 opacity=128 tx=-1\n"
                                             "marker checkpoint 7\n")),
        kftest::spriteEntry(kEmpty, sprite("duration 1\nobject 0x9002\n")),
    };
    dir.writeArchive("sprites.bit", a);
    ZXbitScan("*.bit");

    ZXrenderDriversFree();
    recording = &recordingDriver();
    window = PLwindowCreate("sprite test", PLdefWindowProc);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ZXrenderSetMode(window, recording->add("recording", "rec", {{640, 480, ZXdepth16, 0}}), 0, 0));
    // A view of 200 x 200 pixels around (100, 100), depths 1 to 100; the sprite at depth 10.
    std::memcpy(view.matrix, ZXidentity4, sizeof view.matrix);
    view.nearZ = 1, view.farZ = 100;
    // A point lands at 100 + 100 * x / z, so at depth 10 an x of 1 moves it from pixel 100 to 110.
    view.halfWidth = view.halfHeight = view.centreX = view.centreY = 100;
    // With these factors bias + scale / z runs from 0 at depth 1 to 1 at depth 100.
    view.depthScale = -100.0f / 99.0f, view.depthBias = 100.0f / 99.0f, view.aspect = 1;
    ZXviewPrepare(&view);
    ZXsetProjection(&view);
    ctx.setIdentity();
    // The context keeps a pointer, so the view is a member that lives as long as the context.
    ctx.view = &view;
    const f32 at[3] = {0, 0, 10};
    ZXmatTranslateBy(&ctx, at);
    kftest::lightFully();
    g_markers.clear();
  }
  void TearDown() override {
    // The renderer was set up on this window, so it is shut down before the window goes. This also
    // runs when an ASSERT in SetUp fails.
    ZXrenderShutdown();
    PLwindowDestroy(window);
    ZXbitReset();
    // The projection is global, so it gets fixed values again for the tests that follow.
    ZXprojection = {20.0f, 2000.0f};
  }
  // The first vertex's x of each triangle drawn.
  std::vector<f32> draw(u32 id, f32 time, u32 kindMask = 0) {
    // Without this the result would also hold the triangles of earlier draws in the same test.
    recording->calls.clear();
    ZXspr3Draw(id, time, &ctx, nullptr, 0, nullptr, firstCallback, secondCallback, kindMask, 1.0f);
    std::vector<f32> xs;
    for (const RecordedCall& c : recording->calls)
      if (c.name == "Draw3D")
        for (size_t v = 0; v < c.vertices.size(); v += 3) xs.push_back(c.vertices[v].x);
    return xs;
  }

  kftest::ArchiveFolder dir;
  RecordingDriver* recording = nullptr;
  PLwindow* window = nullptr;
  ZXviewRecord view{};
  ZXxformContext ctx;
};

// At depth 10 an object-space x of 1 is 10 pixels.
constexpr f32 px(f32 x) { return 100 + 10 * x; }

TEST_F(SpriteDrawing, NeighbouringPicturesBlendTheirFrames) {
  // An empty draw yields -1, which fails the comparison instead of reading past the end; the
  // expected positions here are 100 or more.
  const auto at = [](std::vector<f32> xs) { return xs.empty() ? -1.0f : xs[0]; };
  EXPECT_NEAR(at(draw(kBlended, 0.5f)), px(2), 1e-3f) << "frames 0 and 1 half and half";
  EXPECT_NEAR(at(draw(kBlended, 0.25f)), px(1), 1e-3f);
  EXPECT_NEAR(at(draw(kBlended, 1.5f)), px(0), 1e-3f) << "the last drawn picture alone: its part's frame byte";
  EXPECT_NEAR(at(draw(kPictureFrames, 1.5f)), px(4), 1e-3f) << "with picture frames: frame 1";
  EXPECT_NEAR(at(draw(kBlended, 3.5f)), px(2), 1e-3f) << "wrapped to 0.5";
}

TEST_F(SpriteDrawing, ObjectsOfAHiddenKindAreLeftOut) {
  EXPECT_EQ(draw(kKinds, 0).size(), 2u);
  // Bit n of the mask hides kind n, so 1 << 1 removes the object at x 0 and leaves the one moved
  // by tx=2.
  const std::vector<f32> kind1Hidden = draw(kKinds, 0, 1u << 1);
  ASSERT_EQ(kind1Hidden.size(), 1u);
  EXPECT_NEAR(kind1Hidden[0], px(2), 1e-3f) << "the object of kind 2 stays";
  EXPECT_TRUE(draw(kKinds, 0, 1u << 1 | 1u << 2).empty());
}

TEST_F(SpriteDrawing, MarkersGoToTheirCallbacksAndAreCounted) {
  // Counters form a linked list and are found by name.
  CStatCounter* sprites = nullptr;
  for (CStatCounter* c = CStatCounter::first(); c; c = c->next)
    if (std::string(c->name) == "Spr3") sprites = c;
  ASSERT_NE(sprites, nullptr);
  // The count may already be above 0 from earlier draws, so the test compares the difference.
  const f32 before = sprites->current;
  EXPECT_EQ(draw(kMarkers, 0).size(), 1u);
  EXPECT_EQ(sprites->current, before + 1);
  ASSERT_EQ(g_markers.size(), 2u) << "check points draw nothing and call nobody";
  EXPECT_EQ(g_markers[0].id, 5u);
  EXPECT_NEAR(g_markers[0].x, 3.0f, 1e-5f) << "posed after its parent";
  EXPECT_EQ(g_markers[0].opacity, -1);
  EXPECT_EQ(g_markers[1].id, 6u);
  EXPECT_NEAR(g_markers[1].x, -1.0f, 1e-5f);
  EXPECT_EQ(g_markers[1].opacity, 128);
}

TEST_F(SpriteDrawing, ASpriteWithoutPicturesIsAnInternalError) {
  // EXPECT_EXIT runs the draw in a child process and matches its stderr, so the error text has to
  // go there. The text begins with the sprite's id in eight hex digits.
  KFcrashBoxToStderr();
  EXPECT_EXIT(draw(kEmpty, 0), testing::ExitedWithCode(ZXcrashExitCode), "Internal error 001: 00007005/0/0");
}

}  // namespace
