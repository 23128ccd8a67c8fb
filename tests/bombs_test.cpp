// Bombs, explosions, blocks, debris and items through the real frame loop
// and physics step on fixture arenas.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "engine/script/objects.h"
#include "game/arena/arena.h"
#include "game/arena/model_ids.h"
#include "game/bombs/block_debris.h"
#include "game/bombs/cannon_shot.h"
#include "game/bombs/conveyor_bomb.h"
#include "game/bombs/destructible_block.h"
#include "game/bombs/explosion.h"
#include "game/bombs/explosion_flame.h"
#include "game/bombs/lobbed_bomb.h"
#include "game/bombs/monster_bomb.h"
#include "game/bombs/sliding_bomb.h"
#include "game/bombs/timed_bomb.h"
#include "game/bombs/upgrade_item.h"
#include "game/figures/player_figure.h"
#include "tests/figure_scene.h"

namespace {

using kftest::FigureScene;

// Nine cells wide and eight high, with floor from (1, 1) to (7, 6) and no pillars, so nothing but
// what a test places stops a bomb or a flame.
const std::initializer_list<const char*> kOpen = {
    "#########", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#", "#########"};

// Creates a timed bomb in a cell through its own init, without a player's action. With hold 0 the
// fuse runs; any owner must outlive the call.
timed_bomb* layBomb(i32 x, i32 y, i32 range = 1, i32 hold = 0, ZS_object* owner = nullptr) {
  ZS_object* b = ZS_obj_create(timed_bomb_class());
  return static_cast<timed_bomb*>(
      timed_bomb_init(static_cast<timed_bomb*>(b), nullptr, x, y, range, hold, 0, owner));
}

// Counts the objects of exactly this class. The comparison of class heads leaves out derived
// classes, which the isa test alone would let through.
i32 countOf(const ZS_class& cls) {
  i32 n = 0;
  for (i32 i = 0; i < ZS_obj_count(); ++i)
    if (ZS_object* o = ZS_obj_by_index(i); o && ZS_obj_isa(o, cls.id()) && ZS_obj_class(o) == &cls.head()) ++n;
  return n;
}

// A copy, so that the events can be looked at after the arena's list has changed.
std::vector<arena_bombEvent> bombEvents(arena* a) {
  std::vector<arena_bombEvent> out;
  for (i32 i = 0; i < ZS_vec_count(a->bombEvents); ++i) out.push_back(ZS_vec_at<arena_bombEvent>(a->bombEvents, i));
  return out;
}

u32 flagsAt(arena* a, i32 x, i32 y) { return a->cellFlags[arena_cellIndex(x, y)]; }

// The steps are 0.03 s each. Settling falls between 12 x 0.03 = 0.36 s and 13 x 0.03 = 0.39 s, the
// explosion between 93 x 0.03 = 2.79 s and 94 x 0.03 = 2.82 s.
TEST(Bombs, SettlesInThe13thStepAndExplodesAfterThe94th) {
  FigureScene s(0, world_gameLocal, kOpen);
  timed_bomb* b = layBomb(3, 3);
  arena* a = s.theArena();
  EXPECT_EQ(arena_bombAt(a, 3, 3), b);
  EXPECT_TRUE(flagsAt(a, 3, 3) & cellFree) << "not yet solid";
  s.frame(30);  // its first step: no time passes
  for (i32 step = 1; step <= 12; ++step) s.frame(30);
  EXPECT_FALSE(b->settled);
  s.frame(30);
  EXPECT_TRUE(b->settled);
  EXPECT_EQ(flagsAt(a, 3, 3) & (cellFree | cellBomb), cellBomb);
  for (i32 step = 14; step <= 93; ++step) s.frame(30);
  EXPECT_EQ(b->stateId, ZS_mainStateId);
  // The end is spread over three frames: this one changes the state, the next creates the
  // explosion, and the one after deletes the bomb and frees its cell.
  s.frame(30);
  EXPECT_EQ(b->stateId, timed_bomb_stateExplode);
  EXPECT_EQ(countOf(explosion_class()), 0);
  s.frame(30);
  EXPECT_EQ(countOf(explosion_class()), 1);
  // One flame for each direction, since range 1 meets open floor on all sides.
  EXPECT_EQ(countOf(explosion_flame_class()), 4);
  s.frame(30);
  EXPECT_EQ(arena_bombAt(a, 3, 3), nullptr) << "deleted in its remove state";
  EXPECT_EQ(flagsAt(a, 3, 3) & (cellFree | cellBomb), cellFree);
}

TEST(Bombs, AFigureOnTheUnsettledBombKeepsItOpenAndIsMarkedOnIt) {
  FigureScene s(1, world_gameLocal, kOpen);
  player_figure* f = s.figure(0, 3, 3);
  timed_bomb* b = layBomb(3, 3, 1, 0, f);
  // Forty frames are far more than the 14 after which a bomb alone in its cell has settled, so it
  // is the figure that keeps it open.
  s.frames(40, 30);
  EXPECT_FALSE(b->settled);
  EXPECT_GT(f->onBombFrames, 0);
  f->position[0] = 5.5f;  // off it
  // With these, 54 frames or about 1.6 s have passed, still short of the fuse, so the bomb exists
  // and may be read.
  s.frames(14, 30);
  EXPECT_TRUE(b->settled);
}

// Compares a bomb with hold 3, whose fuse does not set it off, with one that has 0.3 s left, and
// then triggers the held one.
TEST(Bombs, HeldTriggeredAndShortFuses) {
  FigureScene s(0, world_gameLocal, kOpen);
  timed_bomb* held = layBomb(2, 2, 1, 3);
  timed_bomb* shortFuse = layBomb(5, 5);
  shortFuse->fuse = 0.3f;
  // The unheld bomb goes off when its fuse has run down (the bomb is deleted
  // two frames after it went off: it is not looked at again).
  i32 frames = 0;
  // Leaves the loop as soon as the state changes, since the pointer is good for little longer.
  for (; frames < 40 && shortFuse->stateId == ZS_mainStateId; ++frames) s.frame(30);
  EXPECT_EQ(shortFuse->stateId, timed_bomb_stateExplode) << "the short fuse has run down";
  // Its first frame counts no time, and the fuse must fall below 0.
  EXPECT_GT(frames * 30, 300);
  // That is 11 or 12 frames: one without time, ten that use up 0.3 s, and one more if rounding has
  // not already taken the fuse below 0.
  EXPECT_LE(frames * 30, 360);
  // Six seconds, more than twice the time after which an unheld bomb explodes.
  s.frames(200, 30);
  EXPECT_EQ(held->stateId, ZS_mainStateId) << "a held bomb never explodes";
  ZS_slotAs<void(ZS_object*)>(held, timed_bomb_slotTrigger)(held);
  // The trigger ends the hold and leaves 0.075 s: two frames use 0.06 s, the third makes it 0.09 s
  // and sets the bomb off.
  EXPECT_EQ(held->fuse, 0.075f);
  EXPECT_EQ(held->hold, 0);
  s.frames(2, 30);
  EXPECT_EQ(held->stateId, ZS_mainStateId);
  s.frame(30);
  EXPECT_EQ(held->stateId, timed_bomb_stateExplode);
}

// The trigger can shorten a fuse but not lengthen it: 0.05 s is already below 0.075 s and stays.
TEST(Bombs, TriggerLeavesABombWithLessFuse) {
  FigureScene s(0, world_gameLocal, kOpen);
  timed_bomb* b = layBomb(2, 2);
  b->fuse = 0.05f;
  ZS_slotAs<void(ZS_object*)>(b, timed_bomb_slotTrigger)(b);
  EXPECT_EQ(b->fuse, 0.05f);
}

// A kick replaces the settled bomb by a new sliding_bomb object. The new one exists at once, while
// the old one gives up its cell in the following frame.
TEST(Bombs, KickedBombSlidesOnWithANewFuseAndTheOldCellFrees) {
  FigureScene s(1, world_gameLan, kOpen);
  player_figure* owner = s.figure(0, 1, 1);
  arena* a = s.theArena();
  timed_bomb* b = layBomb(3, 3, 2, 0, owner);
  // Twenty frames, since the bomb settles in the fourteenth.
  s.frames(20, 30);
  ASSERT_TRUE(b->settled);
  const f32 v[3] = {10.0f, 0.0f, 0.0f};
  // The velocity has to be set before sliding starts, because the new bomb takes it over from the
  // old one.
  ZS_slotAs<void(ZS_object*, const f32*)>(b, timed_bomb_slotSetVelocity)(b, v);
  ZS_slotAs<void(ZS_object*)>(b, timed_bomb_slotStartSliding)(b);
  ASSERT_EQ(countOf(sliding_bomb_class()), 1);
  sliding_bomb* slider = nullptr;
  for (i32 i = 0; i < ZS_obj_count(); ++i)
    if (ZS_object* o = ZS_obj_by_index(i); o && ZS_obj_class(o) == &sliding_bomb_class().head())
      slider = static_cast<sliding_bomb*>(o);
  EXPECT_TRUE(slider->settled);
  // The full time again, although 0.57 s of the old bomb's fuse had passed.
  EXPECT_EQ(slider->fuse, 2.8f);
  EXPECT_EQ(slider->velocity[0], 10.0f);
  const auto events = bombEvents(a);
  ASSERT_EQ(events.size(), 1u);
  // A bomb that left its cell without exploding is recorded with -1, at the cell it started from;
  // an explosion is recorded with 1.
  EXPECT_EQ(events[0].what, -1);
  EXPECT_EQ(events[0].x, 3);
  s.frame(30);
  EXPECT_EQ(arena_bombAt(a, 3, 3), nullptr);
  EXPECT_EQ(flagsAt(a, 3, 3) & (cellFree | cellBomb), cellFree);
}

// Row 2 has walls up to cell 2, so the bomb in cell 3 is driven against x = 3 and cannot move. It
// must explode because it is stuck, long before its fuse would end.
TEST(Bombs, SlidingBombStoppedByAWallExplodesInTheCellUnderIt) {
  FigureScene s(1, world_gameLan, {"#########", "#.......#", "###.....#", "#.......#", "#########"});
  player_figure* owner = s.figure(0, 7, 1);
  arena* a = s.theArena();
  ZS_object* obj = ZS_obj_create(sliding_bomb_class());
  sliding_bomb* b = static_cast<sliding_bomb*>(obj);
  sliding_bomb_init(b, a->scenery, 3, 2, 1, 0, -10.0f, 0.0f, owner);
  b->position[0] = 3.4f;  // where the wall of cell 2 holds it: its raised radius 0.4 off it
  // At most 1.2 s, so the end of the fuse cannot be what stops the loop.
  for (i32 i = 0; i < 40 && b->stateId == ZS_mainStateId; ++i) s.frame(30);
  EXPECT_EQ(b->position[0], 3.4f);
  EXPECT_EQ(b->position[2], 2.5f);
  EXPECT_EQ(b->stateId, timed_bomb_stateExplode);
  EXPECT_GT(b->stuckTime, sliding_bomb_stuckLimit);
  s.frame(30);
  // The record is written in the frame after the state change, together with the explosion.
  const auto events = bombEvents(a);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].what, 1);
  EXPECT_EQ(events[0].x, 3);
  EXPECT_EQ(events[0].y, 2);
  bool centreBurnt = false;
  for (i32 i = 0; i < ZS_obj_count(); ++i)
    if (ZS_object* o = ZS_obj_by_index(i); o && ZS_obj_class(o) == &explosion_class().head()) {
      i32 x = 0, y = 0;
      // Turns the explosion's position back into a cell, to compare it with the cell the bomb was
      // held in.
      explosionCell(static_cast<base*>(o)->position, &x, &y);
      centreBurnt = x == 3 && y == 2;
    }
  EXPECT_TRUE(centreBurnt);
}

