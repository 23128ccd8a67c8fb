// The rotating barrier in a small arena, stepped in frames of 16 ms: its cell
// flags, the pushes of its arms, what blocks a turn, the bombs in the arms'
// new cells, the turn itself.

#include <gtest/gtest.h>

#include <utility>

#include "engine/script/classes/initexit.h"
#include "engine/script/shared_ops.h"
#include "game/arena/arena.h"
#include "game/arena/rotating_barrier.h"
#include "game/arena/rotating_barrier_arm.h"
#include "game/bombs/timed_bomb.h"
#include "game/world/world.h"
#include "tests/game_frames.h"

namespace {

constexpr i32 kX = 8, kY = 8;

// A bomb as the barrier sees one: only its trigger slot counts.
struct test_bomb : base {
  i32 triggered;
};
void testBombTrigger(test_bomb* self) { ++self->triggered; }
const ZS_class& testBombClass() {
  static const ZS_class cls("barrier_test_bomb", sizeof(test_bomb), 1, &base_class(),
                            {{timed_bomb_slotIsSettled, ZS_fn<ZXzero>()},
                             {timed_bomb_slotCheckCell, ZS_fn<ZXnop>()},
                             {timed_bomb_slotTrigger, ZS_fn<testBombTrigger>()}});
  return cls;
}

class RotatingBarrier : public ::testing::Test {
 protected:
  void SetUp() override {
    a = kftest::worldWithArena(17);
    w = world_get();
  }
  void TearDown() override { ZS_obj_delete_all(); }

  rotating_barrier* make(i32 orientation) {
    rotating_barrier* b = static_cast<rotating_barrier*>(ZS_obj_create(rotating_barrier_class()));
    rotating_barrier_init(b, nullptr, a, kX, kY, orientation);
    return b;
  }
  u32 flags(i32 dx, i32 dy) const { return a->cellFlags[arena_cellIndex(kX + dx, kY + dy)]; }
  // The flags of the 3 x 3 block, row y + 1 first.
  void expectBlock(const u32 (&rows)[3][3]) const {
    for (i32 r = 0; r < 3; ++r)
      for (i32 c = 0; c < 3; ++c) EXPECT_EQ(flags(c - 1, 1 - r), rows[r][c]) << "cell " << c - 1 << "," << 1 - r;
  }
  rotating_barrier_arm* arm(i32 dx, i32 dy) {
    return static_cast<rotating_barrier_arm*>(arena_cellRef(a, kX + dx, kY + dy));
  }
  base* figureAt(f32 x, f32 z) {
    base* f = static_cast<base*>(ZS_obj_create(base_class()));
    const f32 at[3] = {x, 0, z};
    base_init(f, 0, at, 0.4f);
    arena_addFigure(a, f);
    return f;
  }

