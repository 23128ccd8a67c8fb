// The game camera in a test world, stepped by the object runtime in frames of
// 16 ms: the one choice between overview and follow, where a followed target
// leaves the camera, how the framing reacts to spread targets, the shake.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/script/classes/base.h"
#include "engine/script/classes/camera.h"
#include "engine/script/classes/initexit.h"
#include "game/arena/arena.h"
#include "game/arena/game_camera.h"
#include "game/world/world.h"
#include "tests/game_frames.h"

namespace {

// These tests build a small world by hand, add targets to a camera and let the object runtime step
// it, then compare its state, angles and position with worked-out values. SetUp creates the
// initexit object before the world, and each test makes its camera through makeCamera. Targets
// meant to count for the choice of state must be added before the first frame, since that frame
// makes it.
class GameCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    ZS_obj_delete_all();
    ZS_obj_create(initexit_class());
    w = static_cast<world*>(ZS_obj_create(world_class()));
  }
  void TearDown() override { ZS_obj_delete_all(); }

  // The game type is written before the camera is created, so its init and its first frame both
  // find the wanted mode.
  game_camera* makeCamera(i32 gameType) {
    w->gameType = gameType;
    game_camera* c = static_cast<game_camera*>(ZS_obj_create(game_camera_class()));
    game_camera_init(c);
    return c;
  }
  base* target(f32 x, f32 z) {
    base* b = static_cast<base*>(ZS_obj_create(base_class()));
    const f32 at[3] = {x, 0, z};
    base_init(b, 0, at, 0.4f);
    return b;
  }

  world* w = nullptr;
  kftest::GameFrames frames;
};

TEST_F(GameCamera, OneStillTargetSettlesAboveItAtTheFramedDistance) {
  game_camera* c = makeCamera(world_gameSingle);
  base* t = target(8.5f, 8.5f);
  game_camera_addTarget(c, t);
  // 20 s are 1250 frames of 16 ms, long enough for the eased position to come within the
  // tolerances below.
  frames.run(20.0f);
  EXPECT_EQ(c->stateId, game_camera_stateFollow);
  // The framed extent is the targets' extent plus 8 on each axis. One target gives 8 by 8, a
  // diagonal of 11.31; less 8 that is a spread of 3.31, and 3.5 + 0.4 * 3.31 = 4.83.
  const f32 expected = 3.5f + 0.4f * (std::sqrt(128.0f) - 8.0f);
  EXPECT_NEAR(expected, 4.83f, 0.01f);
  EXPECT_FLOAT_EQ(c->angle[0], 65.0f);
  EXPECT_NEAR(c->viewOffset[2], -expected, 1e-4f);
  EXPECT_LT(c->position[1], 0.0f) << "above the floor: y points down";
  const f32 dx = c->position[0] - 8.5f, dy = c->position[1], dz = c->position[2] - 8.5f;
  // The camera is tilted, so no single axis shows the distance; the length of the whole offset
  // from the target must match it.
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), expected, 0.01f);
  EXPECT_NEAR(c->angle[1], 0.0f, 1e-3f) << "a target straight ahead needs no turn";
}

TEST_F(GameCamera, TargetsFarApartRaiseTheTiltAndTheDistance) {
  game_camera* c = makeCamera(world_gameSingle);
  game_camera_addTarget(c, target(0.5f, 5.5f));
  game_camera_addTarget(c, target(20.5f, 5.5f));
  frames.step();  // the choice
  frames.step();
  // The targets are 20 apart in x and 0 in z, so the extent is 28 by 8 and the spread 29.12 - 8 =
  // 21.12. The distance follows as 3.5 + 0.4 * 21.12 = 11.95, negative as a view offset.
  EXPECT_NEAR(c->spread, std::sqrt(28.0f * 28.0f + 8.0f * 8.0f) - 8.0f, 1e-4f);
  EXPECT_NEAR(c->wantedDistance, -11.95f, 0.01f);
  frames.run(10.0f);
  EXPECT_FLOAT_EQ(c->angle[0], 85.0f);
  EXPECT_NEAR(c->viewOffset[2], -11.95f, 0.01f);
}