TEST(Bombs, ASlidingBombTouchingItsOwnerGoesOn) {
  FigureScene s(2, world_gameLocal, kOpen);
  player_figure* owner = s.figure(0, 4, 3);
  arena* a = s.theArena();
  sliding_bomb* b = static_cast<sliding_bomb*>(ZS_obj_create(sliding_bomb_class()));
  sliding_bomb_init(b, a->scenery, 2, 3, 1, 0, 5.0f, 0.0f, owner);
  // Through its owner's cell and on past it.
  const f32 past = owner->position[0] + 0.6f;
  // At 5 cells a second and 16 ms a frame the bomb moves 0.08 cells a frame. Sixty frames give up
  // to 4.8 cells, enough to pass the owner two cells away.
  for (i32 i = 0; i < 60 && b->stateId == ZS_mainStateId && b->position[0] < past; ++i) s.frame();
  EXPECT_EQ(b->stateId, ZS_mainStateId);
  EXPECT_GE(b->position[0], past) << "it slid on past its owner";
  // Another figure stops it.
  sliding_bomb* c = static_cast<sliding_bomb*>(ZS_obj_create(sliding_bomb_class()));
  // In row 5, so that it does not meet the owner in row 3. It has the same owner, so what differs
  // is the figure in its way.
  sliding_bomb_init(c, a->scenery, 2, 5, 1, 0, 5.0f, 0.0f, owner);
  s.figure(1, 4, 5);
  bool off = false;
  // Thirty frames are 0.48 s and about 2.4 cells: enough to reach the figure in cell 4, too short
  // for the fuse to run out. Leaving the main state must therefore come from the touch.
  for (i32 i = 0; i < 30 && !off; ++i) {
    s.frame();
    off = c->stateId != ZS_mainStateId;
  }
  EXPECT_TRUE(off);
}

