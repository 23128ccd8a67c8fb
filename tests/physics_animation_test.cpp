// The physics step's animation: the frame within its span, held or wrapped,
// animationFinished, the window of events that each step plays, and the
// sounds those events start through the real sound output. The events come
// from sprite entries written by our archive writer, read by the real sprite
// query.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/physics/animation_advance.h"
#include "engine/physics/physics_step.h"
#include "graphics/sprites/spr3_queries.h"
#include "tests/model_fixtures.h"
#include "tests/support/physics_scene.h"
#include "tests/support/resource_test_env.h"
#include "tests/support/sound_fixture.h"

namespace {

constexpr u32 kModel = 0x1000;  // the model of physicsMover

using Timeline = std::vector<animationEvent>;

struct Window {
  f32 from, to;
};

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
    {"moves on within its span", 0.0f, 1.0f, 0.25f, false, 0.0625f, 0.3125f, false, {0.25f, 0.3125f}},
    {"wraps once past its end", 0.0f, 1.0f, 0.9f, false, 0.3f, 0.9f + 0.3f - 1.0f, true, {0.0f, 0.9f + 0.3f - 1.0f}},
    {"held at its end", 0.0f, 1.0f, 0.9f, true, 0.3f, 1.0f, true, {0.9f, 1.0f}},
    {"held: its whole span again", 0.0f, 1.0f, 1.0f, true, 0.0625f, 1.0f, true, {0.0f, 1.0f}},
    {"no length: at its first frame", 0.5f, 0.5f, 0.7f, false, 0.0625f, 0.5f, true, {0.5f, 0.5f}},
    {"before its span: from its first frame", 2.0f, 3.0f, 0.5f, false, 0.0625f, 2.0625f, false, {2.0f, 2.0625f}},
    {"time standing still: from its first frame", 0.0f, 1.0f, 0.5f, false, 0.0f, 0.5f, false, {0.0f, 0.5f}},
};

// The real sound output over the loopback device, with a scene for the step
// and an archive of the models' time lines.
class PhysicsAnimation : public KFsoundTest {
 protected:
  void SetUp() override {
    KFsoundTest::SetUp();
    kftest::resetResources();
    physicsSceneBegin();
  }
  void TearDown() override {
    physicsSceneEnd();
    ZXbitReset();
    KFsoundTest::TearDown();
  }
  // A sample of n 8-bit samples at level 40 under id.
  static void sample(u32 id, u32 n) { KFsoundEntries()[id] = KFsoundEntry(KFsoundRate, 0, n, std::vector<u8>(n, 40)); }
  // Sprites whose time lines hold the events given, by model id.
  void timelines(const std::vector<std::pair<u32, Timeline>>& sprites) {
    bitpack::Archive a;
    for (const auto& [id, events] : sprites) {
      bitpack::Sprite s;
      s.duration = 1;
      s.pictures.push_back({0.0f, {}});
      for (const animationEvent& e : events) s.events.push_back({e.time, e.soundId, e.volume, e.flags});
      a.entries.push_back(kftest::spriteEntry(id, s));
    }
    dir.writeArchive("timelines.bit", a);
    ZXbitScan("*.bit");
  }
  kftest::ArchiveFolder dir;
};

}  // namespace

