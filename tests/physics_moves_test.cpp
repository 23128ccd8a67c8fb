// The physics step's movement: moves against the walls of small arenas, the
// thresholds of a wall, sub-steps, the ground's height, the "physics loop"
// error, and a stalled frame through the real frame loop.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "engine/core/float_to_int.h"
#include "engine/debug/hooks.h"
#include "engine/physics/arena_cells.h"
#include "engine/physics/physics_step.h"
#include "engine/physics/walls.h"
#include "engine/stats/clock.h"
#include "platform/system/clock.h"
#include "program/shell.h"
#include "tests/support/crash_box.h"
#include "tests/support/physics_scene.h"
#include "tests/support/test_driver.h"
#include "tests/support/test_world.h"

namespace {

// Drives movers through small arenas drawn as rows of characters and compares where they end with
// positions worked out by hand. A fixture test opens a scene, places the arena and its movers,
// runs the step a number of times and then reads the objects. The ground height, the wall test and
// the float conversion are also called directly, without a scene, so that their bounds can be
// probed one float at a time. The last scene test goes through startup and the real frame loop
// under a test clock instead, and has to clean up after itself.
constexpr f32 kStep = 0.0625f;  // exact in binary, so positions below are exact

class PhysicsMoves : public ::testing::Test {
 protected:
  void SetUp() override { physicsSceneBegin(); }
  void TearDown() override { physicsSceneEnd(); }
  static void steps(int count, f32 elapsed = kStep) {
    for (int i = 0; i < count; ++i) ZXphysicsStep(0, elapsed);
  }
};

using Rows = std::array<const char*, 5>;

// One case: a mover of radius 0.4 starts at (x, z) with a constant velocity and must stand exactly
// at (endX, endZ) after the given number of steps. Against the block in column 2, whose edge is x
// = 3, a mover from 3.5 at -1 reaches 3.4375; the next step would give 3.375, only 0.375 from the
// edge, so it is refused and so are the ones after it.
struct Move {
  const char* what;
  Rows rows;  // by z, characters by x
  f32 x, z, vx, vz;
  int steps;
  f32 endX, endZ;
};

// Radius 0.4, steps of 1/16 s.
const Move kMoves[] = {
    {"free floor", {".....", ".....", ".....", ".....", "....."}, 2.5f, 2.5f, 1.0f, 0.5f, 4, 2.75f, 2.625f},
    {"wall block: stopped before it comes within r of the edge",
     {".....", ".....", "..#..", ".....", "....."}, 3.5f, 2.5f, -1.0f, 0.0f, 4, 3.4375f, 2.5f},
    {"wall block: the other component goes on", {".....", ".....", "..#..", ".....", "....."},
     3.5f, 2.5f, -1.0f, 0.5f, 4, 3.4375f, 2.625f},
    {"level object: a one-sided wall towards it", {".....", ".....", "..o..", ".....", "....."},
     3.5f, 2.5f, -1.0f, 0.0f, 4, 3.4375f, 2.5f},
    {"settled bomb: a one-sided wall towards it", {".....", ".....", "..b..", ".....", "....."},
     3.5f, 2.5f, -1.0f, 0.0f, 4, 3.4375f, 2.5f},
    {"settled bomb: an object over it moves within it", {".....", ".....", "..b..", ".....", "....."},
     2.25f, 2.5f, 1.0f, 0.0f, 4, 2.5f, 2.5f},
    {"settled bomb: an object over it walks off", {".....", ".....", "..b..", ".....", "....."},
     2.5f, 2.5f, 1.0f, 0.0f, 8, 3.0f, 2.5f},
    {"bomb bit on a free cell: a wall from the floor side", {".....", ".....", "..B..", ".....", "....."},
     3.5f, 2.5f, -1.0f, 0.0f, 4, 3.4375f, 2.5f},
    {"bomb bit on a free cell: a wall from its own side", {".....", ".....", "..B..", ".....", "....."},
     2.5f, 2.5f, 1.0f, 0.0f, 4, 2.5625f, 2.5f},
    {"ramp rising towards -x leads onto the block", {".....", ".....", "..#<.", ".....", "....."},
     3.5f, 2.5f, -1.0f, 0.0f, 16, 2.5f, 2.5f},
    {"ramp rising towards +x leads onto the block", {".....", ".....", ".>#..", ".....", "....."},
     1.5f, 2.5f, 1.0f, 0.0f, 16, 2.5f, 2.5f},
    {"ramp rising towards -z leads onto the block", {".....", ".....", "..#..", "..v..", "....."},
     2.5f, 3.5f, 0.0f, -1.0f, 16, 2.5f, 2.5f},
    {"ramp rising towards +z leads onto the block", {".....", "..^..", "..#..", ".....", "....."},
     2.5f, 1.5f, 0.0f, 1.0f, 16, 2.5f, 2.5f},
    {"ramp rising away from the block: a wall", {".....", ".....", "..#>.", ".....", "....."},
     3.5f, 2.5f, -1.0f, 0.0f, 4, 3.4375f, 2.5f},
    {"the arena's edge: stopped before it comes within r", {".....", ".....", ".....", ".....", "....."},
     0.5625f, 2.5f, -1.0f, 0.0f, 4, 0.4375f, 2.5f},
    {"the far edge: held at (size - 1) + 0.9 - r", {".....", ".....", ".....", ".....", "....."},
     4.375f, 2.5f, 1.0f, 0.0f, 4, 4.5f, 2.5f},
    {"outside the arena: put back at 0.0, and the edge holds it", {".....", ".....", ".....", ".....", "....."},
     -3.0f, 2.5f, 0.0f, 1.0f, 1, 0.0f, 2.5f},
};

}  // namespace