TEST(Bombs, LobbedBombHitsNothingInTheAirAndExplodesWhereItLands) {
  FigureScene s(2, world_gameLocal, kOpen);
  player_figure* thrower = s.figure(0, 1, 3);
  s.figure(1, 2, 3);  // right in its way
  arena* a = s.theArena();
  lobbed_bomb* b = static_cast<lobbed_bomb*>(ZS_obj_create(lobbed_bomb_class()));
  lobbed_bomb_init(b, thrower, 1, 3, 1, 0, 4.0f, 0.0f, thrower);
  arena_addObject(a, b);
  EXPECT_TRUE(b->flags & noCollision);
  f32 lastX = b->position[0];
  // Waits for the explosion, for at most 60 frames. The bomb deletes itself when it lands, so its
  // position is read while the count still shows it.
  for (i32 i = 0; i < 60 && countOf(explosion_class()) == 0; ++i) {
    if (countOf(lobbed_bomb_class()) == 1) lastX = b->position[0];
    s.frame();
  }
  ASSERT_EQ(countOf(explosion_class()), 1);
  EXPECT_EQ(countOf(lobbed_bomb_class()), 0) << "it deletes itself at once";
  // The other figure stands in the middle of cell 2, so the last position in the air lies beyond
  // it.
  EXPECT_GT(lastX, 2.5f) << "it flew over the figure";
}