TEST_F(GameCamera, TheStepsShrinkWithTheRemainingWay) {
  game_camera* c = makeCamera(world_gameSingle);
  game_camera_addTarget(c, target(10.5f, 10.5f));
  frames.step();
  frames.step();
  f32 before = c->position[0];
  // A huge start value lets the first comparison pass; from then on each step is held against the
  // one before it.
  f32 lastStep = 1e9f;
  for (int i = 0; i < 200; ++i) {
    frames.step();
    const f32 step = std::fabs(c->position[0] - before);
    EXPECT_LE(step, lastStep + 1e-6f);
    EXPECT_LE(c->position[0], 10.5f) << "never beyond the target";
    before = c->position[0];
    lastStep = step;
  }
}

TEST_F(GameCamera, LocalMultiplayerShowsTheFixedOverview) {
  for (int targets : {1, 2, 4}) {
    // The choice is made once per camera, so each count needs a new one. Deleting all objects also
    // takes the fixture's world, which is why w is set again.
    ZS_obj_delete_all();
    ZS_obj_create(initexit_class());
    w = static_cast<world*>(ZS_obj_create(world_class()));
    game_camera* c = makeCamera(world_gameLocal);
    for (int i = 0; i < targets; ++i) game_camera_addTarget(c, target(2.5f + 4 * i, 14.5f));
    frames.run(1.0f);
    EXPECT_EQ(c->stateId, game_camera_stateOverview);
    EXPECT_FLOAT_EQ(c->angle[0], 77.0f);
    EXPECT_FLOAT_EQ(c->angle[1], 0.0f);
    EXPECT_FLOAT_EQ(c->position[0], 8.0f);
    EXPECT_FLOAT_EQ(c->position[1], -13.0f);
    EXPECT_FLOAT_EQ(c->position[2], 4.7f);
  }
}

// Where the corners of a size x size field, at the floor and at the walls'
// tops, come on the screen: the largest distance from the middle, across and
// up, as fractions of the half width and half height.
struct ScreenSpan {
  f32 across = 0, up = 0;
};
ScreenSpan fieldSpan(game_camera* c, i32 size) {
  ScreenSpan span;
  const f32 n = static_cast<f32>(size);
  for (f32 x : {0.0f, n})
    for (f32 z : {0.0f, n})
      for (f32 y : {0.0f, -1.0f}) {
        f32 p[3] = {x, y, z};
        // The point is rotated in place, so each corner starts from a fresh p. Dividing by p[2]
        // afterwards projects it, and the absolute value folds both sides of the screen into one
        // distance.
        camera_rotatePoint(c, p);
        span.across = std::max(span.across, std::fabs(p[0] / p[2]) * 1.333333f / c->halfWidth);
        span.up = std::max(span.up, std::fabs(p[1] / p[2]) / c->halfHeight);
      }
  return span;
}

// The overview keeps its view for 17 and 19 arenas; a 21 arena, centred, comes
// no further out on the screen than a 19 one in that view, which shows it
// whole between the rows of portraits.
TEST_F(GameCamera, TheOverviewFramesEveryArenaSize) {
  ScreenSpan whole;
  // The order matters: 17 and 19 fill the reference span that 21 is compared with. With 21 first,
  // the reference would still be 0.
  for (i32 size : {17, 19, 21}) {
    SCOPED_TRACE(size);
    arena* a = kftest::worldWithArena(size);
    // worldWithArena deletes the fixture's world and makes its own, so w must be fetched again
    // before makeCamera writes the game type to it.
    w = world_get();
    game_camera* c = makeCamera(world_gameLocal);
    frames.run(0.1f);
    ASSERT_EQ(c->stateId, game_camera_stateOverview);
    EXPECT_FLOAT_EQ(c->angle[0], 77.0f);
    EXPECT_FLOAT_EQ(c->angle[1], 0.0f);
    const ScreenSpan span = fieldSpan(c, a->width);
    if (size < 21) {
      EXPECT_FLOAT_EQ(c->position[0], 8.0f);
      EXPECT_FLOAT_EQ(c->position[1], -13.0f);
      EXPECT_FLOAT_EQ(c->position[2], 4.7f);
      whole.across = std::max(whole.across, span.across);
      whole.up = std::max(whole.up, span.up);
      continue;
    }
    // Half of 21 is 10.5, while the smaller arenas share the fixed x of 8.
    EXPECT_FLOAT_EQ(c->position[0], 10.5f) << "centred";
    EXPECT_LE(span.across, whole.across);
    EXPECT_LE(span.up, whole.up);
  }
}

