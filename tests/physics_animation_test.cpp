// The physics step's animation: the frame within its span, held or wrapped,
// animationFinished, the window of events that each step plays, and the
// sounds those events start through the real sound output. The sprite query
// is faked here: it logs the window it is asked for and answers the events of
// the timeline the test sets.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/animation_advance.h"
#include "engine/physics/physics_step.h"
#include "graphics/sprites/spr3_queries.h"
#include "tests/support/physics_scene.h"
#include "tests/support/sound_fixture.h"

namespace {

struct Window {
  f32 from, to;
  i32 maximum;
};
std::vector<Window> g_windows;

std::vector<animationEvent> g_timeline;

}  // namespace

i32 ZXspr3GetAnimEvents(u32, f32 t0, f32 t1, animationEvent* events, i32 maximum) {
  g_windows.push_back({t0, t1, maximum});
  i32 n = 0;
  if (t0 >= t1) return 0;
  for (const animationEvent& e : g_timeline)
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
    g_timeline.clear();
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

namespace {

// The real sound output over the loopback device, with a scene for the step.
class PhysicsAnimationSounds : public KFsoundTest {
 protected:
  void SetUp() override {
    KFsoundTest::SetUp();
    physicsSceneBegin();
    g_timeline.clear();
  }
  void TearDown() override {
    physicsSceneEnd();
    KFsoundTest::TearDown();
  }
  // A sample of n 8-bit samples at level 40 under id.
  static void sample(u32 id, u32 n) { KFsoundEntries()[id] = KFsoundEntry(KFsoundRate, 0, n, std::vector<u8>(n, 40)); }
};

}  // namespace

TEST_F(PhysicsAnimationSounds, TheEventsPassedStartTheirSounds) {
  for (u32 id = 1; id <= 5; ++id) sample(id, 5000);
  g_timeline = {
      {0.0f, 1, -100.75f, 0},                  // plays at -100 (truncated towards 0)
      {0.0f, 2, 0.0f, animationEventNoSound},  // plays nothing
      {0.015625f, 3, 1e30f, 0},                // out of range: the conversion's INT32_MIN, silent
      {0.03125f, 1, 0.0f, 0},                  // already playing
      {0.046875f, 4, 0.0f, 0},                 // the fifth of the step: not asked for
      {0.0625f, 5, 0.0f, 0},                   // at the step's end: the next step's
  };
  mover* obj = physicsMover(1.0f, 1.0f, 0.4f);
  obj->lastFrame = 1.0f;
  ZXphysicsStep(0, 0.0625f);
  EXPECT_EQ(ZXsoundVoiceCount(), 1u);
  EXPECT_TRUE(ZXsoundIsPlaying(1));
  ZXsoundUpdate();
  EXPECT_NEAR(KFrender(10).left[5], 40 / 128.0f * std::exp2(-100.0f / 600.0f), 2e-5f);

  ZXphysicsStep(0, 0.0625f);  // [0.0625, 0.125)
  EXPECT_FALSE(ZXsoundIsPlaying(4));
  EXPECT_TRUE(ZXsoundIsPlaying(5));
  EXPECT_EQ(ZXsoundVoiceCount(), 2u);
}

TEST_F(PhysicsAnimationSounds, AHeldAnimationStartsItsSoundAgainOnceItHasStopped) {
  sample(7, 100);
  g_timeline = {{0.0f, 7, 0.0f, 0}};
  mover* obj = physicsMover(1.0f, 1.0f, 0.4f);
  obj->lastFrame = 0.0625f;
  obj->frame = 0.0625f;
  obj->flags = holdAtEnd;
  ZXphysicsStep(0, 0.0625f);  // held: the whole span again
  EXPECT_EQ(ZXsoundVoiceCount(), 1u);
  ZXsoundUpdate();
  ZXphysicsStep(0, 0.0625f);
  EXPECT_EQ(ZXsoundVoiceCount(), 1u) << "still playing: not started again";
  ZXsoundUpdate();
  KFrender(200);  // played out
  ZXsoundUpdate();
  EXPECT_EQ(ZXsoundVoiceCount(), 0u);
  ZXphysicsStep(0, 0.0625f);
  EXPECT_EQ(ZXsoundVoiceCount(), 1u);
}