// The bomb keeps one axis and clears the other. What is compared is the whole part of each speed
// without its sign, but the kept axis retains its full value.
TEST(Bombs, MonsterBombFliesAlongItsLargerWholeSpeed) {
  FigureScene s(0, world_gameLocal, kOpen);
  struct Case {
    f32 vx, vz, wantX, wantZ;
  };
  // 3 against 2 keeps x; 2 against 3 keeps z with its sign; 2.5 and 2.9 both count as 2, and the
  // tie goes to x although 2.9 is larger.
  const Case cases[] = {{3.7f, 2.9f, 3.7f, 0.0f}, {2.2f, -3.9f, 0.0f, -3.9f}, {2.5f, 2.9f, 2.5f, 0.0f}};
  for (const Case& c : cases) {
    monster_bomb* b = static_cast<monster_bomb*>(ZS_obj_create(monster_bomb_class()));
    monster_bomb_init(b, nullptr, 3, 3, 1, 0, c.vx, c.vz, nullptr, 0xA000FB00, nullptr);
    EXPECT_EQ(b->velocity[0], c.wantX);
    EXPECT_EQ(b->velocity[2], c.wantZ);
    EXPECT_EQ(b->radius, 0.05f);
    ZS_obj_delete(b);
  }
}

TEST(Bombs, ConveyorBombStopsWhereItLeavesTheBelt) {
  FigureScene s(0, world_gameLocal, kOpen);
  arena* a = s.theArena();
  // The belt covers cells 1 to 3 of the row, so cell 4 is the first one off it.
  for (i32 x = 1; x <= 3; ++x) a->overlayGrid[arena_cellIndex(x, 3)] = overlayConveyorRight;
  conveyor_bomb* b = static_cast<conveyor_bomb*>(ZS_obj_create(conveyor_bomb_class()));
  conveyor_bomb_init(b, nullptr, 1, 3, 1, 0, 6.0f, 0.0f, nullptr);
  // Close to one second: at speed 6 the way from cell 1 to cell 4 takes about half of that, so the
  // bomb has had time to run on if it did not stop.
  s.frames(60);
  EXPECT_EQ(b->velocity[0], 0.0f);
  EXPECT_FLOAT_EQ(b->position[0], 4.5f) << "in the middle of the first cell off the belt";
}