// Exact comparison works because the steps are sixteenths: in the first case z goes from 2.5 by 4
// * 0.0625 * 0.5 to 2.625 without rounding.
TEST_F(PhysicsMoves, MovesAgainstTheCellWalls) {
  for (const Move& m : kMoves) {
    SCOPED_TRACE(m.what);
    physicsArena({m.rows[0], m.rows[1], m.rows[2], m.rows[3], m.rows[4]});
    mover* obj = physicsMover(m.x, m.z, 0.4f, m.vx, m.vz);
    steps(m.steps);
    EXPECT_EQ(obj->position[0], m.endX);
    EXPECT_EQ(obj->position[2], m.endZ);
    EXPECT_EQ(obj->velocity[0], m.vx) << "walls leave the velocity alone";
    // Each case needs a scene of its own, or the arena and mover of the case before would still be
    // there. The scene begun after the last case is the one TearDown ends.
    physicsSceneEnd();
    physicsSceneBegin();
  }
}

// Height is negative upwards: the floor is 0 and the top of a block -0.75. At x = 3.25 the mover
// is a quarter into the ramp cell that rises towards -x, so it stands at -0.75 * 0.75 = -0.5625.
TEST_F(PhysicsMoves, FollowingTheGroundUpARampOntoTheBlock) {
  physicsArena({".....", ".....", "..#<.", ".....", "....."});
  mover* obj = physicsMover(3.5f, 2.5f, 0.4f, -1.0f, 0.0f, followGround);
  steps(4);  // x 3.25 on the ramp, a quarter of the cell from its high end
  EXPECT_EQ(obj->position[1], -0.75f * (1.0f - 0.25f));
  steps(12);  // x 2.5 on the block
  EXPECT_EQ(obj->position[1], -0.75f);
  // The flag goes before the height is set, as a step that still followed the ground would put the
  // mover back at -0.75.
  obj->flags &= ~followGround;
  obj->position[1] = 0.3f;
  steps(1);
  EXPECT_EQ(obj->position[1], 0.3f) << "without followGround the height stays";
}

// fx and fz are the position within the cell, from 0 to 1. A ramp towards + uses the fraction
// itself, one towards - uses 1 minus it, and the other axis has no effect. In the last case the up
// arrow gives -0.75 * 0.5 = -0.375, where the left arrow would give -0.5625 and the block -0.75.
TEST(CellGround, HeightByFlags) {
  struct Case {
    u32 flags;
    f32 fx, fz, y;
  } cases[] = {
      {cellFree, 0.3f, 0.6f, 0.0f},
      {cellFree | cellBlocked, 0.3f, 0.6f, -0.75f},
      {cellFree | cellArrowUp, 0.3f, 0.25f, -0.75f * 0.25f},
      {cellFree | cellArrowDown, 0.3f, 0.25f, -0.75f * 0.75f},
      {cellFree | cellArrowRight, 0.5f, 0.9f, -0.375f},
      {cellFree | cellArrowLeft, 0.25f, 0.9f, -0.75f * 0.75f},
      {cellArrowUp | cellArrowLeft | cellBlocked, 0.25f, 0.5f, -0.375f},  // the first arrow wins
  };
  for (const Case& c : cases) EXPECT_EQ(ZXcellGroundHeight(c.flags, c.fx, c.fz), c.y) << std::hex << c.flags;
}