// One advance of an object's animation, as the physics step makes it. The
// window of events it plays shows in four events around it, each with a
// sound of its own: just before its start, at its start, just before its
// end and at its end; those inside the window play.
TEST_F(PhysicsAnimation, FrameFinishedFlagAndEventWindow) {
  auto soundOf = [](size_t i, u32 probe) { return 10 * static_cast<u32>(i + 1) + probe; };
  std::vector<std::pair<u32, Timeline>> sprites;
  for (size_t i = 0; i < std::size(kAdvances); ++i) {
    const Window& w = kAdvances[i].window;
    Timeline probes = {{std::nextafter(w.from, -1.0f), soundOf(i, 1), 0, 0},
                       {w.from, soundOf(i, 2), 0, 0},
                       {std::nextafter(w.to, -1.0f), soundOf(i, 3), 0, 0},
                       {w.to, soundOf(i, 4), 0, 0}};
    std::stable_sort(probes.begin(), probes.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    sprites.push_back({kModel + static_cast<u32>(i), probes});
    for (u32 k = 1; k <= 4; ++k) sample(soundOf(i, k), 20000);
  }
  timelines(sprites);
  for (size_t i = 0; i < std::size(kAdvances); ++i) {
    const Advance& a = kAdvances[i];
    SCOPED_TRACE(a.what);
    mover* obj = physicsMover(1.0f, 1.0f, 0.4f);
    obj->model = kModel + static_cast<u32>(i);
    obj->firstFrame = a.first;
    obj->lastFrame = a.last;
    obj->frame = a.frame;
    obj->flags = (a.hold ? holdAtEnd : 0) | (a.finished ? 0 : animationFinished);  // finished is set anew
    ZXadvanceAnimation(obj, a.elapsed);
    EXPECT_EQ(obj->frame, a.frameAfter);
    EXPECT_EQ((obj->flags & animationFinished) != 0, a.finished);
    const bool open = a.window.from < a.window.to;
    EXPECT_FALSE(ZXsoundIsPlaying(soundOf(i, 1))) << "before the window";
    EXPECT_EQ(ZXsoundIsPlaying(soundOf(i, 2)), open) << "at its start";
    EXPECT_EQ(ZXsoundIsPlaying(soundOf(i, 3)), open) << "just before its end";
    EXPECT_FALSE(ZXsoundIsPlaying(soundOf(i, 4))) << "at its end";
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
  sample(1, 20000);
  sample(2, 20000);
  timelines({{kModel, {{0.0f, 1, 0, 0}}}, {kModel + 1, {{0.0f, 2, 0, 0}}}});
  physicsArena({".....", ".....", "....."});
  mover* resting = physicsMover(1.5f, 1.5f, 0.4f);
  mover* moving = physicsMover(3.5f, 1.5f, 0.4f, 1.0f, 0.0f);
  mover* noModel = physicsMover(2.5f, 0.5f, 0.4f);
  for (mover* m : {resting, moving, noModel}) m->lastFrame = 1.0f;
  moving->model = kModel + 1;
  noModel->model = 0;
  ZXphysicsStep(0, 0.0625f);
  EXPECT_EQ(resting->frame, 0.0625f);
  EXPECT_EQ(moving->frame, 0.0625f);
  EXPECT_EQ(noModel->frame, 0.0f);
  // Both models were asked for their events.
  EXPECT_TRUE(ZXsoundIsPlaying(1));
  EXPECT_TRUE(ZXsoundIsPlaying(2));
  EXPECT_EQ(ZXsoundVoiceCount(), 2u);
}

TEST_F(PhysicsAnimation, TheEventsPassedStartTheirSounds) {
  for (u32 id = 1; id <= 5; ++id) sample(id, 5000);
  timelines({{kModel,
              {
                  {0.0f, 1, -100.75f, 0},                  // plays at -100 (truncated towards 0)
                  {0.0f, 2, 0.0f, animationEventNoSound},  // plays nothing
                  {0.015625f, 3, 1e30f, 0},                // out of range: the conversion's INT32_MIN, silent
                  {0.03125f, 1, 0.0f, 0},                  // already playing
                  {0.046875f, 4, 0.0f, 0},                 // the fifth of the step: not asked for
                  {0.0625f, 5, 0.0f, 0},                   // at the step's end: the next step's
              }}});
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

TEST_F(PhysicsAnimation, AHeldAnimationStartsItsSoundAgainOnceItHasStopped) {
  sample(7, 100);
  timelines({{kModel, {{0.0f, 7, 0.0f, 0}}}});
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