// Six kinds of bomb go off in each game type. In network games four of them record an explosion;
// local and single games record none.
TEST(Bombs, ExplodedRecordsByGameType) {
  for (i32 type : {world_gameSingle, world_gameLocal, world_gameInternet, world_gameLan}) {
    SCOPED_TRACE(type);
    FigureScene s(1, type, kOpen);
    arena* a = s.theArena();
    // With range 1 the bombs stand two cells apart in a row and three apart between rows, so no
    // flame reaches a neighbour and each goes off by itself.
    timed_bomb* t = layBomb(2, 2);
    t->fuse = 0.01f;
    sliding_bomb* sl = static_cast<sliding_bomb*>(ZS_obj_create(sliding_bomb_class()));
    sliding_bomb_init(sl, a->scenery, 4, 2, 1, 0, 0.0f, 0.0f, nullptr);
    sl->fuse = 0.01f;
    conveyor_bomb* cv = static_cast<conveyor_bomb*>(ZS_obj_create(conveyor_bomb_class()));
    conveyor_bomb_init(cv, nullptr, 6, 2, 1, 0, 0.0f, 0.0f, nullptr);
    cv->fuse = 0.01f;
    lobbed_bomb* lb = static_cast<lobbed_bomb*>(ZS_obj_create(lobbed_bomb_class()));
    lobbed_bomb_init(lb, nullptr, 2, 5, 1, 0, 0.0f, 0.0f, nullptr);
    ZS_object* shot = ZS_obj_create(cannon_shot_class());
    // A cannon shot shares the lobbed bomb's layout and init and differs by its class.
    lobbed_bomb_init(static_cast<lobbed_bomb*>(shot), nullptr, 4, 5, 1, 0, 0.0f, 0.0f, nullptr);
    monster_bomb* mb = static_cast<monster_bomb*>(ZS_obj_create(monster_bomb_class()));
    monster_bomb_init(mb, nullptr, 6, 5, 1, 0, 0.0f, 0.0f, nullptr, 0xA000FB00, nullptr);
    s.frames(40);
    i32 exploded = 0;
    for (const arena_bombEvent& e : bombEvents(a)) exploded += e.what == 1 ? 1 : 0;
    // Relies on the order of the constants: the two network types are the ones from
    // world_gameInternet upwards.
    EXPECT_EQ(exploded, type >= world_gameInternet ? 4 : 0);
    // No other kind of event was added beside the explosions.
    EXPECT_EQ(static_cast<i32>(bombEvents(a).size()), exploded);
  }
}

