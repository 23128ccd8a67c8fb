// The player figure's control and movement through the real frame loop and
// physics step, driven by injected keys, on fixture arenas.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/script/classes/base.h"
#include "game/arena/arena.h"
#include "game/figures/player_figure.h"
#include "game/world/settings.h"
#include "platform/input/input_keys.h"
#include "platform/system/clock.h"
#include "tests/figure_scene.h"
#include "tests/support/crash_box.h"

namespace {

using kftest::FigureScene;

constexpr u8 kUp = PLkeyUp, kDown = 0xD0, kLeft = 0xCB, kRight = 0xCD;

// An open floor with a wall border.
const std::initializer_list<const char*> kOpen = {
    "#########", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#", "#########"};

// Leaves out the vertical component, so climbing or falling does not count as speed.
f32 horizontalSpeed(const player_figure* f) { return std::hypot(f->velocity[0], f->velocity[2]); }

// Holds the keys for the frames, then lets them go.
void hold(FigureScene& s, std::initializer_list<u8> keys, i32 frames) {
  for (u8 k : keys) FigureScene::key(k, true);
  // No frame runs after the release, so a velocity read right after this helper is still that of
  // the last frame with the keys down.
  s.frames(frames);
  for (u8 k : keys) FigureScene::key(k, false);
}

// Fills the item slots from the last one downwards, so three levels occupy slots 7, 6 and 5; n may
// be at most 8. The start-round slot is called afterwards so that the figure takes the changed
// record into account.
void giveSpeedLevels(player_figure* f, i32 n) {
  player_record& r = player_at(f->playerIndex);
  for (i32 i = 0; i < n; ++i) r.items[7 - i] = 2;  // "u_speedup"
  ZS_slotAs<void(ZS_object*)>(f, player_figure_slotStartRound)(f);
}

// Each level adds a tenth of the base speed: 3.75 * 1.2 = 4.5 and 3.75 * 1.3 = 4.875. The change
// from walking to running lies between these two.
TEST(PlayerFigureMovement, TopSpeedPerSpeedLevelAndTheAnimationThresholds) {
  struct Case {
    i32 levels;
    f32 speed;
    u32 animation;
  };
  const Case cases[] = {
      {0, 3.75f, player_figure_animWalk},
      {2, 4.5f, player_figure_animWalk},
      {3, 4.875f, player_figure_animRun},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    FigureScene s(1, world_gameLocal, kOpen);
    player_figure* f = s.figure(0, 1, 3);
    s.frame();
    giveSpeedLevels(f, c.levels);
    FigureScene::key(kRight, true);
    // Long enough for the ramp to fill, so the speed measured is the top speed. The key stays down
    // until the values have been checked.
    s.frames(20);
    EXPECT_FLOAT_EQ(f->velocity[0], c.speed);
    EXPECT_EQ(f->velocity[2], 0.0f);
    EXPECT_EQ(f->animation, c.animation);
    FigureScene::key(kRight, false);
  }
}

TEST(PlayerFigureMovement, DiagonalsAsFastAsStraightUnlessForbidden) {
  {
    FigureScene s(1, world_gameLocal, kOpen);
    player_figure* f = s.figure(0, 1, 1);
    s.frame();
    hold(s, {kRight, kUp}, 20);
    // Both axes share the top speed, about 2.65 each, instead of having 3.75 apiece.
    EXPECT_NEAR(horizontalSpeed(f), 3.75f, 1e-5f);
    EXPECT_NEAR(f->velocity[0], f->velocity[2], 1e-6f);
  }
  {
    FigureScene s(1, world_gameLocal, kOpen);
    // With diagonals forbidden, two equally strong axes leave no winner, so the figure must stay
    // exactly where it was.
    settings_get()->schraeg_verboten = 1;
    player_figure* f = s.figure(0, 1, 1);
    s.frame();
    const f32 x0 = f->position[0], z0 = f->position[2];
    hold(s, {kRight, kUp}, 20);
    EXPECT_EQ(horizontalSpeed(f), 0.0f) << "equal axes move nowhere";
    EXPECT_EQ(f->position[0], x0);
    EXPECT_EQ(f->position[2], z0);
  }
}

TEST(PlayerFigureMovement, SlowTimerHalvesAndIceSpeedsUp) {
  {
    FigureScene s(1, world_gameLocal, kOpen);
    player_figure* f = s.figure(0, 1, 3);
    s.frame();
    // Started through the arena's slot, as a timer for the whole arena. It halves 3.75 to 1.875,
    // which falls under the limit for the slow walk.
    ZS_slotAs<void(ZS_object*)>(s.theArena(), arena_slotStartSlowMonsters)(s.theArena());
    hold(s, {kRight}, 20);
    EXPECT_FLOAT_EQ(f->velocity[0], 1.875f);
    EXPECT_EQ(f->animation, player_figure_animSlowWalk) << "below 3.5";
  }
  {
    // Onto the ice at full speed: it slides on at 2.5 times that, also
    // without input.
    FigureScene s(1, world_gameLocal, kOpen);
    for (i32 x = 3; x <= 7; ++x) s.theArena()->overlayGrid[arena_cellIndex(x, 3)] = overlayIce;
    player_figure* f = s.figure(0, 1, 3);
    s.frame();
    FigureScene::key(kRight, true);
    // Walks from the middle of cell 1 until clearly inside the first icy cell. The limit of 60
    // frames ends the loop if the figure never gets there.
    for (i32 i = 0; i < 60 && f->position[0] < 3.3f; ++i) s.frame();
    // One more frame, so that the velocity checked is worked out from a position already on the
    // ice.
    s.frame();
    EXPECT_FLOAT_EQ(f->velocity[0], 3.75f * 2.5f);
    EXPECT_EQ(f->animation, player_figure_animSlide);
    FigureScene::key(kRight, false);
    const f32 x0 = f->position[0];
    // The key is up during this frame, yet neither speed nor movement may drop: on ice the slide
    // goes on without input.
    s.frame();
    EXPECT_FLOAT_EQ(f->velocity[0], 3.75f * 2.5f);
    EXPECT_GT(f->position[0], x0);
  }
}

TEST(PlayerFigureMovement, ConveyorCarriesAndHoldsAFigureWalkingAgainstIt) {
  FigureScene s(1, world_gameLocal, kOpen);
  for (i32 x = 1; x <= 7; ++x) s.theArena()->overlayGrid[arena_cellIndex(x, 3)] = overlayConveyorRight;
  player_figure* f = s.figure(0, 2, 3);
  s.frames(20);
  // The belt moves at 0.99 of the walking speed, 3.7125. The figure is carried without input, so
  // it shows the idle animation despite its velocity.
  EXPECT_FLOAT_EQ(f->velocity[0], 0.99f * 3.75f);
  EXPECT_EQ(f->animation, player_figure_animIdle);
  // Put back near the start, because the belt has carried the figure along for 20 frames.
  f->position[0] = 2.5f;
  FigureScene::key(kLeft, true);
  // Gives the walk time to build up before the position is noted. Simply adding belt and walk
  // would leave 0.0375 to the left; the figure must have a velocity of exactly 0 instead, while
  // its legs keep walking.
  s.frames(5);
  const f32 x0 = f->position[0];
  s.frames(10);
  EXPECT_EQ(f->velocity[0], 0.0f);
  EXPECT_EQ(f->position[0], x0) << "held in place";
  EXPECT_EQ(f->animation, player_figure_animWalk);
  FigureScene::key(kLeft, false);
}

TEST(PlayerFigureMovement, CoastsAfterLettingGoThenStands) {
  FigureScene s(1, world_gameLocal, kOpen);
  player_figure* f = s.figure(0, 1, 3);
  s.frame();
  FigureScene::key(kRight, true);
  s.frames(20);
  ASSERT_FLOAT_EQ(f->ramp, 0.5f);
  // Let go half-way through a frame: the key counts for that half.
  PLtestClockAdvance(8);
  FigureScene::key(kRight, false);
  // Completes the 16 ms frame whose first 8 ms passed with the key down. That half frame of input
  // keeps the ramp full, so the next frame brings it from 0.5 to 0.452.
  s.frame(8);
  const f32 lastFrameSpeed = f->velocity[0];
  EXPECT_GT(lastFrameSpeed, 0.0f);
  s.frame();
  EXPECT_NEAR(f->ramp, 0.5f - 3.0f * 0.016f, 1e-5f) << "the ramp runs down at 3 per second";
  EXPECT_GT(f->velocity[0], 0.0f) << "coasting";
  EXPECT_LT(f->velocity[0], lastFrameSpeed);
  // At 0.048 a frame the remaining 0.452 is gone after ten frames, so 20 are enough to come to
  // rest.
  s.frames(20);
  EXPECT_EQ(f->velocity[0], 0.0f);
  EXPECT_EQ(f->animation, player_figure_animIdle);
}

TEST(PlayerFigureMovement, SkidsWhenStoppingFromAbove4) {
  FigureScene s(1, world_gameLocal, kOpen);
  player_figure* f = s.figure(0, 1, 3);
  s.frame();
  // The last frame's velocity above 4.0 while the ramp has not run out.
  f->ramp = 0.2f;
  f->lastDirection[0] = 0.1f;
  f->velocity[0] = 4.5f;
  s.frame();
  EXPECT_EQ(f->animation, player_figure_animSkid);
  // Set again because the frame before has changed it. Only the velocity differs from the first
  // case, and 3.9 is not enough for a skid.
  f->ramp = 0.2f;
  f->lastDirection[0] = 0.1f;
  f->velocity[0] = 3.9f;
  s.frame();
  EXPECT_EQ(f->animation, player_figure_animIdle);
}

TEST(PlayerFigureMovement, KeepsToItsLane) {
  FigureScene s(1, world_gameLocal, kOpen);
  player_figure* f = s.figure(0, 3, 1);
  s.frame();
  // Off the middle of cell 3, which is at 3.5. Walking along z must draw x back by 0.3 and stop
  // exactly there, without swinging past it.
  f->position[0] = 3.2f;
  FigureScene::key(kUp, true);
  s.frames(10);  // 0.16 s
  EXPECT_EQ(f->position[0], 3.5f);
  s.frames(5);
  EXPECT_EQ(f->position[0], 3.5f) << "never past the middle";
  FigureScene::key(kUp, false);
}

TEST(PlayerFigureMovement, UpARampOntoTheWallTopsAndDownAgain) {
  FigureScene s(1, world_gameLocal, {"#########", "#.>##<..#", "#########"});
  player_figure* f = s.figure(0, 1, 1);
  s.frame();
  FigureScene::key(kRight, true);
  f32 highest = 0.0f;
  // The way to 6.5 leads over the right ramp, two wall cells and the left ramp. It takes about 84
  // frames at full speed, so 120 leave room for the start.
  for (i32 i = 0; i < 120 && f->position[0] < 6.5f; ++i) {
    s.frame();
    // Height grows towards negative y, so the highest point is the smallest value.
    highest = std::min(highest, f->position[1]);
  }
  FigureScene::key(kRight, false);
  EXPECT_NEAR(highest, -0.75f, 1e-4f) << "on the wall tops";
  EXPECT_GE(f->position[0], 6.5f);
  EXPECT_EQ(f->position[1], 0.0f) << "down on the floor again";
}

TEST(PlayerFigureMovement, FacingCellAfterMovingInEachDirection) {
  struct Case {
    u8 key;
    i32 dx, dz;
  };
  // The four directions lead around a square, so the figure ends near its starting cell and keeps
  // clear of the walls.
  const Case cases[] = {{kRight, 1, 0}, {kUp, 0, 1}, {kLeft, -1, 0}, {kDown, 0, -1}};
  FigureScene s(1, world_gameLocal, kOpen);
  player_figure* f = s.figure(0, 4, 3);
  s.frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    hold(s, {c.key}, 12);
    // Lets the figure coast to a stop: the facing must outlast the movement.
    s.frames(5);
    // 9 is no possible answer, so a slot that failed to write either value would be noticed.
    i32 dx = 9, dz = 9;
    ZS_slotAs<void(ZS_object*, i32*, i32*)>(f, player_figure_slotFacingCell)(f, &dx, &dz);
    EXPECT_EQ(dx, c.dx);
    EXPECT_EQ(dz, c.dz);
  }
  // A heading off the axes has no facing cell.
  f->angle[1] = 45.0f;
  i32 dx = 9, dz = 9;
  ZS_slotAs<void(ZS_object*, i32*, i32*)>(f, player_figure_slotFacingCell)(f, &dx, &dz);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dz, 0);
}

