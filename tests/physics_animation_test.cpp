// The physics step's animation: the frame within its span, held or wrapped,
// animationFinished, and the window of events that each step plays. The
// sprite query is faked here: it logs the window it is asked for and answers
// events of a small timeline.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/physics/animation_advance.h"
#include "engine/physics/physics_step.h"
#include "graphics/sprites/spr3_queries.h"
#include "tests/support/physics_scene.h"

namespace {

struct Window {
  f32 from, to;
  i32 maximum;
};
std::vector<Window> g_windows;

// Sounds at every eighth of a second, with volumes that only a careful
// conversion survives; every other one plays no sound.
const animationEvent kTimeline[] = {
    {0.0f, 0x30000001, -100.5f, 0},
    {0.125f, 0x30000002, 0.0f, animationEventNoSound},
    {0.25f, 0x30000003, 1e30f, 0},
    {0.375f, 0x30000004, std::numeric_limits<f32>::quiet_NaN(), 0},
    {0.5f, 0x30000005, -10000.0f, 0},
    {0.625f, 0x30000006, -1.0f, 0},
};

}  // namespace

i32 ZXspr3GetAnimEvents(u32, f32 t0, f32 t1, animationEvent* events, i32 maximum) {
  g_windows.push_back({t0, t1, maximum});
  i32 n = 0;
  if (t0 >= t1) return 0;
  for (const animationEvent& e : kTimeline)
    if (e.time >= t0 && e.time < t1 && n < maximum) events[n++] = e;
  return n;
}

namespace {

struct Advance {
  const char* what;
  f32 first, last, frame;
  bool hold;
  f32 elapsed;
  f32 frameAfter;
  bool finished;
  Window window;
};

const Advance kAdvances[] = {
    {"moves on within its span", 0.0f, 1.0f, 0.25f, false, 0.0625f, 0.3125f, false, {0.25f, 0.3125f, 4}},
    {"wraps once past its end", 0.0f, 1.0f, 0.9f, false, 0.3f, 0.9f + 0.3f - 1.0f, true, {0.0f, 0.9f + 0.3f - 1.0f, 4}},
    {"held at its end", 0.0f, 1.0f, 0.9f, true, 0.3f, 1.0f, true, {0.9f, 1.0f, 4}},
    {"held: its whole span again", 0.0f, 1.0f, 1.0f, true, 0.0625f, 1.0f, true, {0.0f, 1.0f, 4}},
    {"no length: at its first frame", 0.5f, 0.5f, 0.7f, false, 0.0625f, 0.5f, true, {0.5f, 0.5f, 4}},
    {"before its span: from its first frame", 2.0f, 3.0f, 0.5f, false, 0.0625f, 2.0625f, false, {2.0f, 2.0625f, 4}},
    {"time standing still: from its first frame", 0.0f, 1.0f, 0.5f, false, 0.0f, 0.5f, false, {0.0f, 0.5f, 4}},
};

class PhysicsAnimation : public ::testing::Test {
 protected:
  void SetUp() override {
    physicsSceneBegin();
    g_windows.clear();
  }
  void TearDown() override { physicsSceneEnd(); }
};

}  // namespace

// One advance of an object's animation, as the physics step makes it.
TEST_F(PhysicsAnimation, FrameFinishedFlagAndEventWindow) {
  for (const Advance& a : kAdvances) {
    SCOPED_TRACE(a.what);
    g_windows.clear();
    mover* obj = physicsMover(1.0f, 1.0f, 0.4f);
    obj->firstFrame = a.first;
    obj->lastFrame = a.last;
    obj->frame = a.frame;
    obj->flags = (a.hold ? holdAtEnd : 0) | (a.finished ? 0 : animationFinished);  // finished is set anew
    ZXadvanceAnimation(obj, a.elapsed);
    EXPECT_EQ(obj->frame, a.frameAfter);
    EXPECT_EQ((obj->flags & animationFinished) != 0, a.finished);
    ASSERT_EQ(g_windows.size(), 1u);
    EXPECT_EQ(g_windows[0].from, a.window.from);
    EXPECT_EQ(g_windows[0].to, a.window.to);
    EXPECT_EQ(g_windows[0].maximum, a.window.maximum);
    ZS_obj_delete(obj);
  }
}

TEST_F(PhysicsAnimation, ASpanFarShorterThanTheStepIsLeftAfterNineWraps) {
  mover* obj = physicsMover(1.0f, 1.0f, 0.4f);
  obj->lastFrame = 0.001f;
  ZXphysicsStep(0, 0.1f);
  EXPECT_NEAR(obj->frame, 0.1f - 9 * 0.001f, 1e-6f) << "still past its end: the tenth pass stops";
  EXPECT_TRUE(obj->flags & animationFinished);
  ZXphysicsStep(0, 0.0f);
  EXPECT_EQ(obj->frame, 0.001f) << "taken back to its last frame at the next step";
}

TEST_F(PhysicsAnimation, EveryObjectWithAModelAnimatesMovingOrNot) {
  physicsArena({".....", ".....", "....."});
  mover* resting = physicsMover(1.5f, 1.5f, 0.4f);
  mover* moving = physicsMover(3.5f, 1.5f, 0.4f, 1.0f, 0.0f);
  mover* noModel = physicsMover(2.5f, 0.5f, 0.4f);
  for (mover* m : {resting, moving, noModel}) m->lastFrame = 1.0f;
  noModel->model = 0;
  ZXphysicsStep(0, 0.0625f);
  EXPECT_EQ(resting->frame, 0.0625f);
  EXPECT_EQ(moving->frame, 0.0625f);
  EXPECT_EQ(noModel->frame, 0.0f);
  EXPECT_EQ(g_windows.size(), 2u);
}
