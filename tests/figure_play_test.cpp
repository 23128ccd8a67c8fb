// The player figure's bombs, special items, pickups, hits, death and
// respawn, and the points of explosions, through the real frame loop with
// injected keys on fixture arenas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/objects.h"
#include "game/arena/arena.h"
#include "game/arena/model_ids.h"
#include "game/arena/rotating_barrier.h"
#include "game/arena/round_check.h"
#include "game/arena/teleporter.h"
#include "game/bombs/conveyor_bomb.h"
#include "game/bombs/destructible_block.h"
#include "game/bombs/explosion.h"
#include "game/bombs/explosion_flame.h"
#include "game/bombs/lobbed_bomb.h"
#include "game/bombs/sliding_bomb.h"
#include "game/bombs/timed_bomb.h"
#include "game/bombs/upgrade_item.h"
#include "game/figures/crown_follower.h"
#include "game/figures/player_figure.h"
#include "game/world/settings.h"
#include "platform/input/input_keys.h"
#include "tests/figure_scene.h"

namespace {

using kftest::FigureScene;

// Codes passed to FigureScene::key. The arrows, bomb key and extra key drive player 0; the test
// with two walking figures has its own code for player 1.
constexpr u8 kUp = PLkeyUp, kDown = 0xD0, kLeft = 0xCB, kRight = 0xCD;
constexpr u8 kBomb = PLkeyReturn, kExtra = PLkeyRightControl;

// Nine cells by seven with a wall all round, so x runs from 1 to 7 and y from 1 to 5 on the floor.
// A string's index is its y, and the up key walks towards greater y.
const std::initializer_list<const char*> kOpen = {
    "#########", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#", "#########"};

// Calls a method through its slot number, with the object itself as first argument. The function
// type is built from the argument types as passed, so they must match the slot's own: that is why
// callers cast an item to ZS_object* first.
template <class R = void, class... A>
R call(ZS_object* obj, int slot, A... args) {
  return ZS_slotAs<R(ZS_object*, A...)>(obj, slot)(obj, args...);
}

// One press: down for a frame, up for a frame.
void press(FigureScene& s, u8 key) {
  // The frame with the key up matters as much as the one with it down: a key that stays down lays
  // a single bomb, so without the release a second press would not count.
  FigureScene::key(key, true);
  s.frame();
  FigureScene::key(key, false);
  s.frame();
}

// Counts the references that still lead to a bomb. The tests rely on a slot becoming empty when
// its bomb has gone off.
i32 bombsOf(const player_figure* f) {
  i32 n = 0;
  for (ZS_objref b : f->bombs)
    if (b) ++n;
  return n;
}

// Collects the live objects whose class is exactly the one given, by comparing class heads, so an
// object of a derived class is not counted. The result is a snapshot: after another frame its
// pointers may lead to objects that are gone.
template <class T>
std::vector<T*> all(const ZS_class& cls) {
  std::vector<T*> out;
  for (i32 i = 0; i < ZS_obj_count(); ++i)
    if (ZS_object* o = ZS_obj_by_index(i); o && ZS_obj_class(o) == &cls.head()) out.push_back(static_cast<T*>(o));
  return out;
}

// Puts the figure at the centre of a cell: (3, 1) becomes 3.5 and 1.5. The cell's y is the third
// coordinate, and height, facing and velocity stay as they were.
void moveTo(player_figure* f, i32 x, i32 y) {
  f->position[0] = static_cast<f32>(x) + 0.5f;
  f->position[2] = static_cast<f32>(y) + 0.5f;
}

// Items written to the record have no effect by themselves; the start-round method is what turns
// them into capacity, range, charges and flags on the figure. Slots not named keep what they hold.
void setItems(player_figure* f, std::initializer_list<std::pair<i32, i32>> slotKinds) {
  player_record& r = player_at(f->playerIndex);
  for (auto [slot, kind] : slotKinds) r.items[slot] = kind;
  call(f, player_figure_slotStartRound);
}

// An entry of -1 means empty. Only items and stock are cleared; lives, team, the remote flag and
// the round's counts stay.
void clearRecord(i32 player) {
  player_record& r = player_at(player);
  for (i32& k : r.items) k = -1;
  for (i32& k : r.stock) k = -1;
}

// Places an item where the figure stands without giving it to the figure, so that the caller can
// change its model or position before it is touched.
upgrade_item* itemAt(arena* a, i32 kind, const player_figure* f) {
  upgrade_item* item = static_cast<upgrade_item*>(ZS_obj_create(upgrade_item_class()));
  return static_cast<upgrade_item*>(upgrade_item_init(item, a->scenery, kind, f->position));
}

// Calls the touch method directly, so the effect on figure and record can be read at once, with no
// frame run in between.
void pickUp(FigureScene& s, player_figure* f, i32 kind) {
  upgrade_item* item = itemAt(s.theArena(), kind, f);
  call(f, base_slotTouch, static_cast<ZS_object*>(item));
}

// A figure for these tests: the player's record emptied, no starting shield.
player_figure* figure(FigureScene& s, i32 player, i32 x, i32 y) {
  // The record is found by player index and is not part of the figure, so it is emptied before the
  // figure is made. The shield is then removed because hits are ignored while it lasts, and the
  // scale set because a blinking figure may be at 0.
  clearRecord(player);
  player_figure* f = s.figure(player, x, y);
  f->shieldTime = 0.0f;
  f->scale = 1.0f;
  return f;
}

// Unlike a press, this walks the figure and turns it to the key's direction; the four frames after
// the release let it come to rest.
void hold(FigureScene& s, u8 key, i32 frames = 12) {
  FigureScene::key(key, true);
  s.frames(frames);
  FigureScene::key(key, false);
  s.frames(4);
}

// ---- bombs ---------------------------------------------------------------------------------

TEST(FigureBombs, CapacityAndOneBombACell) {
  // With no items the capacity is 2. The second press fails because of the cell and the fourth
  // because of the capacity; after one bomb has gone off, the fifth succeeds in the cell where the
  // fourth failed.
  FigureScene s(1, world_gameLocal, kOpen);
  player_figure* f = figure(s, 0, 1, 1);
  s.frame();
  press(s, kBomb);
  press(s, kBomb);
  EXPECT_EQ(bombsOf(f), 1) << "no second bomb in a cell";
  moveTo(f, 3, 1);
  press(s, kBomb);
  EXPECT_EQ(bombsOf(f), 2);
  moveTo(f, 5, 1);
  press(s, kBomb);
  EXPECT_EQ(bombsOf(f), 2) << "capacity 2";
  EXPECT_EQ(f->bombsLaid, 2);
  // Ends the fuse at once instead of waiting for it. With range 1 the fire from x 1 gets no
  // further than x 2, so the bomb at x 3 and the figure at x 5 are untouched.
  static_cast<timed_bomb*>(f->bombs[8])->fuse = 0.0f;  // the first went into the highest slot
  s.frames(3);
  EXPECT_EQ(bombsOf(f), 1);
  press(s, kBomb);
  EXPECT_EQ(bombsOf(f), 2);
}

TEST(FigureBombs, AHeldBombKeyLaysOneBomb) {
  FigureScene s(1, world_gameLocal, kOpen);
  player_figure* f = figure(s, 0, 1, 1);
  s.frame();
  FigureScene::key(kBomb, true);
  // The figure has to walk while the bomb key is down. Standing still, the rule of one bomb a cell
  // would hide a key that repeats.
  FigureScene::key(kRight, true);
  s.frames(40);
  FigureScene::key(kBomb, false);
  FigureScene::key(kRight, false);
  EXPECT_EQ(f->bombsLaid, 1);
}

TEST(FigureBombs, CrownAndGhostLayNothingAutoLayLaysEvenSo) {
  FigureScene s(1, world_gameLocal, kOpen);
  player_figure* f = figure(s, 0, 2, 2);
  s.frame();
  f->hasCrown = 1;
  press(s, kBomb);
  f->hasCrown = 0;
  f->ghostTime = 5.0f;
  press(s, kBomb);
  EXPECT_EQ(bombsOf(f), 0);
  // Crown and ghost now apply together, and the range is raised to 4, so the single bomb of range
  // 1 below shows that auto-lay passes over both bans and the figure's own range.
  f->hasCrown = 1;
  f->flameRange = 4;
  // Kind 15 comes only out of a random item: its model is set here.
  upgrade_item* autoLay = itemAt(s.theArena(), item_plusBomb, f);
  autoLay->model = itemModelAutoLay;
  call(f, base_slotTouch, static_cast<ZS_object*>(autoLay));
  EXPECT_EQ(f->autoLayTime, 5.0f);
  s.frame();
  ASSERT_EQ(bombsOf(f), 1);
  const timed_bomb* b = static_cast<const timed_bomb*>(f->bombs[8]);
  EXPECT_EQ(b->range, 1);
  EXPECT_LE(b->fuse, 0.85f);
  EXPECT_GT(b->fuse, 0.8f);
}

TEST(FigureBombs, ConveyorBombsAlongTheBelt) {
  struct Case {
    i32 overlay;
    f32 vx, vz;
  };
  // The belts run towards greater y, smaller y, smaller x and greater x, in this order, and carry
  // the bomb at speed 6 with nothing on the other axis.
  const Case cases[] = {{2, 0, 6}, {3, 0, -6}, {4, -6, 0}, {5, 6, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.overlay);
    FigureScene s(1, world_gameLocal, kOpen);
    player_figure* f = figure(s, 0, 3, 3);
    // The remote item would give an ordinary bomb a hold number, as the next test shows; here it
    // proves that a bomb on a belt gets none.
    setItems(f, {{0, item_remote}});
    s.theArena()->overlayGrid[arena_cellIndex(3, 3)] = c.overlay;
    call(f, player_figure_slotLayBomb);
    auto bombs = all<conveyor_bomb>(conveyor_bomb_class());
    ASSERT_EQ(bombs.size(), 1u);
    EXPECT_EQ(bombs[0]->velocity[0], c.vx);
    EXPECT_EQ(bombs[0]->velocity[2], c.vz);
    EXPECT_EQ(bombs[0]->hold, 0) << "never held";
  }
}

TEST(FigureBombs, RemoteTriggerSetsOffTheOldestThenAll) {
  FigureScene s(1, world_gameLan, kOpen);
  arena* a = s.theArena();
  player_figure* f = figure(s, 0, 1, 1);
  // A kick waits in the stock, to be moved up when the remote item is used up at the end of the
  // test.
  player_at(0).stock[0] = item_kick;
  // The two plusBomb items raise the capacity from 2 to 4, so that all three bombs can be laid.
  setItems(f, {{0, item_remote}, {1, item_plusBomb}, {2, item_plusBomb}});
  ASSERT_EQ(f->remoteCharges, 7);
  for (i32 x : {1, 3, 5}) {
    moveTo(f, x, 1);
    call(f, player_figure_slotLayBomb);
  }
  std::vector<timed_bomb*> laid;
  // Bombs fill the slots from 8 downwards, so reading 8, 7, 6 gives them in the order they were
  // laid.
  for (i32 slot = 8; slot >= 6; --slot) laid.push_back(static_cast<timed_bomb*>(f->bombs[slot]));
  EXPECT_EQ(laid[0]->hold, 1);
  EXPECT_EQ(laid[1]->hold, 2);
  EXPECT_EQ(laid[2]->hold, 3);
  // Each laid bomb is recorded for the other machines: what = 0 with its hold.
  ASSERT_EQ(ZS_vec_count(a->bombEvents), 3);
  for (i32 i = 0; i < 3; ++i) {
    const arena_bombEvent& e = ZS_vec_at<arena_bombEvent>(a->bombEvents, i);
    EXPECT_EQ(e.what, 0);
    EXPECT_EQ(e.hold, i + 1);
    EXPECT_EQ(e.x, 1 + 2 * i);
    EXPECT_EQ(e.range, 1);
  }
  s.frames(200);
  EXPECT_EQ(bombsOf(f), 3) << "held bombs wait";
  // Empties the list of explosion events, so that the count of 1 below belongs to this trigger
  // alone.
  ZS_vec_shrink(&a->explodeEvents, ZS_plainDesc(1).words(), ZS_vec_count(a->explodeEvents));
  // Not a press, which would run a second frame: the bomb must be looked at while it has left its
  // main state but still exists.
  FigureScene::key(kExtra, true);
  s.frame();
  FigureScene::key(kExtra, false);
  EXPECT_NE(laid[0]->stateId, ZS_mainStateId) << "the smallest hold goes off";
  EXPECT_EQ(laid[1]->stateId, ZS_mainStateId);
  EXPECT_EQ(laid[2]->stateId, ZS_mainStateId);
  EXPECT_EQ(f->remoteCharges, 6);
  ASSERT_EQ(ZS_vec_count(a->explodeEvents), 1);
  EXPECT_EQ(ZS_vec_at<arena_explodeEvent>(a->explodeEvents, 0).x, 1);
  s.frame();
  // The last charge sets off every own bomb, and the next special item moves up.
  EXPECT_EQ(bombsOf(f), 2);
  // Jumps from 6 charges to the last one, whose effect differs from that of the others.
  f->remoteCharges = 1;
  press(s, kExtra);
  s.frame();
  EXPECT_EQ(bombsOf(f), 0) << "every own bomb went off";
  EXPECT_EQ(f->hasRemote, 0);
  // The kick has gone from the stock to slot 0 and is already in force, with its own 4 charges,
  // without a new round being started.
  EXPECT_EQ(player_at(0).items[0], item_kick);
  EXPECT_EQ(f->hasKick, 1);
  EXPECT_EQ(f->kickCharges, 4);
}

TEST(FigureBombs, KickOnlyABombInTheFacingCell) {
  FigureScene s(1, world_gameLocal, kOpen);
  arena* a = s.theArena();
  player_figure* f = figure(s, 0, 2, 3);
  setItems(f, {{0, item_kick}});
  s.frame();
  // Turns the figure to face right. It also walks it away from its cell, which is why it is moved
  // back to (2, 3) before the bomb is placed at (3, 3), the cell it then faces.
  hold(s, kRight);
  press(s, kExtra);
  EXPECT_EQ(f->kickCharges, 4) << "no bomb: no charge";
  EXPECT_EQ(f->kickPhase, 0);
  moveTo(f, 2, 3);
  timed_bomb* b = static_cast<timed_bomb*>(ZS_obj_create(timed_bomb_class()));
  timed_bomb_init(b, f, 3, 3, 2, 0, 0, f);
  s.frames(20);
  press(s, kExtra);
  EXPECT_EQ(f->kickCharges, 3);
  EXPECT_NE(f->kickPhase, 0);
  // Facing right is towards greater x, so the whole speed of 10 lies on the first axis.
  EXPECT_NEAR(b->kickVelocity[0], 10.0f, 1e-5f);
  EXPECT_NEAR(b->kickVelocity[2], 0.0f, 1e-5f);
  // Phase 1 is the swing before the foot meets the bomb. The limit of 30 frames makes a kick that
  // gets stuck fail the check below instead of looping for ever.
  for (i32 i = 0; i < 30 && f->kickPhase == 1; ++i) s.frame();
  EXPECT_EQ(f->kickPhase, 2) << "the follow-through";
  s.frame();
  // The kicked bomb goes on as a sliding_bomb, and its old cell no longer has a bomb in it.
  auto sliders = all<sliding_bomb>(sliding_bomb_class());
  ASSERT_EQ(sliders.size(), 1u);
  EXPECT_GT(sliders[0]->velocity[0], 9.0f);
  EXPECT_EQ(arena_bombAt(a, 3, 3), nullptr);
  for (i32 i = 0; i < 30 && f->kickPhase == 2; ++i) s.frame();
  EXPECT_EQ(f->kickPhase, 0);
}

TEST(FigureBombs, ThrowMakesTheLobbedBombOnceAfterFrame13_1) {
  FigureScene s(1, world_gameLocal, kOpen);
  player_figure* f = figure(s, 0, 2, 3);
  setItems(f, {{0, item_throw}});
  s.frame();
  FigureScene::key(kExtra, true);
  s.frame();
  FigureScene::key(kExtra, false);
  EXPECT_EQ(f->throwPhase, 1);
  // The throw takes up a bomb and a charge in its first frame, long before the lobbed bomb exists,
  // so the capacity counts it from the start.
  EXPECT_EQ(f->bombsLaid, 1) << "counted at its start";
  EXPECT_EQ(f->throwCharges, 4);
  i32 made = 0;
  for (i32 i = 0; i < 60 && f->throwPhase; ++i) {
    // Taken before the step, since the animation advances within it. The check below fails only if
    // the animation was at 13.1 or less both before and after the step that brought the bomb.
    const bool before = f->frame <= 13.1f;
    s.frame();
    const i32 now = static_cast<i32>(all<lobbed_bomb>(lobbed_bomb_class()).size());
    if (now > made) {
      EXPECT_FALSE(before && f->frame <= 13.1f);
    }
    // Keeps the highest number seen at one time, so the bomb's landing does not lower the result,
    // while two in the air together would give 2.
    made = std::max(made, now);
  }
  EXPECT_EQ(made, 1);
  EXPECT_EQ(f->throwPhase, 0);
}

// ---- items ---------------------------------------------------------------------------------

TEST(FigureItems, PickupsFillTheSlotsFromTheTop) {
  FigureScene s(1, world_gameLocal, kOpen);
  player_figure* f = figure(s, 0, 1, 1);
  pickUp(s, f, item_plusBomb);
  pickUp(s, f, item_plusRange);
  pickUp(s, f, item_speedUp);
  const player_record& r = player_at(0);
  // Ordinary items take slots 7, 6 and 5 in turn, at 5 points each. Each adds one to its value:
  // capacity 2 to 3, range 1 to 2, speed 0 to 1.
  EXPECT_EQ(r.items[7], item_plusBomb);
  EXPECT_EQ(r.items[6], item_plusRange);
  EXPECT_EQ(r.items[5], item_speedUp);
  EXPECT_EQ(f->score, 15);
  EXPECT_EQ(f->bombCapacity, 3);
  EXPECT_EQ(f->flameRange, 2);
  EXPECT_EQ(f->speedLevel, 1);
  // A special item goes into slot 0; a second one waits.
  pickUp(s, f, item_kick);
  // Slot 0 holds the special item in use. The kick finds it empty; the remote finds it taken and
  // goes to the next free slot from the top, 4.
  EXPECT_EQ(r.items[0], item_kick);
  pickUp(s, f, item_remote);
  EXPECT_EQ(r.items[4], item_remote);
  EXPECT_EQ(f->hasKick, 1);
  // Using up the kick moves the waiting remote from slot 4 to slot 0, leaves 4 empty and sets the
  // figure's powers anew.
  call(f, player_figure_slotSpecialUsedUp);
  EXPECT_EQ(r.items[0], item_remote);
  EXPECT_EQ(r.items[4], -1);
  EXPECT_EQ(f->hasRemote, 1);
  // A touched item is still an object until the next frame, so the count is taken after one.
  s.frame();
  EXPECT_EQ(all<upgrade_item>(upgrade_item_class()).size(), 0u) << "picked items go";
}

TEST(FigureItems, AFullRecordDropsTheItemAndCapsAtEight) {
  FigureScene s(1, world_gameLocal, kOpen);
  player_figure* f = figure(s, 0, 1, 1);
  player_record& r = player_at(0);
  // No slot is left in either list. The base capacity of 2 with a plusBomb in every slot would
  // pass 8, so the value read is the cap.
  for (i32& k : r.items) k = item_plusBomb;
  for (i32& k : r.stock) k = item_kick;
  call(f, player_figure_slotStartRound);
  EXPECT_EQ(f->bombCapacity, 8);
  pickUp(s, f, item_plusRange);
  // The pickup still earns its 5 points although the item finds no room.
  EXPECT_EQ(f->score, 5);
  for (i32 k : r.stock) EXPECT_EQ(k, item_kick);
  for (i32& k : r.items) k = item_plusRange;
  call(f, player_figure_slotStartRound);
  EXPECT_EQ(f->flameRange, 8);
}

// Two figures walk onto one item from both sides and touch it in the same
// physics step: the first takes it, the second finds it already going.
TEST(FigureItems, OneItemTouchedByTwoFiguresAtOnceGoesToOne) {
  constexpr u8 kLeftOfSet1 = 0x1f;
  for (i32 kind : {item_plusBomb, item_crown}) {
    SCOPED_TRACE(kind);
    FigureScene s(2, world_gameLocal, kOpen);
    player_figure* f0 = figure(s, 0, 2, 2);
    player_figure* f1 = figure(s, 1, 4, 2);
    s.frame();
    // Midway between the figures at x 2.5 and 4.5, so that both reach it in the same step.
    itemAt(s.theArena(), kind, f0)->position[0] = 3.5f;
    auto taken = [] { return all<upgrade_item>(upgrade_item_class()).empty(); };
    FigureScene::key(kRight, true);
    FigureScene::key(kLeftOfSet1, true);
    for (i32 n = 0; !taken() && n < 60; ++n) s.frame();
    FigureScene::key(kRight, false);
    FigureScene::key(kLeftOfSet1, false);
    ASSERT_TRUE(taken()) << "the item was not taken";
    EXPECT_EQ(f0->score + f1->score, 5) << "one pickup's points";
    // Each figure starts with capacity 2, so one pickup gives 5 in all. Had both taken the item,
    // the sum would be 6 and the score 10.
    EXPECT_EQ(f0->bombCapacity + f1->bombCapacity, kind == item_plusBomb ? 5 : 4);
    EXPECT_EQ(f0->hasCrown + f1->hasCrown, kind == item_crown ? 1 : 0);
    EXPECT_EQ(all<crown_follower>(crown_follower_class()).size(), kind == item_crown ? 1u : 0u);
  }
}

TEST(FigureItems, ShieldBlinksEvery0_2Seconds) {
  FigureScene s(1, world_gameLocal, kOpen);
  player_figure* f = figure(s, 0, 1, 1);
  s.frame(10);
  // Shield time and blink phase are both set, so that the samples start from a known point
  // whatever the earlier frame did.
  f->shieldTime = 1.0f;
  f->blinkPhase = 0.0f;
  std::vector<i32> shown;
  // The first sample comes after one step, so samples 0 to 8 are hidden, 9 to 18 shown, 19 to 28
  // hidden and 29 to 38 shown; sample 39 begins the next hidden run.
  for (i32 i = 0; i < 40; ++i) {
    s.frame(10);
    shown.push_back(f->scale == 1.0f ? 1 : 0);
  }
  // 20 per second, shown while trunc(phase / 2) is 1: 10 frames hidden, 10 shown.
  for (i32 i = 0; i < 40; ++i) EXPECT_EQ(shown[i], (i + 1) / 10 % 2) << i;
  // These 0.8 s after the 0.4 s above outlast the shield's 1 s. The figure must end visible, in
  // whichever half of a blink the shield ran out.
  s.frames(80, 10);
  EXPECT_EQ(f->shieldTime, 0.0f);
  EXPECT_EQ(f->scale, 1.0f);
}

TEST(FigureItems, InvertTwiceCancelsAndInvertsTheKeys) {
  FigureScene s(1, world_gameLocal, kOpen);
  player_figure* f = figure(s, 0, 4, 3);
  pickUp(s, f, item_invert);
  EXPECT_EQ(f->invertTime, 15.0f);
  s.frame();
  FigureScene::key(kRight, true);
  s.frames(20);
  FigureScene::key(kRight, false);
  EXPECT_LT(f->velocity[0], 0.0f) << "right goes left";
  pickUp(s, f, item_invert);
  // A second pickup during the first one's 15 s ends the inversion; the times are not added.
  EXPECT_EQ(f->invertTime, 0.0f);
}

TEST(FigureItems, AGhostStaysOneInsideAWallOrOnABarrierCentre) {
  FigureScene s(1, world_gameLocal, {"#########", "#..#....#", "#.......#", "#########"});
  arena* a = s.theArena();
  a->overlayGrid[arena_cellIndex(3, 1)] = overlaySolid;
  // Blocked and free are both set, so a test for the free flag alone would take this cell for open
  // floor and end the ghost inside the barrier.
  a->cellFlags[arena_cellIndex(5, 1)] = cellBlocked | cellFree;  // a barrier's centre: flags 0x03
  player_figure* f = figure(s, 0, 1, 1);
  setItems(f, {{0, item_ghost}});
  s.frame();
  press(s, kExtra);
  EXPECT_GT(f->ghostTime, 14.0f);
  EXPECT_TRUE(f->flags & noCollision);
  for (i32 cell : {3, 5}) {
    SCOPED_TRACE(cell);
    moveTo(f, cell, 1);
    // On open floor this would run out within the five frames. Inside a blocked cell the time is
    // kept above 0, since a solid figure would be stuck there.
    f->ghostTime = 0.01f;
    s.frames(5);
    EXPECT_GT(f->ghostTime, 0.0f) << "still a ghost inside";
    EXPECT_TRUE(f->flags & noCollision);
  }
  // On open floor the ghost does end, and its end undoes everything: collision and ground
  // following return, and the item leaves slot 0.
  moveTo(f, 2, 2);
  f->ghostTime = 0.01f;
  s.frames(3);
  EXPECT_LE(f->ghostTime, 0.0f);
  EXPECT_FALSE(f->flags & noCollision);
  EXPECT_TRUE(f->flags & followGround);
  EXPECT_EQ(f->hasGhost, 0);
  EXPECT_EQ(player_at(0).items[0], -1);
}

// ---- hits and death ------------------------------------------------------------------------

void hit(player_figure* f) { call(f, walker_slotHit); }

TEST(FigureHits, IgnoredCases) {
  struct Case {
    const char* name;
    void (*prepare)(player_figure*);
  };
  // Each case sets one condition on a fresh scene, so that condition alone must stop the hit. The
  // lambdas capture nothing, which lets them be stored as plain function pointers.
  const Case cases[] = {
      {"out of play", [](player_figure* f) { f->outOfPlay = 1; }},
      {"jumping", [](player_figure* f) { f->stateId = player_figure_stateIdJump; }},
      {"dancing", [](player_figure* f) { f->stateId = player_figure_stateIdDance; }},
      {"shielded", [](player_figure* f) { f->shieldTime = 0.5f; }},
      {"ghosting", [](player_figure* f) { f->ghostTime = 0.5f; }},
      {"remote", [](player_figure*) { player_at(0).remote = 1; }},
      {"on a bomb", [](player_figure* f) { f->onBombFrames = 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FigureScene s(1, world_gameLocal, kOpen);
    player_figure* f = figure(s, 0, 1, 1);
    // Comes after the figure is made, because figure() sets the shield to 0 and would undo the
    // shielded case.
    c.prepare(f);
    hit(f);
    EXPECT_EQ(f->died, 0);
    EXPECT_NE(f->stateId, player_figure_stateIdDying);
  }
}

TEST(FigureHits, TheSinglePlayerGaugeAbsorbsAThirdOfASecondAtPower1) {
  FigureScene s(1, world_gameSingle, kOpen);
  settings_get()->game_power = 1;
  player_figure* f = figure(s, 0, 1, 1);
  call(f, player_figure_slotResetHealth);
  EXPECT_EQ(f->drainRate, 3.0f);
  // No frame runs in this test, so the frame time is set by hand. Each hit takes 0.016 * 3 = 0.048
  // from the gauge: 20 hits take 0.96 and the 21st passes 1.
  ZS_frame_dt = 0.016f;
  for (i32 i = 0; i < 20; ++i) hit(f);  // 0.32 s of flames
  EXPECT_EQ(f->died, 0);
  EXPECT_EQ(f->outOfPlay, 0);
  hit(f);  // past 1/3 s
  EXPECT_EQ(f->died, 1);
  // Sets the power to 5 for whatever runs next, since the settings are not part of this figure or
  // its record.
  settings_get()->game_power = 5;
}

TEST(FigureHits, TwoHeartsTwoCheersThenTheThirdHitKills) {
  FigureScene s(1, world_gameLocal, kOpen);
  player_figure* f = figure(s, 0, 1, 1);
  setItems(f, {{7, item_heart}, {6, item_heart}});
  s.frame();
  for (i32 round = 0; round < 2; ++round) {
    hit(f);
    EXPECT_EQ(f->died, 0);
    EXPECT_EQ(f->stateId, player_figure_stateIdDance);
    // Long enough for the cheer to end. A figure in its dance state ignores hits, so the next
    // round has to wait for the main state.
    s.frames(40);
    EXPECT_EQ(f->stateId, ZS_mainStateId);
    EXPECT_GT(f->shieldTime, 2.0f);
    // The heart's shield would swallow the next hit.
    f->shieldTime = 0.0f;
  }
  EXPECT_EQ(f->hearts, 0);
  hit(f);
  EXPECT_EQ(f->died, 1);
  EXPECT_EQ(f->stateId, player_figure_stateIdDying);
}

TEST(FigureHits, WhatDeathCostsInSinglePlayer) {
  struct Case {
    i32 world, level;
    std::vector<std::pair<i32, i32>> items;  // slot, kind
    i32 stock0;
    i32 lostSlot;  // -1: nothing; 8: stock 0
  };
  // The first level of the first world costs nothing. Elsewhere the item in slot 0 goes; with slot
  // 0 empty, the lowest filled slot goes, here 3 and not 7, which is the one filled last. With no
  // items at all the first stock entry is lost.
  const Case cases[] = {
      {0, 0, {{0, item_kick}, {7, item_plusBomb}}, item_heart, -1},
      {0, 1, {{0, item_kick}, {7, item_plusBomb}}, item_heart, 0},
      {1, 0, {{7, item_plusBomb}, {3, item_plusRange}}, item_heart, 3},
      {1, 0, {}, item_heart, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.world * 10 + c.level);
    FigureScene s(1, world_gameSingle, kOpen);
    world* w = s.theWorld();
    w->worldIndex = c.world;
    w->levelIndex = c.level;
    player_figure* f = figure(s, 0, 1, 1);
    player_record& r = player_at(0);
    r.lives = 3;
    for (auto [slot, kind] : c.items) r.items[slot] = kind;
    r.stock[0] = c.stock0;
    call(f, player_figure_slotStartRound);
    timed_bomb* held = nullptr;
    // Gives the figure a bomb of its own, far from where it stands, to show that losing the
    // special item sets off the bombs laid with it.
    if (c.lostSlot == 0) {
      held = static_cast<timed_bomb*>(ZS_obj_create(timed_bomb_class()));
      timed_bomb_init(held, f, 4, 4, 1, 5, 0, f);
      ZS_objref_assign(&f->bombs[3], held);
    }
    // A copy, because r refers to the live record that the death changes. Every slot except the
    // lost one is compared with it.
    const player_record before = r;
    f->health = 0.0f;  // the gauge lets this hit kill
    hit(f);
    ASSERT_EQ(f->died, 1);
    for (i32 i = 0; i < player_itemCount; ++i) EXPECT_EQ(r.items[i], i == c.lostSlot ? -1 : before.items[i]) << i;
    EXPECT_EQ(r.stock[0], c.lostSlot == 8 ? -1 : before.stock[0]);
    if (held) {
      EXPECT_EQ(held->stateId, timed_bomb_stateExplode) << "slot 0 sets off the bombs";
    }
    EXPECT_EQ(r.roundDeaths, 1);
    // The world, in its life-lost state, suspends the objects before the
    // dying figure runs again; the test world does not, so the first loss counts.
    for (i32 i = 0; i < 60 && r.lives == 3; ++i) s.frame();
    EXPECT_EQ(r.lives, 2) << "one life per death";
  }
}

TEST(FigureHits, RespawnAfterShrinkingOrWaitInHeroOfTheDay) {
  for (i32 mode : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(mode);
    FigureScene s(3, world_gameLocal, kOpen);
    s.theWorld()->mpMode = mode;
    player_figure* f = figure(s, 0, 1, 1);
    figure(s, 1, 5, 3);
    figure(s, 2, 5, 5);
    hit(f);
    ASSERT_EQ(f->outOfPlay, 1);
    // The direct hit has no bomb owner behind it, so the captor is entered by hand.
    f->capturedBy = 1;
    s.frames(90);
    if (mode < 5) {
      EXPECT_EQ(f->stateId, ZS_mainStateId);
      EXPECT_EQ(f->outOfPlay, 0);
      EXPECT_GT(f->shieldTime, 1.5f);
      EXPECT_EQ(f->scale, f->scale > 0.0f ? f->scale : 1.0f);
    } else {
      EXPECT_EQ(f->stateId, player_figure_stateIdHeroWait);
      EXPECT_EQ(f->scale, 0.0f);
      // Noted while the figure waits, because in this mode it has to come back in place, whereas
      // the other modes respawn it by themselves.
      const f32 x = f->position[0];
      f->releaseFlag = 1;
      s.frame();
      EXPECT_EQ(f->stateId, ZS_mainStateId);
      EXPECT_EQ(f->outOfPlay, 0);
      EXPECT_EQ(f->shieldTime, 3.0f);
      EXPECT_EQ(f->position[0], x) << "back where it died";
    }
  }
}

// ---- points ----------------------------------------------------------------------------------

TEST(ExplosionPoints, BlocksBombsAndKillsByMode) {
  struct Case {
    const char* name;
    i32 type, mode;
    bool selfKill, sameTeam, victimCrowned, remoteOwner;
    i32 captives;
    i32 ownerScore;   // after the kill, from 0
    i32 ownerKills;
  };
  // A plain kill gives 20. The crown adds 15 in mode 3 but nothing in mode 4, two captives add 30
  // in mode 5, and a team mate gives 0. The kill itself is counted in every case, even where it
  // earns no points.
  const Case cases[] = {
      {"match", world_gameLocal, 1, false, false, false, false, 0, 20, 1},
      {"team mate", world_gameLocal, 2, false, true, false, false, 0, 0, 1},
      {"other team", world_gameLocal, 2, false, false, false, false, 0, 20, 1},
      {"king", world_gameLocal, 3, false, false, true, false, 0, 35, 1},
      {"king team mate", world_gameLocal, 4, false, true, true, false, 0, 0, 1},
      {"king other team", world_gameLocal, 4, false, false, true, false, 0, 20, 1},
      {"hero with two captives", world_gameLocal, 5, false, false, false, false, 2, 50, 1},
      {"self-kill", world_gameLocal, 1, true, false, false, false, 0, 0, 1},
      {"self-kill in single player", world_gameSingle, 1, true, false, false, false, 0, 0, 1},
      {"self-kill in hero", world_gameLocal, 5, true, false, false, false, 0, 0, 1},
      {"remote owner", world_gameLan, 1, false, false, false, true, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FigureScene s(5, c.type, kOpen);
    s.theWorld()->mpMode = c.mode;
    player_figure* owner = figure(s, 0, 1, 1);
    player_figure* victim = c.selfKill ? owner : figure(s, 1, 3, 3);
    player_at(0).team = 1;
    player_at(1).team = c.sameTeam ? 1 : 2;
    player_at(0).remote = c.remoteOwner ? 1 : 0;
    // The captives are out of play and held by player 1, the victim, so killing it is what brings
    // the extra points.
    for (i32 i = 0; i < c.captives; ++i) {
      player_figure* captive = figure(s, 2 + i, 5, 1 + i);
      captive->outOfPlay = 1;
      captive->capturedBy = 1;
    }
    if (c.victimCrowned) call(victim, player_figure_slotTakeCrown);
    victim->health = 0.0f;  // the single player's gauge lets this hit kill
    victim->capturedBy = 7;  // left from an earlier capture
    // A self-kill starts from 15 so that a loss can be seen: the score drops to 0 in the
    // multiplayer modes and stays 15 in single player.
    owner->score = c.selfKill ? 15 : 0;
    i32 x = 0, y = 0;
    // Finds the victim's cell from its position and sets fire to that one cell directly, so no
    // bomb or fuse is involved.
    explosionCell(victim->position, &x, &y);
    explodeCell(x, y, 0, owner, 1, 0, nullptr);
    EXPECT_EQ(victim->died, 1);
    EXPECT_EQ(owner->score, c.selfKill ? (c.type == world_gameSingle ? 15 : 0) : c.ownerScore);
    EXPECT_EQ(player_at(0).roundKills, c.ownerKills);
    if (!c.selfKill) {
      EXPECT_EQ(victim->lastKiller, 0);
    }
    if (c.mode == 5) {
      EXPECT_EQ(victim->capturedBy, 0) << "taken by the owner, or by itself";
    }
  }
}

TEST(ExplosionPoints, ABlockGivesOneABombTwo) {
  FigureScene s(1, world_gameLocal, kOpen);
  arena* a = s.theArena();
  player_figure* owner = figure(s, 0, 1, 1);
  destructible_block* block = static_cast<destructible_block*>(ZS_obj_create(destructible_block_class()));
  destructible_block_init(block, a->scenery, 0xA00051F0, 3, 3);
  // The block must also be entered in the arena's grid, which is where the check after the
  // explosion looks for it.
  arena_setObject(a, 3, 3, block);
  explodeCell(3, 3, 0, owner, 1, 0, nullptr);
  EXPECT_EQ(owner->score, 1);
  EXPECT_EQ(arena_objectAt(a, 3, 3), nullptr);
  explodeCell(3, 3, 1, owner, 1, 0, nullptr);
  EXPECT_EQ(owner->score, 1) << "the upper level blows up no block";
  // The bomb has no owner, so the 2 points that take the score from 1 to 3 go to the owner of the
  // fire.
  timed_bomb* b = static_cast<timed_bomb*>(ZS_obj_create(timed_bomb_class()));
  timed_bomb_init(b, nullptr, 5, 3, 1, 4, 0, nullptr);
  explodeCell(5, 3, 0, owner, 1, 0, nullptr);
  EXPECT_EQ(owner->score, 3);
  // Fire does not remove the bomb at once: it clears the hold, so a held bomb goes off too, and
  // leaves a fuse of 0.075.
  EXPECT_EQ(b->fuse, 0.075f);
  EXPECT_EQ(b->hold, 0);
  explodeCell(5, 3, 0, owner, 1, 0, nullptr);
  EXPECT_EQ(owner->score, 3) << "a bomb already in the fire gives nothing more";
}

// Real explosions in open floor, the owner out of their reach: a bomb gives
// its owner 2 points once, whether its own explosion finds it or another's
// fire sets it off, and however many frames it waits in the fire.
TEST(ExplosionPoints, EveryBombGivesTwoOnceAtEveryFrameLength) {
  for (i32 ms : {10, 16, 30})
    for (i32 bombs : {1, 2}) {
      SCOPED_TRACE(std::to_string(bombs) + " bombs in " + std::to_string(ms) + " ms frames");
      FigureScene s(1, world_gameLocal, kOpen);
      player_figure* owner = figure(s, 0, 1, 1);
      s.frame(ms);
      timed_bomb* first = static_cast<timed_bomb*>(ZS_obj_create(timed_bomb_class()));
      timed_bomb_init(first, owner, 3, 3, 2, 0, 0, owner);
      // Only the first bomb gets the short fuse. The second, two cells along the same row, lies at
      // the end of its range of 2 and is set off by its fire. The owner at (1, 1) shares neither
      // row nor column with either.
      first->fuse = 0.1f;
      if (bombs == 2)
        timed_bomb_init(static_cast<timed_bomb*>(ZS_obj_create(timed_bomb_class())), owner, 5, 3, 2, 0, 0, owner);
      // Waits for bombs, explosions and flames alike, because points could still be given while
      // any of them is left.
      auto burning = [] {
        return !all<timed_bomb>(timed_bomb_class()).empty() || !all<explosion>(explosion_class()).empty() ||
               !all<explosion_flame>(explosion_flame_class()).empty();
      };
      // The limit is about 3 s of game time at each frame length: 300 frames of 10 ms, 187 of 16
      // ms or 100 of 30 ms.
      for (i32 n = 0; burning() && n < 3000 / ms; ++n) s.frame(ms);
      ASSERT_FALSE(burning()) << "the bombs and their fire did not end";
      EXPECT_EQ(owner->died, 0);
      EXPECT_EQ(owner->score, 2 * bombs);
    }
}

TEST(ExplosionPoints, CreditKillTakesOnlyRealPlayerIndexes) {
  FigureScene s(2, world_gameLan, kOpen);
  player_figure* killer = figure(s, 0, 1, 1);
  player_figure* victim = figure(s, 1, 3, 3);
  // The first five are outside the range of players and must be ignored without reading a record
  // for them. The last is the victim's own index, which must bring player 0 nothing.
  for (i32 index : {-5, 8, 9, 10, 200, 1}) call(victim, player_figure_slotCreditKill, index);
  EXPECT_EQ(killer->score, 0);
  EXPECT_EQ(player_at(0).roundKills, 0);
  call(victim, player_figure_slotCreditKill, 0);
  EXPECT_EQ(killer->score, 20);
  EXPECT_EQ(player_at(0).roundKills, 1);
}

// ---- a round -----------------------------------------------------------------------------------

TEST(LocalRound, PlaysToThePointLimitWithScriptedInput) {
  FigureScene s(2, world_gameLocal, kOpen);
  world* w = s.theWorld();
  w->pointLimit = 20;
  w->mpMode = 1;
  player_figure* a = figure(s, 0, 1, 2);
  // Raises the range from 1 to 2, so that the fire from (1, 2) reaches player 2 at (3, 2).
  setItems(a, {{7, item_plusRange}});
  figure(s, 1, 3, 2);
  s.frame();
  // Player 1 lays a bomb of range 2 two cells from player 2 and leaves the
  // flames' cross (down, then right); player 2 waits in their way.
  press(s, kBomb);
  FigureScene::key(kDown, true);
  i32 result = 0;
  for (i32 i = 0; i < 400 && result == 0; ++i) {
    // Once below 1.6 the figure is in row 1, out of the bomb's row. It then walks right until x
    // 2.5, which also takes it out of the bomb's column, and stops there.
    if (a->position[2] < 1.6f) {
      FigureScene::key(kDown, false);
      FigureScene::key(kRight, a->position[0] < 2.5f);
    }
    s.frame();
    // The test asks for the round's end itself after each frame; 0 means that it goes on.
    result = ZS_slotAs<i32(ZS_object*)>(s.theArena(), arena_slotCheckRoundEnd)(s.theArena());
  }
  FigureScene::key(kDown, false);
  FigureScene::key(kRight, false);
  EXPECT_EQ(result, 1);
  EXPECT_GE(a->score, 20);  // the kill, and 2 for each frame its own bomb was seen in the fire
  EXPECT_EQ(player_at(0).roundKills, 1);
  EXPECT_EQ(player_at(1).roundDeaths, 1);
}

// ---- level fixtures --------------------------------------------------------------------------

TEST(FigureFixtures, ATeleporterSendsTheFigureOnAndNotBack) {
  FigureScene s(1, world_gameLocal, kOpen);
  arena* a = s.theArena();
  teleporter* pads[2];
  // The centres of cells (1, 1) and (6, 4), the same cells that are passed to the pads as numbers
  // below.
  const f32 at[2][3] = {{1.5f, 0.0f, 1.5f}, {6.5f, 0.0f, 4.5f}};
  for (i32 i = 0; i < 2; ++i) {
    pads[i] = static_cast<teleporter*>(ZS_obj_create(teleporter_class()));
    teleporter_init(pads[i], a->scenery, teleporter_model, at[i], 7, i == 0 ? 1 : 6, i == 0 ? 1 : 4, a);
  }
  player_figure* f = figure(s, 0, 3, 3);
  s.frame();  // the pads find their partners
  moveTo(f, 1, 1);
  call(f, base_slotTouch, static_cast<ZS_object*>(pads[0]));
  EXPECT_EQ(f->position[0], 6.5f);
  EXPECT_EQ(f->position[2], 4.5f);
  // The lock set on arrival is what makes the touch of the second pad do nothing; without it the
  // figure would go back and forth between the pads.
  EXPECT_EQ(f->teleportLock, 2);
  EXPECT_EQ(f->teleportLockTime, 0.25f);
  call(f, base_slotTouch, static_cast<ZS_object*>(pads[1]));
  EXPECT_EQ(f->position[0], 6.5f) << "just arrived: not sent back";
}

TEST(FigureFixtures, WalkingTowardAnArmTurnsTheBarrier) {
  FigureScene s(1, world_gameLocal, {"#########", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#",
                                     "#########"});
  arena* a = s.theArena();
  rotating_barrier* barrier = static_cast<rotating_barrier*>(ZS_obj_create(rotating_barrier_class()));
  rotating_barrier_init(barrier, a->scenery, a, 4, 3, 0);
  s.frame();
  // Makes sure of the starting position: if the arms did not lie along x, the loop below would end
  // at once and the last check would pass without a push.
  ASSERT_EQ(barrier->armsAlongX, 1);
  // From below the arm cell (3, 3), walking up toward it.
  player_figure* f = figure(s, 0, 3, 1);
  s.frame();
  FigureScene::key(kUp, true);
  // Stops at the first turn, because walking on with the key held could push the barrier again.
  for (i32 i = 0; i < 30 && barrier->armsAlongX == 1; ++i) s.frame();
  FigureScene::key(kUp, false);
  EXPECT_EQ(barrier->armsAlongX, 0) << "the push turned it";
  (void)f;
}

}  // namespace