TEST(PlayerFigureMovement, YieldsWhenRemoteFinishedPausedOrChatting) {
  {
    FigureScene s(1, world_gameLan, kOpen);
    player_at(0).remote = 1;
    player_figure* f = s.figure(0, 1, 3);
    s.frame();
    hold(s, {kRight}, 10);
    // A remote figure is marked as being at rest for contacts, while a finished one, further down,
    // also ignores the keys but doesn't get this flag.
    EXPECT_TRUE(f->flags & contactsAtRest);
    EXPECT_EQ(f->velocity[0], 0.0f);
  }
  {
    FigureScene s(1, world_gameLocal, kOpen);
    player_figure* f = s.figure(0, 1, 3);
    s.frame();
    f->finished = 1;
    hold(s, {kRight}, 10);
    EXPECT_EQ(f->velocity[0], 0.0f);
    EXPECT_FALSE(f->flags & contactsAtRest);
  }
  {
    FigureScene s(1, world_gameLocal, kOpen);
    player_figure* f = s.figure(0, 1, 3);
    s.frame();
    ZS_slotAs<void(ZS_object*, i32)>(s.theArena(), arena_slotSetPauseFlag)(s.theArena(), 1);
    hold(s, {kRight}, 10);
    EXPECT_EQ(f->velocity[0], 0.0f);
  }
  {
    // Insert opens the chat line of a network game: the arrows type there.
    FigureScene s(1, world_gameLan, kOpen);
    player_figure* f = s.figure(0, 1, 3);
    s.frame();
    hold(s, {PLkeyInsert}, 1);
    // The key press was handed over in the frame before; this one gives the chat line time to
    // appear before it is checked.
    s.frame();
    ASSERT_NE(s.theArena()->chatInput, nullptr);
    hold(s, {kRight}, 10);
    EXPECT_EQ(f->velocity[0], 0.0f);
    EXPECT_EQ(f->position[0], 1.5f);
    // Closed again, the same keys move the figure.
    hold(s, {PLkeyInsert}, 1);
    s.frame();
    ASSERT_EQ(s.theArena()->chatInput, nullptr);
    hold(s, {kRight}, 10);
    EXPECT_GT(f->position[0], 1.5f);
  }
}

