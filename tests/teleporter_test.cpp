// Teleporter pads in a small arena, stepped in frames of 16 ms: a lone pad
// removes itself, a figure on a pad of three goes to the partner the draw
// gives and is not sent back before it has moved on the pad it arrived on.

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/script/classes/initexit.h"
#include "engine/script/shared_ops.h"
#include "game/arena/arena.h"
#include "game/arena/teleporter.h"
#include "game/figures/player_figure.h"
#include "game/world/world.h"
#include "tests/game_frames.h"

namespace {

constexpr i32 kGroupA = 7, kGroupB = 8;

// A figure with the player figure's fields and its teleport lock tick: the
// lock time falls by the frame time; below 0 it becomes 0 and the count
// falls by one, never below 0.
void lockTick(player_figure* self) {
  self->teleportLockTime -= ZS_frame_dt;
  if (self->teleportLockTime < 0.0f) {
    self->teleportLockTime = 0.0f;
    if (self->teleportLock > 0) --self->teleportLock;
  }
}
const ZS_class& testFigureClass() {
  static const ZS_class cls("teleporter_test_figure", sizeof(player_figure), 1, &player_figure_class(),
                            {{ZS_slotMain, ZS_fn<ZXnop>()}, {player_figure_slotTeleportLockTick, ZS_fn<lockTick>()}});
  return cls;
}

class Teleporter : public ::testing::Test {
 protected:
  void SetUp() override {
    a = kftest::worldWithArena(17);
    w = world_get();
  }
  void TearDown() override { ZS_obj_delete_all(); }

  teleporter* pad(i32 group, i32 x, i32 y) {
    teleporter* t = static_cast<teleporter*>(ZS_obj_create(teleporter_class()));
    const f32 at[3] = {x + 0.5f, 0, y + 0.5f};
    teleporter_init(t, nullptr, teleporter_model, at, group, x, y, a);
    arena_setObject(a, x, y, t);
    return t;
  }
  player_figure* figureOn(const teleporter* t) {
    player_figure* f = static_cast<player_figure*>(ZS_obj_create(testFigureClass()));
    for (int k = 0; k < 3; ++k) f->position[k] = t->position[k];
    return f;
  }
  // What a figure does when it touches a pad.
  void touch(teleporter* t, player_figure* f) {
    if (!teleporter_hasArrived(t, f)) teleporter_pickTarget(t, f->position, f);
    f->teleportLock = 2;
    f->teleportLockTime = 0.25f;
  }

  world* w = nullptr;
  arena* a = nullptr;
  kftest::GameFrames frames;
};

TEST_F(Teleporter, ALonePadRemovesItselfInItsFirstFrame) {
  teleporter* lone = pad(kGroupA, 3, 3);
  teleporter* b1 = pad(kGroupB, 5, 5);
  teleporter* b2 = pad(kGroupB, 9, 9);
  EXPECT_FLOAT_EQ(lone->radius, 0.01f);
  frames.step();
  EXPECT_EQ(ZS_obj_index_of(lone), -1);
  EXPECT_EQ(arena_objectAt(a, 3, 3), nullptr) << "its grid cell is empty";
  ASSERT_NE(ZS_obj_index_of(b1), -1);
  EXPECT_EQ(ZS_vec_count(b1->partners), 1);
  EXPECT_EQ(ZS_vec_at<ZS_objref>(b1->partners, 0), b2);
  // The pads take themselves out of the object grid: the cells are free floor.
  EXPECT_EQ(arena_objectAt(a, 5, 5), nullptr);
  EXPECT_NE(a->cellFlags[arena_cellIndex(5, 5)] & cellFree, 0u);
}

TEST_F(Teleporter, AFigureGoesToThePartnerTheDrawGivesAndStaysUntilItMoves) {
  teleporter* pads[3] = {pad(kGroupB, 2, 2), pad(kGroupB, 8, 3), pad(kGroupB, 4, 12)};
  frames.step();
  for (teleporter* t : pads) ASSERT_EQ(ZS_vec_count(t->partners), 2);

  for (u32 seed : {1u, 2u, 3u, 4u, 5u}) {
    ZXrandomSeed(seed);
    const i32 pick = ZXrandom() % 2;
    ZXrandomSeed(seed);
    player_figure* f = figureOn(pads[0]);
    touch(pads[0], f);
    teleporter* target = static_cast<teleporter*>(ZS_vec_at<ZS_objref>(pads[0]->partners, pick));
    EXPECT_FLOAT_EQ(f->position[0], target->position[0]) << "seed " << seed;
    EXPECT_FLOAT_EQ(f->position[2], target->position[2]);
    EXPECT_TRUE(teleporter_hasArrived(target, f));

    // Standing on the arrival pad: touching it sends nothing, the lock holds.
    for (int i = 0; i < 60; ++i) {
      touch(target, f);
      frames.step();
      EXPECT_FLOAT_EQ(f->position[0], target->position[0]);
    }
    EXPECT_TRUE(teleporter_hasArrived(target, f));
    // Walking on it: the lock runs out and the figure leaves the arrivals.
    f->velocity[0] = 1.5f;
    for (int i = 0; i < 60 && teleporter_hasArrived(target, f); ++i) frames.step();
    EXPECT_FALSE(teleporter_hasArrived(target, f));
    ZS_obj_delete(f);
  }
}

TEST_F(Teleporter, ArrivalsSkipDeletedFiguresAndSlowOnesWait) {
  teleporter* p = pad(kGroupB, 2, 2);
  pad(kGroupB, 8, 8);
  frames.step();
  player_figure* gone = figureOn(p);
  player_figure* slow = figureOn(p);
  teleporter_addArrival(p, gone);
  teleporter_addArrival(p, slow);
  teleporter_addArrival(p, slow);
  EXPECT_EQ(ZS_vec_count(p->arrivals), 2) << "a figure is listed once";
  ZS_obj_delete(gone);
  slow->teleportLock = 1;
  slow->velocity[2] = -0.9f;  // truncates to 0: standing
  frames.run(1.0f);
  EXPECT_EQ(slow->teleportLock, 1);
  EXPECT_TRUE(teleporter_hasArrived(p, slow));
  slow->velocity[2] = -1.0f;
  frames.run(0.1f);
  EXPECT_FALSE(teleporter_hasArrived(p, slow));
}

TEST_F(Teleporter, WithoutPartnersNothingIsWritten) {
  teleporter* p = static_cast<teleporter*>(ZS_obj_create(teleporter_class()));
  const f32 at[3] = {1.5f, 0, 1.5f};
  teleporter_init(p, nullptr, teleporter_model, at, kGroupA, 1, 1, a);
  p->flags |= contactsAtRest;
  f32 out[3] = {7, 7, 7};
  teleporter_pickTarget(p, out, nullptr);
  EXPECT_FLOAT_EQ(out[0], 7.0f);
  EXPECT_EQ(p->flags & contactsAtRest, 0u);
}

}  // namespace
