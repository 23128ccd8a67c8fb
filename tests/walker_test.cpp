// The walker: speed by difficulty, steering, lanes, paths and its death.
#include <gtest/gtest.h>

#include <vector>

#include "engine/debug/hooks.h"
#include "engine/script/objects.h"
#include "game/arena/arena.h"
#include "game/figures/path_search.h"
#include "game/figures/player_figure.h"
#include "game/figures/walker.h"
#include "game/world/settings.h"
#include "tests/support/crash_box.h"
#include "tests/support/game_world.h"
#include "tests/support/temp_folder.h"

namespace {

// Checks the walker on a small walled arena without the frame loop: the tests call its methods
// through their slots and read its fields afterwards. SetUp resets the global plan before the game
// world begins, then builds the arena whose scenery make hands to the walker. Free cells are x 1
// to 5 and z 1 to 4. A test that needs a time step, a position or a path sets it by hand.
class Walker : public ::testing::Test {
 protected:
  void SetUp() override {
    g_gameWorldPlan = GameWorldPlan{};
    gameWorldBegin();
    a = fixtureArena({"#######", "#.....#", "#.....#", "#.....#", "#.....#", "#######"});
  }
  void TearDown() override { gameWorldEnd(); }
  walker* make(i32 x, i32 y) {
    ZS_object* obj = ZS_obj_create(walker_class());
    return static_cast<walker*>(walker_init(static_cast<walker*>(obj), a->scenery, 0xA000F010, x, y));
  }
  i32 setDirection(walker* w, f32 dx, f32 dz) {
    return ZS_slotAs<i32(ZS_object*, f32, f32)>(w, walker_slotSetDirection)(w, dx, dz);
  }
  kftest::TempFolder folder;
  kftest::ScopedCurrentFolder current{folder.path()};
  arena* a = nullptr;
};

TEST_F(Walker, SpeedFollowsTheDifficulty) {
  const std::pair<i32, f32> cases[] = {{1, 0.6f}, {5, 1.0f}, {9, 1.4f}};
  for (auto [power, speed] : cases) {
    settings_get()->game_power = power;
    walker* w = make(2, 2);
    EXPECT_FLOAT_EQ(w->speed, speed) << power;
    EXPECT_EQ(w->position[0], 2.5f);
    EXPECT_EQ(w->position[2], 2.5f);
    EXPECT_EQ(w->radius, 0.4f);
    EXPECT_TRUE(w->flags & followGround);
  }
}

TEST_F(Walker, LowDetailModels) {
  settings_get()->polycount = 1;
  EXPECT_EQ(make(1, 1)->model, 0xA000F010u + 48u);
}

TEST_F(Walker, SetDirection) {
  struct Case {
    f32 dx, dz;
    i32 result;
    f32 vx, vz;
    f32 heading;  // unchanged (7) when the walker stops
  };
  // Up to 0.1 on both axes stops the walker, while 0.11 on one axis moves it. The heading is in
  // degrees from +z toward +x, and straight back must come out as -180, not 180.
  const Case cases[] = {
      {0.1f, -0.1f, 0, 0.0f, 0.0f, 7.0f},  {0.11f, 0.0f, 1, 0.11f, 0.0f, 90.0f},
      {0.0f, 1.0f, 1, 0.0f, 1.0f, 0.0f},   {-1.0f, 0.0f, 1, -1.0f, 0.0f, -90.0f},
      {0.0f, -1.0f, 1, 0.0f, -1.0f, -180.0f},
  };
  walker* w = make(2, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx * 100 + c.dz);
    // Start values unlike the expected ones show that both axes are overwritten, that the vertical
    // speed survives and that a stop keeps the old heading.
    w->velocity[0] = w->velocity[2] = 5.0f;
    w->velocity[1] = 3.0f;
    w->angle[1] = 7.0f;
    EXPECT_EQ(setDirection(w, c.dx, c.dz), c.result);
    EXPECT_FLOAT_EQ(w->velocity[0], c.vx);
    EXPECT_FLOAT_EQ(w->velocity[2], c.vz);
    EXPECT_EQ(w->velocity[1], 3.0f);
    EXPECT_EQ(w->angle[1], c.heading) << "exact";
  }
  // The arena's timers: doubled, halved, both: as it was.
  ZS_slotAs<void(ZS_object*)>(a, arena_slotStartFastMonsters)(a);
  // The timers take effect when a direction is set, so each change needs a new call: 1 * 2 = 2,
  // then 2 * 0.5 = 1, then 0.5 with the slow timer alone.
  setDirection(w, 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(w->velocity[0], 2.0f);
  a->slowMonsterTimer = 10.0f;
  setDirection(w, 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(w->velocity[0], 1.0f);
  a->fastMonsterTimer = 0.0f;
  setDirection(w, 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(w->velocity[0], 0.5f);
}

TEST_F(Walker, KeepToLaneReachesTheMiddleWithinAStepAndNeverPassesIt) {
  walker* w = make(3, 2);
  w->position[0] = 3.2f;
  w->velocity[2] = 1.0f;  // moving along z only
  // 0.015 s at 2 units per second is 0.03 a call, so ten calls cover the 0.3 from 3.2 to 3.5; the
  // eleventh removes any rounding left over.
  ZS_frame_dt = 0.015f;
  for (int i = 0; i < 10; ++i) ZS_slotAs<void(ZS_object*)>(w, walker_slotKeepToLane)(w);
  EXPECT_NEAR(w->position[0], 3.5f, 1e-5f) << "0.15 s at 2 units per second";
  ZS_slotAs<void(ZS_object*)>(w, walker_slotKeepToLane)(w);
  EXPECT_EQ(w->position[0], 3.5f) << "held in the middle, never past it";
  EXPECT_EQ(w->position[2], 2.5f);
}

TEST_F(Walker, FollowPathEmptiesThePathAtTheLastWaypoint) {
  walker* w = make(1, 1);
  // The path needs room for both cells before they are written. The first is the walker's own
  // cell, so one call drops it and steers along +x.
  ZS_vec_grow(&w->path, gridCellElem.words(), 2);
  ZS_vec_at<gridCell>(w->path, 0) = {1, 1};
  ZS_vec_at<gridCell>(w->path, 1) = {3, 1};
  auto follow = [&] { return ZS_slotAs<i32(ZS_object*)>(w, walker_slotFollowPath)(w); };
  EXPECT_EQ(follow(), 0) << "the first waypoint is reached: on toward the second";
  EXPECT_EQ(ZS_vec_count(w->path), 1);
  EXPECT_FLOAT_EQ(w->pathDirection[0], 1.0f);
  EXPECT_FLOAT_EQ(w->velocity[0], w->speed);
  w->position[0] = 3.5f - 0.09f;
  w->position[2] = 1.5f + 0.09f;
  EXPECT_EQ(follow(), 1);
  EXPECT_EQ(ZS_vec_count(w->path), 0);
  EXPECT_EQ(w->velocity[0], 0.0f);
  EXPECT_EQ(follow(), 1) << "an empty path stops the walker";
}

TEST_F(Walker, PlanPathToTheNearestFigure) {
  walker* w = make(1, 1);
  std::vector<ZS_object*> figures;
  EXPECT_EQ(ZS_slotAs<i32(ZS_object*, i32)>(w, walker_slotPlanPath)(w, 30), 0) << "no figure";
  // The farther figure is made first, so simply taking the first one made would fail: it is 4 and
  // 3 cells away from (1, 1), the other only 2 along x.
  for (auto [x, z] : {std::pair{5.5f, 4.5f}, std::pair{3.5f, 1.5f}}) {
    base* f = static_cast<base*>(ZS_obj_create(player_figure_class()));
    f->position[0] = x;
    f->position[2] = z;
  }
  EXPECT_EQ(ZS_slotAs<i32(ZS_object*, i32)>(w, walker_slotPlanPath)(w, 30), 1);
  ASSERT_EQ(ZS_vec_count(w->path), 2);
  EXPECT_EQ(ZS_vec_at<gridCell>(w->path, 1).x, 3);
  EXPECT_EQ(ZS_vec_at<gridCell>(w->path, 1).y, 1);
}

TEST_F(Walker, HitEntersTheDyingStateWhichDeletesIt) {
  walker* w = make(1, 1);
  ZS_vec_grow(&w->path, gridCellElem.words(), 3);
  ZS_slotAs<void(ZS_object*)>(w, walker_slotHit)(w);
  EXPECT_EQ(w->stateId, walker_stateDying);
  const i32 before = ZS_obj_count();
  // The hit only changes the state; the object goes in this step, so w must not be used
  // afterwards.
  ZS_obj_step(w, 1000);
  EXPECT_EQ(ZS_obj_count(), before - 1);
}

TEST(WalkerDeath, AnEleventhFigureIsAnIndexError) {
  // The statement runs in a child process, so it builds its own world there. Ten figures fit; the
  // eleventh would take index 10 in a table of 10, which the pattern expects on stderr.
  EXPECT_EXIT(
      {
        KFcrashBoxToStderr();
        kftest::TempFolder folder;
        kftest::ScopedCurrentFolder current(folder.path());
        gameWorldBegin();
        arena* a = fixtureArena({"...", "..."});
        walker* w = static_cast<walker*>(ZS_obj_create(walker_class()));
        walker_init(w, a->scenery, 1, 0, 0);
        for (int i = 0; i < 11; ++i) ZS_obj_create(player_figure_class());
        ZS_slotAs<i32(ZS_object*, i32)>(w, walker_slotPlanPath)(w, 30);
      },
      ::testing::ExitedWithCode(ZXcrashExitCode), "ZS_index=10\\(10\\)");
}

}  // namespace