// The wall (0, 0) -> (0, 1): its line is x = 0, its middle part counted along z.
TEST(WallThresholds, BoundsAreInclusive) {
  const ZXwallSegment two = {0.0f, 0.0f, 0.0f, 1.0f, 0};
  const ZXwallSegment one = {0.0f, 0.0f, 0.0f, 1.0f, 1};  // solid side towards -x
  const f32 r = 0.5f;
  const f32 up = std::nextafter(0.0f, 1.0f);
  // These give the neighbouring float, so each limit is checked at its exact value and at the
  // first value beyond it.
  auto above = [](f32 v) { return std::nextafter(v, 10.0f); };
  auto below = [](f32 v) { return std::nextafter(v, -10.0f); };

  EXPECT_TRUE(ZXwallActs(two, r, 0.5f, r, 0.0f, 0.0f)) << "at r from the line";
  EXPECT_FALSE(ZXwallActs(two, above(r), 0.5f, r, 0.0f, 0.0f));
  EXPECT_TRUE(ZXwallActs(two, -r, 0.5f, r, 0.0f, 0.0f)) << "a two-sided wall holds from both sides";
  EXPECT_FALSE(ZXwallActs(two, below(-r), 0.5f, r, 0.0f, 0.0f));
  EXPECT_TRUE(ZXwallActs(two, 0.25f, 0.1f - r, r, 0.0f, 0.0f)) << "the middle part, widened by r";
  EXPECT_FALSE(ZXwallActs(two, 0.25f, below(0.1f - r), r, 0.0f, 0.0f));
  EXPECT_TRUE(ZXwallActs(two, 0.25f, 0.9f + r, r, 0.0f, 0.0f));
  EXPECT_FALSE(ZXwallActs(two, 0.25f, above(0.9f + r), r, 0.0f, 0.0f));

  EXPECT_TRUE(ZXwallActs(one, 0.25f, 0.5f, r, -0.000001f, 0.0f)) << "moving towards the solid cell";
  // A motion one float smaller than the threshold counts as not moving towards the wall.
  EXPECT_FALSE(ZXwallActs(one, 0.25f, 0.5f, r, -std::nextafter(0.000001f, 0.0f), 0.0f));
  EXPECT_FALSE(ZXwallActs(one, 0.25f, 0.5f, r, 1.0f, 0.0f)) << "moving away";
  EXPECT_TRUE(ZXwallActs(one, 0.0f, 0.5f, r, -1.0f, 0.0f)) << "on the line";
  EXPECT_FALSE(ZXwallActs(one, -up, 0.5f, r, -1.0f, 0.0f)) << "over the solid cell it may leave";
  EXPECT_FALSE(ZXwallActs(one, -0.25f, 0.5f, r, -1.0f, 0.0f));
}

// With no radius only a distance of exactly 0 acts. From 3.125 the quarter step ends at 2.875,
// past the line x = 3; from 3.25 it ends on 3.0 and is refused.
TEST_F(PhysicsMoves, RadiusZeroMeetsAWallOnlyOnItsLine) {
  physicsArena({".....", ".....", "..#..", ".....", "....."});
  mover* across = physicsMover(3.125f, 2.5f, 0.0f, -4.0f, 0.0f);  // a quarter cell per step
  mover* onto = physicsMover(3.25f, 2.5f, 0.0f, -4.0f, 0.0f);
  steps(1);
  EXPECT_EQ(across->position[0], 2.875f) << "a step over the line passes the wall";
  EXPECT_EQ(onto->position[0], 3.25f) << "a step onto the line is held";
}