  world* w = nullptr;
  arena* a = nullptr;
  kftest::GameFrames frames;
};

TEST_F(RotatingBarrier, CellsAfterInitAndAfterTheFirstFrame) {
  rotating_barrier* b = make(0);
  expectBlock({{1, 1, 1}, {1, 3, 1}, {1, 1, 1}});
  EXPECT_FLOAT_EQ(b->position[0], kX + 0.5f);
  EXPECT_FLOAT_EQ(b->position[2], kY + 0.5f);
  EXPECT_EQ(b->model, rotating_barrier_model);
  EXPECT_EQ(b->reserved, -1);
  // The four arms, registered where they stand, each knowing its direction.
  const i32 at[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (i32 d = 0; d < 4; ++d) {
    rotating_barrier_arm* m = arm(at[d][0], at[d][1]);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m, b->arms[d]);
    EXPECT_EQ(m->direction, d);
    EXPECT_FLOAT_EQ(m->position[0], kX + at[d][0] + 0.5f);
    EXPECT_FLOAT_EQ(m->position[2], kY + at[d][1] + 0.5f);
    EXPECT_FLOAT_EQ(m->radius, 0.4f);
    EXPECT_EQ(m->model, 0u);
  }
  frames.step();
  expectBlock({{2, 2, 2}, {1, 3, 1}, {2, 2, 2}});
  EXPECT_EQ(b->stateId, rotating_barrier_stateIdle);
  EXPECT_EQ(b->armsAlongX, 1);
}

TEST_F(RotatingBarrier, OrientationOneStandsAlongY) {
  rotating_barrier* b = make(1);
  frames.step();
  expectBlock({{2, 1, 2}, {2, 3, 2}, {2, 1, 2}});
  EXPECT_FLOAT_EQ(b->angle[1], 90.0f);
  EXPECT_FLOAT_EQ(b->targetAngle, 90.0f);
  EXPECT_EQ(b->armsAlongX, 0);
}

TEST_F(RotatingBarrier, APushTurnsTheArmAwayFromThePusher) {
  struct Case {
    i32 orientation, direction;
    f32 px, pz;          // the pusher
    f32 targetAngle;     // sense x 90 from the start
  };
  const Case cases[] = {
      {0, 0, 9.5f, 8.1f, -90}, {0, 0, 9.5f, 8.9f, 90},  // arm at +x: below it turns back
      {0, 1, 7.5f, 8.9f, -90}, {0, 1, 7.5f, 8.1f, 90},  // arm at -x
      {1, 2, 8.9f, 9.5f, 0},   {1, 2, 8.1f, 9.5f, 180}, // arm at +y
      {1, 3, 8.1f, 7.5f, 0},   {1, 3, 8.9f, 7.5f, 180}, // arm at -y
  };
  for (const Case& c : cases) {
    SetUp();
    rotating_barrier* b = make(c.orientation);
    frames.step();
    rotating_barrier_arm_push(static_cast<rotating_barrier_arm*>(b->arms[c.direction]), c.px, c.pz);
    EXPECT_FLOAT_EQ(b->targetAngle, c.targetAngle) << "direction " << c.direction << " pushed from " << c.px << ","
                                                   << c.pz;
    EXPECT_EQ(b->stateId, rotating_barrier_stateTurning);
    if (c.orientation == 0) {
      expectBlock({{2, 1, 2}, {2, 3, 2}, {2, 1, 2}});
    } else {
      expectBlock({{2, 2, 2}, {1, 3, 1}, {2, 2, 2}});
    }
  }
}

TEST_F(RotatingBarrier, PushesThatDoNothing) {
  rotating_barrier* b = make(0);
  frames.step();
  // The arms stand along x: the cells along y hold no arm now.
  rotating_barrier_arm_push(static_cast<rotating_barrier_arm*>(b->arms[2]), 8.1f, 9.5f);
  rotating_barrier_arm_push(static_cast<rotating_barrier_arm*>(b->arms[3]), 8.1f, 7.5f);
  EXPECT_EQ(b->stateId, rotating_barrier_stateIdle);
  EXPECT_FLOAT_EQ(b->targetAngle, 0.0f);
  // During a turn every push is ignored.
  rotating_barrier_arm_push(static_cast<rotating_barrier_arm*>(b->arms[0]), 9.5f, 8.9f);
  frames.step();
  ASSERT_EQ(b->stateId, rotating_barrier_stateTurning);
  rotating_barrier_arm_push(static_cast<rotating_barrier_arm*>(b->arms[2]), 8.1f, 9.5f);
  EXPECT_FLOAT_EQ(b->targetAngle, 90.0f);
  EXPECT_EQ(b->armsAlongX, 0);
}

TEST_F(RotatingBarrier, AFigureWhereTheArmsGoOrSweepBlocksTheTurn) {
  // Arm +x pushed from the +y side (sense +1) goes to -y: new cells (x, y +- 1),
  // swept (x + 1, y - 1) and, by the other arm, (x - 1, y + 1).
  for (auto cell : {std::pair{0, 1}, std::pair{0, -1}, std::pair{1, -1}, std::pair{-1, 1}}) {
    SetUp();
    rotating_barrier* b = make(0);
    frames.step();
    figureAt(kX + cell.first + 0.5f, kY + cell.second + 0.5f);
    rotating_barrier_arm_push(static_cast<rotating_barrier_arm*>(b->arms[0]), 9.5f, 8.9f);
    EXPECT_EQ(b->stateId, rotating_barrier_stateIdle) << cell.first << "," << cell.second;
    EXPECT_EQ(b->armsAlongX, 1);
    EXPECT_FLOAT_EQ(b->targetAngle, 0.0f);
    EXPECT_FLOAT_EQ(b->angle[1], 0.0f);
    expectBlock({{2, 2, 2}, {1, 3, 1}, {2, 2, 2}});
  }
  // The other diagonal is not swept in this sense.
  SetUp();
  rotating_barrier* b = make(0);
  frames.step();
  figureAt(kX + 1.5f, kY + 1.5f);
  figureAt(kX - 0.5f, kY - 0.5f);
  rotating_barrier_arm_push(static_cast<rotating_barrier_arm*>(b->arms[0]), 9.5f, 8.9f);
  EXPECT_EQ(b->stateId, rotating_barrier_stateTurning);
}

TEST_F(RotatingBarrier, ATurnTriggersTheBombsInTheArmsNewCells) {
  rotating_barrier* b = make(0);
  frames.step();
  test_bomb* bombs[3];
  const i32 cells[3][2] = {{kX, kY + 1}, {kX, kY - 1}, {kX + 1, kY + 1}};
  for (i32 i = 0; i < 3; ++i) {
    bombs[i] = static_cast<test_bomb*>(ZS_obj_create(testBombClass()));
    arena_setBomb(a, cells[i][0], cells[i][1], bombs[i]);
  }
  rotating_barrier_arm_push(static_cast<rotating_barrier_arm*>(b->arms[1]), 7.5f, 8.1f);
  ASSERT_EQ(b->stateId, rotating_barrier_stateTurning);
  EXPECT_EQ(bombs[0]->triggered, 1);
  EXPECT_EQ(bombs[1]->triggered, 1);
  EXPECT_EQ(bombs[2]->triggered, 0) << "not in an arm cell";
}

TEST_F(RotatingBarrier, TwoQuarterTurnsInOneSenseMakeHalfATurn) {
  rotating_barrier* b = make(0);
  frames.step();
  for (i32 turn = 1; turn <= 2; ++turn) {
    // Arm +x (or +y) pushed so that the sense is +1.
    if (b->armsAlongX) {
      rotating_barrier_arm_push(static_cast<rotating_barrier_arm*>(b->arms[0]), 9.5f, 8.9f);
    } else {
      rotating_barrier_arm_push(static_cast<rotating_barrier_arm*>(b->arms[2]), 8.1f, 9.5f);
    }
    ASSERT_EQ(b->stateId, rotating_barrier_stateTurning);
    i32 n = 0;
    while (b->stateId == rotating_barrier_stateTurning && n < 100) {
      frames.step();
      ++n;
    }
    EXPECT_NEAR(n * 0.016f, 0.25f, 0.016f + 1e-4f) << "turn " << turn;
    EXPECT_FLOAT_EQ(b->angle[1], 90.0f * turn);
  }
  EXPECT_EQ(b->armsAlongX, 1);
  expectBlock({{2, 2, 2}, {1, 3, 1}, {2, 2, 2}});
}

}  // namespace