TEST_F(GameCamera, NetworkGamesChooseByTheTargetsOfTheFirstFrameOnly) {
  struct Case {
    i32 targetsAtStart;
    u32 state;
  };
  // Only exactly one target at the start leads to follow; none and two both give the overview.
  for (const Case& k : {Case{1, game_camera_stateFollow}, Case{2, game_camera_stateOverview},
                        Case{0, game_camera_stateOverview}}) {
    ZS_obj_delete_all();
    ZS_obj_create(initexit_class());
    w = static_cast<world*>(ZS_obj_create(world_class()));
    game_camera* c = makeCamera(world_gameLan);
    for (int i = 0; i < k.targetsAtStart; ++i) game_camera_addTarget(c, target(3.5f + i, 3.5f));
    frames.step();
    // This brings the first case to two targets and the last to one, counts that would have chosen
    // the other state on the first frame.
    game_camera_addTarget(c, target(9.5f, 9.5f));  // later targets change nothing
    frames.run(0.5f);
    EXPECT_EQ(c->stateId, k.state) << k.targetsAtStart << " targets";
  }
}

TEST_F(GameCamera, ADeletedTargetIsSkipped) {
  game_camera* c = makeCamera(world_gameSingle);
  base* gone = target(20.5f, 20.5f);
  game_camera_addTarget(c, gone);
  game_camera_addTarget(c, target(4.5f, 4.5f));
  // The camera is not told of the deletion and still has the target in its list. Were it counted,
  // the middle between the two would be at 12.5, not 4.5.
  ZS_obj_delete(gone);
  frames.run(20.0f);
  EXPECT_NEAR(c->position[0], 4.5f, 0.01f);
}

TEST_F(GameCamera, AnImpulseShakesTheDistanceAndSettles) {
  game_camera* c = makeCamera(world_gameSingle);
  game_camera_impulse(c, 12.0f);
  EXPECT_FLOAT_EQ(c->shake, 0.0f) << "too far away";
  // The distance is recorded even when the impulse is too far away to shake anything.
  EXPECT_FLOAT_EQ(c->lastImpulse, 12.0f);
  game_camera_impulse(c, 4.0f);
  EXPECT_FLOAT_EQ(c->shake, 0.6f);
  game_camera_impulse(c, 8.0f);
  EXPECT_FLOAT_EQ(c->shake, 0.6f) << "a weaker impulse keeps the stronger shake";
  // No frames run in this test, so the frame time is set by hand. One call of 0.1 s takes the
  // shake from 0.6 to 0.5.
  ZS_frame_dt = 0.1f;
  game_camera_settleShake(c);
  EXPECT_FLOAT_EQ(c->baseDistance, 3.6f);
  EXPECT_FLOAT_EQ(c->shake, 0.5f);
  // About five calls use up the remaining 0.5; the others check that the shake stops at 0 and the
  // base distance rests at 3.5.
  for (int i = 0; i < 20; ++i) game_camera_settleShake(c);
  EXPECT_FLOAT_EQ(c->shake, 0.0f);
  EXPECT_FLOAT_EQ(c->baseDistance, 3.5f);
}

}  // namespace