// The first third ends at 1.333, still 0.667 from the block. The second would end at 1.667, only
// 0.333 away and less than the radius, so the mover keeps the first third alone.
TEST_F(PhysicsMoves, AFastObjectMovesInThirdsOfItsStep) {
  physicsArena({".....", ".....", "..#..", ".....", "....."});
  mover* obj = physicsMover(1.0f, 2.5f, 0.4f, 10.0f, 0.0f);
  ZXphysicsStep(0, 0.1f);  // 1.0 unit: three sub-steps of 1/3; the second comes within r of x = 2
  EXPECT_EQ(obj->position[0], 1.0f + 1.0f / 3.0f);
}

// The wide mover takes three steps, to 1.3125 from the edge. The fourth would bring it to exactly
// 1.25, and as the bound is inclusive it is refused.
TEST_F(PhysicsMoves, LargeRadiiMeetMoreWallsThanNineCellsHold) {
  physicsArena({".........", ".........", ".........", ".........", "..#......", ".........", ".........",
                ".........", "........."});
  mover* wide = physicsMover(4.5f, 4.5f, 1.25f, -1.0f, 0.0f);  // 16 cells and their edges around it
  steps(4);
  EXPECT_EQ(wide->position[0], 4.3125f) << "stopped before it comes within 1.25 of x = 3";

  // A radius larger than the arena puts every wall in reach; only finite coordinates are asked
  // for, not a certain place.
  mover* huge = physicsMover(4.5f, 4.5f, 50.0f, 1.0f, 1.0f);
  steps(3);
  EXPECT_TRUE(std::isfinite(huge->position[0]) && std::isfinite(huge->position[2]));
}

// The size is overwritten after the arena is built. x = 30 lies within the claimed width of 40,
// yet the mover must be brought back to 21.0 or less; moving freely it would end at 30.125.
TEST_F(PhysicsMoves, AnArenaOfUnusualSizeReadsNoCellOutsideTheGrid) {
  arena_base* arena = physicsArena({"....."});
  arena->width = 40;
  arena->height = -3;
  mover* obj = physicsMover(30.0f, 2.0f, 0.4f, 1.0f, 1.0f, followGround);
  steps(2);
  EXPECT_LE(obj->position[0], 21.0f);
  EXPECT_LE(obj->position[2], 1.0f);
}

TEST_F(PhysicsMoves, SkippedWithoutModelOrFrozenOrWorld) {
  physicsArena({".....", ".....", ".....", ".....", "....."});
  mover* noModel = physicsMover(1.5f, 1.5f, 0.4f, 1.0f, 0.0f);
  noModel->model = 0;
  mover* frozen = physicsMover(3.5f, 3.5f, 0.4f, 1.0f, 0.0f);
  // A value other than 1 shows that the byte is tested for being non-zero. The frame must stand
  // still too: two steps would otherwise take it from 0.25 to 0.375.
  frozen->frozen = 2;  // any non-zero byte
  frozen->frame = 0.25f;
  frozen->lastFrame = 1.0f;
  steps(2);
  EXPECT_EQ(noModel->position[0], 1.5f);
  EXPECT_EQ(frozen->position[0], 3.5f);
  EXPECT_EQ(frozen->frame, 0.25f);

  // Unfrozen first, so that the missing world is the only thing left that can hold it.
  frozen->frozen = 0;
  ZS_obj_delete(ZS_obj_by_index(1));  // the world
  steps(1);
  EXPECT_EQ(frozen->position[0], 3.5f) << "without a world nothing moves";
}

// Each step moves it a whole unit on x and z. The start at x = -3 would be put back at 0.0 if
// there were an arena.
TEST_F(PhysicsMoves, WithoutAnArenaAnObjectMovesFreely) {
  mover* obj = physicsMover(-3.0f, 50.0f, 0.4f, -16.0f, 16.0f);
  obj->velocity[1] = 8.0f;
  steps(2);
  EXPECT_EQ(obj->position[0], -5.0f);
  EXPECT_EQ(obj->position[1], 1.0f);
  EXPECT_EQ(obj->position[2], 52.0f);
}