// The length counts the cells a flame covers beyond its centre. The field is nine by seven, with
// floor from (1, 1) to (7, 5).
TEST(Bombs, FlameLength) {
  FigureScene s(0, world_gameLocal,
                {"#########", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#", "#########"});
  arena* a = s.theArena();
  auto length = [](i32 x, i32 y, i32 dir, i32 range, i32 upper = 0) { return flameLength(x, y, upper, dir, range); };
  EXPECT_EQ(length(3, 3, flame_toPlusX, 0), 0) << "range below 1";
  EXPECT_EQ(length(7, 3, flame_toPlusX, 3), 0) << "a wall next to it";
  EXPECT_EQ(length(3, 3, flame_toPlusX, 3), 3);
  // From x = 3 the cells 2 and 1 burn, and the wall at 0 is not counted.
  EXPECT_EQ(length(3, 3, flame_toMinusX, 5), 2) << "stops in front of the border wall";
  EXPECT_EQ(length(1, 1, flame_toMinusY, 3), 0) << "a corner";
  EXPECT_EQ(length(1, 1, flame_toMinusX, 3), 0);
  // An unsettled bomb does not stop it; a settled one burns and stops it.
  timed_bomb* b = layBomb(3, 3);
  // Covers rows 2, 3 and 4, straight through the bomb's cell.
  EXPECT_EQ(length(3, 1, flame_toPlusY, 3), 3);
  // Marking sets the bits of a settled bomb without waiting for it to settle. The flame then ends
  // in row 3, the bomb's own.
  arena_markBomb(a, 3, 3, b);
  EXPECT_EQ(length(3, 1, flame_toPlusY, 3), 2);
  // A block is counted and stops it.
  destructible_block* block = static_cast<destructible_block*>(ZS_obj_create(destructible_block_class()));
  destructible_block_init(block, a->scenery, 0xA00051F0, 5, 2);
  arena_setObject(a, 5, 2, block);
  // Rows 3 and 2 burn, the second being the block's cell.
  EXPECT_EQ(length(5, 4, flame_toMinusY, 5), 2);
  // The upper level passes walls and blocks up to the field's edge.
  EXPECT_EQ(length(5, 4, flame_toMinusY, 8, 1), 4);
  EXPECT_EQ(length(7, 3, flame_toPlusX, 3, 1), 1);
}

// Fixes the ids as numbers, since the models are found by them. Item 13 follows from the first,
// 0xFB10 + 13 = 0xFB1D, but item 15 leaves that row. In the scenery, block, wall and arrow ids,
// the first argument plus 1 is the third hex digit from the right: block 2 gives 0x53F0.
TEST(Bombs, IdRules) {
  EXPECT_EQ(monsterModelId(4), 0xA000F014u);
  EXPECT_EQ(monsterModelId(5), 0xA000F016u);
  EXPECT_EQ(itemIconId(15), 0xA000FB25u);
  EXPECT_EQ(itemIconId(0), 0xA000FB10u);
  EXPECT_EQ(itemIconId(13), 0xA000FB1Du);
  EXPECT_EQ(sceneryModelId(1, 2, 1), 0xA000522Fu);
  EXPECT_EQ(sceneryModelId(1, 2, 0), 0xA0005220u);
  EXPECT_EQ(blockModelId(2), 0xA00053F0u);
  EXPECT_EQ(wallModelId(0), 0xA00051F1u);
  EXPECT_EQ(arrowModelId(3), 0xA00054F2u);
}

TEST(Bombs, BlowUpLeavesItsItemAndDebris) {
  // -1 is a block that hides nothing; 0 is a valid item, so the test for one has to be >= 0.
  for (i32 hidden : {-1, 0}) {
    SCOPED_TRACE(hidden);
    FigureScene s(0, world_gameLocal, kOpen);
    arena* a = s.theArena();
    destructible_block* block = static_cast<destructible_block*>(ZS_obj_create(destructible_block_class()));
    destructible_block_init(block, a->scenery, 0xA000FB21, 3, 3);
    ZS_slotAs<void(ZS_object*, i32)>(block, destructible_block_slotSetHiddenItem)(block, hidden);
    ZS_slotAs<void(ZS_object*)>(block, destructible_block_slotBlowUp)(block);
    // The item is there as soon as the slot returns, while the block itself is gone after the next
    // frame.
    EXPECT_EQ(countOf(upgrade_item_class()), hidden >= 0 ? 1 : 0);
    s.frame();
    EXPECT_EQ(countOf(destructible_block_class()), 0);
    EXPECT_GE(countOf(block_debris_b_class()), 3);
    EXPECT_EQ(countOf(block_debris_a_class()), 0);
  }
}

// Two equal pieces of debris: one is stopped in the air and has to vanish, the other falls and
// fades out on the ground.
TEST(Bombs, DebrisStandingInTheAirGoesLandedDebrisFades) {
  FigureScene s(0, world_gameLocal, kOpen);
  const f32 at[3] = {3.5f, 0.0f, 3.5f};
  block_debris* still = static_cast<block_debris*>(ZS_obj_create(block_debris_a_class()));
  block_debris_a_init(still, at);
  block_debris* flying = static_cast<block_debris*>(ZS_obj_create(block_debris_a_class()));
  block_debris_a_init(flying, at);
  s.frame();
  // Velocity and fall acceleration both have to be zero, or the piece would start falling again
  // and count as moving.
  still->velocity[0] = still->velocity[1] = still->velocity[2] = 0.0f;
  still->fallAcceleration = 0.0f;
  s.frame();  // it did not move
  s.frame();
  // The piece left is flying; still is deleted and may not be used from here on.
  EXPECT_EQ(countOf(block_debris_a_class()), 1);
  for (i32 i = 0; i < 100 && flying->stateId != block_debris_stateFading; ++i) s.frame();
  ASSERT_EQ(flying->stateId, block_debris_stateFading);
  EXPECT_EQ(flying->position[1], 0.0f);
  s.frames(10);  // 0.16 s at 2 per second
  EXPECT_NEAR(flying->alpha, 1.0f - 0.32f, 1e-4f);
  // Forty fading frames in all: 0.64 s at 2 per second is 1.28, more than the full alpha of 1, so
  // the piece has deleted itself.
  s.frames(30);
  EXPECT_EQ(countOf(block_debris_a_class()), 0);
}

TEST(Bombs, RandomItemTurnsIntoItsOutcome) {
  FigureScene s(1, world_gameLocal, kOpen);
  player_figure* f = s.figure(0, 1, 1);
  // Find a seed whose first two draws give a = 0 and b = 4 (the heart).
  u32 seed = 0;
  // Repeats the two draws of a random item in their order, first % 4 and then % 5, until a seed
  // gives the wanted pair.
  for (;; ++seed) {
    ZXrandomSeed(seed);
    const i32 a = ZXrandom() % 4;
    const i32 b = ZXrandom() % 5;
    if (a == 0 && b == 4) break;
  }
  const f32 at[3] = {2.5f, 0.0f, 2.5f};
  upgrade_item* item = static_cast<upgrade_item*>(ZS_obj_create(upgrade_item_class()));
  upgrade_item_init(item, nullptr, item_random, at);
  // Seeded directly before the call, so that draws made while the item was created cannot shift
  // the outcome.
  ZXrandomSeed(seed);
  // Asking for the kind of a random item draws its outcome and puts a notice on the figure: an
  // icon, shown for 2.3 s.
  EXPECT_EQ(upgrade_item_kind(item, f), item_heart);
  EXPECT_EQ(f->itemDisplayTime, 2.3f);
  // The id has its top bit set, so it is compared as the negative i32 the figure stores.
  EXPECT_EQ(f->itemIcon, static_cast<i32>(0xA000FB16 + 48));
  // Other items leave the notice alone.
  f->itemDisplayTime = 0.0f;
  upgrade_item* crown = static_cast<upgrade_item*>(ZS_obj_create(upgrade_item_class()));
  upgrade_item_init(crown, nullptr, item_crown, at);
  EXPECT_EQ(upgrade_item_kind(crown, f), item_crown);
  EXPECT_EQ(f->itemDisplayTime, 0.0f);
}

}  // namespace