TEST(PlayerFigureMovement, FigureIndexWithLowDetail) {
  FigureScene s(4, world_gameLocal, kOpen);
  // Must be set before the figure is created, since its model is checked straight after that. Low
  // detail adds 48 to the model number, and the figure index has to come out as 3 all the same.
  settings_get()->polycount = 1;
  player_figure* f = s.figure(3, 1, 1);
  EXPECT_EQ(f->model, player_figure_modelBase + 3 + 48);
  EXPECT_EQ(ZS_slotAs<i32(ZS_object*)>(f, player_figure_slotFigureIndex)(f), 3);
  settings_get()->polycount = 0;
}

// The program's end deletes the world while a level runs: the figures that
// run later in that frame find no world and no records, and steer no more; a
// record asked for without a world is the runtime's index error, not a stray read.
TEST(PlayerFigureMovement, AFigureWhoseWorldWentSteersNoMore) {
  FigureScene s(1, world_gameLocal, kOpen);
  player_figure* f = s.figure(0, 2, 3);
  s.frames(3);
  FigureScene::key(kRight, true);
  s.frame();
  ZS_obj_delete(s.theWorld());
  // The figure itself must outlive the world, or the steps below would prove nothing.
  ASSERT_GE(ZS_obj_index_of(f), 0);
  const f32 speed = f->velocity[0];
  // Stepped directly, 16 ms past its last run, with the right key still down, so that there is
  // input it could act on.
  ZS_obj_step(f, f->lastRunMs + 16);
  ZS_obj_step(f, f->lastRunMs + 16);
  FigureScene::key(kRight, false);
  EXPECT_EQ(f->velocity[0], speed) << "the figure no longer steers";
  EXPECT_EXIT(
      {
        KFcrashBoxToStderr();
        player_at(0);
      },
      ::testing::ExitedWithCode(250), "ZS_index=0.0.");
}

}  // namespace