// The counts fit one sub-step more than the whole half units in the move: 24.75 gives 49 + 1 = 50,
// which is still allowed, and 25 gives 50 + 1 = 51.
TEST_F(PhysicsMoves, MoreThanFiftyPassesIsThePhysicsLoopError) {
  physicsArena({".....", ".....", ".....", ".....", "....."});
  mover* obj = physicsMover(1.5f, 2.5f, 0.4f, 396.0f, 0.0f);  // 24.75 units: 50 sub-steps
  steps(1);
  // Sub-steps of 0.495 would stop short at 4.47; the mover is set to the far bound itself, 4 + 0.9
  // - 0.4.
  EXPECT_EQ(obj->position[0], 4.5f);
  obj->velocity[0] = 400.0f;  // 25 units: 51 sub-steps
  // The crash ends the process, so it runs in a child process, with the message sent to stderr
  // where the pattern is matched.
  EXPECT_EXIT(
      {
        KFcrashBoxToStderr();
        steps(1);
      },
      ::testing::ExitedWithCode(ZXcrashExitCode), "CRASH: physics loop");
}

// Uncut, 30 units would also need more than fifty passes and end in the physics loop error. A
// tenth is not exact in binary, hence the looser comparison.
TEST_F(PhysicsMoves, ALongFrameIsSteppedAsATenthOfASecond) {
  physicsArena({".....................", ".....................", "....................."});
  mover* obj = physicsMover(1.5f, 1.5f, 0.4f, 6.0f, 0.0f);  // 5 s would be 30 units
  ZXphysicsStep(0, 5.0f);
  EXPECT_FLOAT_EQ(obj->position[0], 1.5f + 6.0f * 0.1f);
}

// The window dragged for 5 s: the next frame of the real loop steps 0.1 s
// and the game goes on.
TEST(PhysicsFrameLoop, AStallOfFiveSecondsContinuesTheGame) {
  PLtestClockInstall();
  testDriverRegister(true);
  ZXshell.worldClass = &test_world_class();
  ASSERT_TRUE(ZXstartup(nullptr));
  ZXinitDisplay();
  ZXstartObjects();
  ZXgameTimeBase = ZXtimeMs();
  physicsArena({".....................", ".....................", "....................."});
  mover* obj = physicsMover(1.5f, 1.5f, 0.4f, 6.0f, 0.0f);

  PLtestClockAdvance(16);
  ZXrunFrame();  // the first step: 0.001 s
  // Read after the first frame, so that the difference below belongs to the stalled frame alone.
  const f32 before = obj->position[0];
  const int frames = g_testWorldFrames;
  PLtestClockAdvance(5000);
  ZXrunFrame();
  // The gap arrives uncut in the shell while the mover advances only 0.6, so the limit is applied
  // inside the physics step.
  EXPECT_EQ(ZXshell.physicsElapsed, 5.0f) << "the loop hands the whole gap over";
  EXPECT_FLOAT_EQ(obj->position[0], before + 0.6f);
  PLtestClockAdvance(16);
  ZXrunFrame();
  // The stall counts as one world frame, not as several to catch up, and the frame after it runs
  // as usual.
  EXPECT_EQ(g_testWorldFrames, frames + 2);

  ZXexitSequence();
  physicsSceneEnd();
  PLtestClockRemove();
}

// Truncation goes towards zero and floor downwards, so they differ only for negative fractions:
// -2.75 gives -2 and -3. NaN and values outside the range give the smallest i32 from both, where a
// plain C++ cast would be undefined. Floats just below 2^31 are 128 apart, which makes 2147483520
// the last one that converts.
TEST(FloatToInt, AsTheProcessorsTruncationWithoutUndefinedBehaviour) {
  struct Case {
    f32 v;
    i32 trunc, floor;
  } cases[] = {
      {2.75f, 2, 2},
      {-2.75f, -2, -3},
      {-0.01f, 0, -1},
      {-3.0f, -3, -3},
      {-2147483648.0f, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::min()},
      {2147483520.0f, 2147483520, 2147483520},  // the largest float below 2^31
      {2147483648.0f, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::min()},
      {-1e30f, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::min()},
      {std::numeric_limits<f32>::quiet_NaN(), std::numeric_limits<i32>::min(), std::numeric_limits<i32>::min()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZXtruncToI32(c.v), c.trunc) << c.v;
    EXPECT_EQ(ZXfloorToI32(c.v), c.floor) << c.v;
  }
}
