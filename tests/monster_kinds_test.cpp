// The monster kinds' own behaviours, each in a small arena stepped in frames
// of 16 ms with the generator seeded: the chase without a target, the thrown
// bomb, the penguin's distance rule and flight, the pac's shield and its turn
// at a bomb, the egg's hatch, the wizard's one bomb, the cannon's room rules
// and shot, the bear's smash, the clown's kick and shell, the green
// mushroom's hits and transform.

#include <string>

#include "engine/script/names.h"
#include "game/bombs/destructible_block.h"
#include "game/bombs/explosion.h"
#include "game/bombs/monster_bomb.h"
#include "game/bombs/timed_bomb.h"
#include "game/figures/player_figure.h"
#include "game/monsters/g_baer.h"
#include "game/monsters/g_ei.h"
#include "game/monsters/g_geist.h"
#include "game/monsters/g_kanone.h"
#include "game/monsters/g_kasper.h"
#include "game/monsters/g_kicker.h"
#include "game/monsters/g_pac.h"
#include "game/monsters/g_pengu.h"
#include "game/monsters/g_pilz_gr.h"
#include "game/monsters/g_robot.h"
#include "game/monsters/g_wizard.h"
#include "tests/monster_fixture.h"

namespace {

using Kinds = kftest::MonsterArena;

// Adds up the answers of ZS_obj_isa_name, so a count is right only while that function answers 0
// or 1. The tests use it both to expect one object and to wait until one appears.
i32 countOf(const char* cls) {
  i32 n = 0;
  for (i32 i = 0; i < ZS_obj_count(); ++i) n += ZS_obj_isa_name(ZS_obj_by_index(i), cls);
  return n;
}
// Gives the match with the lowest index, or null when no object has the class; callers check the
// count or the pointer before they trust the result.
ZS_object* firstOf(const char* cls) {
  for (i32 i = 0; i < ZS_obj_count(); ++i)
    if (ZS_obj_isa_name(ZS_obj_by_index(i), cls)) return ZS_obj_by_index(i);
  return nullptr;
}
// A seed whose first draw passes the test.
template <class Test>
u32 seedWhere(Test&& ok) {
  // The search has no upper bound, so the condition must be one that the first draw of some seed
  // can meet; otherwise the test hangs.
  for (u32 seed = 1;; ++seed) {
    ZXrandomSeed(seed);
    if (ok(ZXrandom())) {
      // The trial draw has moved the generator on, so it is seeded again: the next draw in the
      // game code then repeats the value that passed. Callers must therefore step at once, with no
      // other draw in between.
      ZXrandomSeed(seed);
      return seed;
    }
  }
}
// Player 0's figure as the monsters see it: the arena's players entry 0.
base* playerZero(arena* a, f32 x, f32 z) {
  // A plain base object is enough here, since the tests that use it need only a position in the
  // players entry; no player_figure is set up.
  base* p = static_cast<base*>(ZS_obj_create(base_class()));
  const f32 at[3] = {x, 0, z};
  base_init(p, 0, at, 0.0f);
  ZS_objref_assign(&a->players[0], p);
  return p;
}

TEST_F(Kinds, AChaseWithoutATargetEndsInTheSameFrame) {
  g_geist* g = monster<g_geist>(2, 5, 5);
  step();
  // The timer is set by hand so that the check falls due in the next frame instead of after a
  // wait.
  g->checkTimer = 2.0f;
  step();  // the check: into the chase
  ASSERT_EQ(g->stateId, g_stateChase);
  step();  // no player figure: no path, back at once
  EXPECT_EQ(g->stateId, monster_stateMain);
}

TEST_F(Kinds, AThrownBombStartsInTheMonstersCellAboveItAlongItsHeading) {
  g_robot* r = monster<g_robot>(10, 3, 5);
  step();
  g_setDirection(r, 1.3f, 0.0f);  // heading 90: along +x
  ASSERT_FLOAT_EQ(r->angle[1], 90.0f);
  // Off the cell's centre on purpose: 3.7 lies in cell 3, while rounding to the nearest whole
  // number would give 4. The cellX check below tells the two apart.
  r->position[0] = 3.7f;
  ZS_state_set(r, g_robot_slotThrow, g_stateThrow);
  run(0.2f);
  ASSERT_EQ(countOf("monster_bomb"), 1);
  const monster_bomb* b = static_cast<const monster_bomb*>(firstOf("monster_bomb"));
  EXPECT_EQ(b->cellX, 3);
  EXPECT_EQ(b->cellY, 5);
  EXPECT_NEAR(b->velocity[0], 10.0f, 1e-4f);
  EXPECT_FLOAT_EQ(b->velocity[2], 0.0f) << "the dominant axis only";
  // Together with the 0.2 s above this is about 0.7 s, longer than kAttackLength (0.5 s), so the
  // throw's animation has run out by now.
  run(0.5f);
  EXPECT_EQ(r->stateId, monster_stateMain) << "after the attack animation";
}

// The penguin at (5.5, 5.5): within 4 units of player 0 it hunts; beyond, it
// flees along the axis of the larger whole-unit offset, away from the
// player, and diagonally when the two are equal.
TEST_F(Kinds, ThePenguinHuntsWithinFourUnitsAndFleesBeyond) {
  // The last two cases also tell cutting off from rounding. At (9.0, 1.1) the offsets are 3.5 and
  // -4.4: cut they are 3 and 4, so z wins, but rounded they would be 4 and 4 and give a diagonal.
  // At (9.9, 1.0) the offsets 4.4 and -4.5 are equal only when cut.
  const struct {
    f32 px, pz;
    bool chase;
    f32 vxSign, vzSign;  // of the flight
  } cases[] = {
      {5.5f + 3.9f, 5.5f, true, 0, 0},
      {5.5f + 4.1f, 5.5f, false, -1, 0},  // away along x
      {5.5f, 5.5f - 4.6f, false, 0, 1},   // away along z
      {9.0f, 1.1f, false, 0, 1},          // whole-unit offsets 3 and 4: along z
      {9.9f, 1.0f, false, -1, 1},         // offsets 4.4 and 4.5: 4 and 4, diagonally
  };
  auto sign = [](f32 v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.pz));
    // Each case gets a new world and arena and the seed 7 again. SetUp reassigns w and a, so
    // nothing created in an earlier case may be used after this call; nowMs is not reset and runs
    // on.
    SetUp();
    g_pengu* p = monster<g_pengu>(6, 5, 5);
    playerZero(a, c.px, c.pz);
    step();
    p->checkTimer = 0.6f;
    step();
    if (c.chase) {
      EXPECT_EQ(p->stateId, g_stateChase);
      // The signs in a chase row are only fillers, as there is no flight to compare.
      continue;
    }
    EXPECT_NE(p->stateId, g_stateChase);
    EXPECT_FLOAT_EQ(p->checkTimer, -5.0f) << "the next check 5 s later";
    EXPECT_EQ(sign(p->velocity[0]), c.vxSign);
    EXPECT_EQ(sign(p->velocity[2]), c.vzSign);
  }
}

// The check is made due just as in the test above; the difference is that players entry 0 is left
// empty, so there is no distance to measure.
TEST_F(Kinds, WithoutPlayerZeroThePenguinStaysInItsMainState) {
  g_pengu* p = monster<g_pengu>(6, 5, 5);
  step();
  p->checkTimer = 0.6f;
  step();
  EXPECT_EQ(p->stateId, monster_stateMain);
  EXPECT_FLOAT_EQ(p->velocity[0], 0.0f);
  EXPECT_FLOAT_EQ(p->velocity[2], 0.0f);
}

TEST_F(Kinds, APacsShieldLossRestartsWithEveryHitAndThenItHunts) {
  g_pac* p = monster<g_pac>(5, 5, 5);
  step();
  hit(p);
  run(0.3f);
  ASSERT_EQ(p->stateId, monster_stateShieldLoss);
  // By the next check about 0.6 s have passed since the first hit, more than the 0.5 s of
  // kShieldLossLength, but only 0.3 s since this one. Still being in the state proves the restart;
  // another 0.3 s then ends it.
  hit(p);  // again from its start
  run(0.3f);
  EXPECT_EQ(p->stateId, monster_stateShieldLoss);
  EXPECT_EQ(p->shielded, 1);
  run(0.3f);
  EXPECT_EQ(p->shielded, 0);
  EXPECT_EQ(p->hunting, 1);
  EXPECT_NE(p->stateId, monster_stateShieldLoss);
}

TEST_F(Kinds, APacTurnsBackAtABombThatIsNotSettled) {
  g_pac* p = monster<g_pac>(5, 3, 5);
  step();
  timed_bomb* bomb = static_cast<timed_bomb*>(ZS_obj_create(timed_bomb_class()));
  timed_bomb_init(bomb, nullptr, 4, 5, 1, 0, 0, nullptr);
  for (i32 settled : {0, 1}) {
    // The touch slot is called directly with no frame in between, so the velocity read afterwards
    // is what the handler left: (1, 0.5) becomes (-1, -0.5) at the unsettled bomb and stays as it
    // is at the settled one.
    bomb->settled = settled;
    p->velocity[0] = 1.0f;
    p->velocity[2] = 0.5f;
    ZS_jump_mark([&] { ZS_slotAs<void(ZS_object*, ZS_object*)>(p, base_slotTouch)(p, bomb); });
    EXPECT_FLOAT_EQ(p->velocity[0], settled ? 1.0f : -1.0f) << "settled " << settled;
    EXPECT_FLOAT_EQ(p->velocity[2], settled ? 0.5f : -0.5f);
  }
}

TEST_F(Kinds, AnEggIsShieldedWhileItHatchesAndAHitEndsTheHatch) {
  g_ei* e = monster<g_ei>(13, 5, 5);
  step();
  ZS_jump_mark([&] { ZS_slotAs<void(ZS_object*)>(e, g_ei_slotHatch)(e); });
  EXPECT_EQ(e->shielded, 1);
  run(0.2f);
  EXPECT_EQ(e->shielded, 1);
  hit(e);
  step();
  EXPECT_EQ(e->stateId, monster_stateShieldLoss);
  run(kftest::kShieldLossLength + 0.1f);
  EXPECT_EQ(e->shielded, 0);
  // The hit cost the egg its shield and not its life, which is why the same egg can be sent into a
  // second hatch below.
  EXPECT_EQ(wasKilled(e), 0);
  // A hatch left alone ends unshielded in the chase.
  ZS_jump_mark([&] { ZS_slotAs<void(ZS_object*)>(e, g_ei_slotHatch)(e); });
  run(1.5f);
  EXPECT_EQ(e->shielded, 0);
}

TEST_F(Kinds, AWizardThrowsOneBombPerThrow) {
  g_wizard* wz = monster<g_wizard>(14, 4, 4);
  step();
  ZS_state_set(wz, g_wizard_slotThrow, g_stateThrow);
  step();
  f32 t = 0;
  // The limit of 2 s ends the loop even if the throw state is never left; the state check at the
  // end then fails.
  while (wz->stateId == g_stateThrow && t < 2.0f) {
    step();
    t += 0.016f;
    // The bomb is due at 0.15 s, give or take one frame. At t = 0.128 none may exist and at 0.176
    // there must be one; at 0.144 and 0.160 the count is compared with itself, so either passes.
    EXPECT_EQ(countOf("monster_bomb"), t > 0.15f + 0.017f ? 1 : t < 0.15f - 0.017f ? 0 : countOf("monster_bomb"));
  }
  EXPECT_EQ(countOf("monster_bomb"), 1);
  EXPECT_EQ(static_cast<const base*>(firstOf("monster_bomb"))->model, g_wizardBombModel);
  EXPECT_EQ(wz->stateId, g_stateChase) << "the wizard's throw goes on into the chase";
}

TEST_F(Kinds, TheCannonFiresOnlyWithRoomInFront) {
  // Only the size fields grow; the map keeps the fixture's 11 by 11 cells. The cannon is therefore
  // created inside it at (2, 2) and moved by hand afterwards.
  a->width = a->height = 21;
  const struct {
    f32 heading, x, z;
    i32 fires;
  } cases[] = {
      {90, 18.5f, 5.5f, 0}, {90, 10.5f, 5.5f, 1},   // +x: width >= 1.2 x
      {-90, 5.5f, 5.5f, 0}, {-90, 7.5f, 5.5f, 1},   // -x: x >= 0.3 width
      {0, 5.5f, 18.5f, 0},  {0, 5.5f, 16.5f, 1},    // +z: height >= 1.2 z
      {-180, 5.5f, 5.5f, 0}, {-180, 5.5f, 6.5f, 1}, // -z: z >= 0.3 height
      {45, 20.5f, 20.5f, 1},                        // any other heading
  };
  // With a size of 21 the limits work out as follows: 1.2 x 18.5 = 22.2 is too much and 1.2 x 10.5
  // = 12.6 fits; 0.3 x 21 = 6.3 rules out 5.5 and admits 6.5 and 7.5. At heading 45 the position
  // 20.5 would break the +x and +z rules (24.6), yet the cannon may fire.
  for (const auto& c : cases) {
    g_kanone* k = monster<g_kanone>(3, 2, 2);
    k->angle[1] = c.heading;
    k->position[0] = c.x;
    k->position[2] = c.z;
    EXPECT_EQ(ZS_slotAs<i32(ZS_object*)>(k, g_kanone_slotCanFire)(k), c.fires) << c.heading << " at " << c.x << ","
                                                                               << c.z;
    ZS_obj_delete(k);
  }
}

TEST_F(Kinds, TheCannonsShotStartsInItsOwnCellAboveIt) {
  // By the room rule above, a cannon at x 10.5 facing +x needs a width of at least 12.6, more than
  // the fixture's 11 columns.
  a->width = a->height = 21;
  g_kanone* k = monster<g_kanone>(3, 10, 5);
  step();
  g_setDirection(k, 1.4f, 0.0f);
  ZS_state_set(k, g_kanone_slotAim, 0xcddfb2e0);
  // The fixture's aim animation lasts 0.3 s, so 0.4 s carries the cannon past it and into the fire
  // state.
  run(0.4f);  // aimed: fire state
  ASSERT_EQ(k->stateId, g_stateThrow);
  for (int i = 0; i < 100 && countOf("cannon_shot") == 0; ++i) step();
  ASSERT_EQ(countOf("cannon_shot"), 1);
  const timed_bomb* shot = static_cast<const timed_bomb*>(firstOf("cannon_shot"));
  EXPECT_EQ(shot->cellX, 10) << "its own cell";
  EXPECT_EQ(shot->cellY, 5);
  EXPECT_GT(shot->velocity[0], 9.9f);
  EXPECT_EQ(k->stateId, monster_stateMain);
}

TEST_F(Kinds, TheBearSmashesTheBlockAheadInFourCasesOfFive) {
  for (bool smash : {true, false}) {
    SetUp();
    g_baer* b = monster<g_baer>(1, 3, 5);
    step();
    g_setDirection(b, 2.8f, 0.0f);  // facing +x
    destructible_block* block = static_cast<destructible_block*>(ZS_obj_create(destructible_block_class()));
    // Cell (4, 5) is the one directly ahead of the bear, which stands in (3, 5) and faces +x.
    destructible_block_init(block, nullptr, 0xa000fb20, 4, 5);
    ZS_slotAs<void(ZS_object*, i32)>(block, destructible_block_slotSetHiddenItem)(block, 2);
    arena_setObject(a, 4, 5, block);
    // The hunt's end before the block: the die decides.
    b->moveTimer = 1.0f;
    ZS_state_set(b, g_baer_slotHunt, g_stateChase);
    // Seeded after the state is set and right before the step, so that the die is the first draw.
    // A draw of 7 leaves 2 when divided by 5 and smashes; a draw of 10 leaves 0 and sends the bear
    // back to its main state.
    seedWhere([&](i32 r) { return (r % 5 != 0) == smash; });
    step();
    EXPECT_EQ(b->stateId, smash ? g_stateThrow : monster_stateMain) << smash;
    if (!smash) continue;
    run(kftest::kAttackLength + 0.05f);
    EXPECT_EQ(arena_objectAt(a, 4, 5), nullptr) << "the block is taken out";
    EXPECT_EQ(countOf("upgrade_item"), 1) << "its hidden item appears";
  }
}

TEST_F(Kinds, TheClownKicksTheBombAheadAndShellsItself) {
  for (i32 shieldBefore : {0, 1}) {
    SetUp();
    g_kasper* k = monster<g_kasper>(4, 3, 5);
    k->shielded = shieldBefore;
    step();
    g_setDirection(k, 2.0f, 0.0f);  // facing +x
    // The heading stays, but the clown must not walk on: the bomb has to remain in the cell ahead
    // of it.
    k->velocity[0] = 0.0f;
    timed_bomb* bomb = static_cast<timed_bomb*>(ZS_obj_create(timed_bomb_class()));
    timed_bomb_init(bomb, nullptr, 4, 5, 1, 0, 0, nullptr);
    k->bombCheckTimer = 0.6f;
    k->pauseTimer = 0.0f;
    ZS_state_set(k, ZS_slotMain, monster_stateMain);
    step();
    ASSERT_EQ(k->stateId, g_stateKick);
    EXPECT_EQ(k->notedBomb, bomb);
    run(0.25f);
    EXPECT_EQ(k->notedBomb, nullptr) << "kicked";
    // Looked up again by class and not through the old pointer, so the check does not depend on
    // the kick keeping the same object.
    const timed_bomb* moving = static_cast<const timed_bomb*>(firstOf("timed_bomb"));
    ASSERT_NE(moving, nullptr);
    EXPECT_NEAR(moving->velocity[0], 10.0f, 0.01f);
    EXPECT_NEAR(moving->velocity[2], 0.0f, 0.01f);
    for (int i = 0; i < 60 && k->stateId != g_stateShell; ++i) step();
    ASSERT_EQ(k->stateId, g_stateShell) << "after the attack animation";
    step();  // the shell's entry
    EXPECT_EQ(k->shielded, 1);
    f32 t = 0;
    while (k->stateId == g_stateShell && t < 5.0f) {
      step();
      t += 0.016f;
    }
    EXPECT_NEAR(t, 2.0f, 0.05f) << "about 2 s in the shell";
    // Long enough for the fixture's shell-opening animation of 0.3 s, which separates the shell
    // from the main state.
    run(0.5f);
    EXPECT_EQ(k->stateId, monster_stateMain);
    EXPECT_EQ(k->shielded, shieldBefore) << "the shield it had before";
  }
}

// Differs from the end of the shell in the test above, where the earlier shield value comes back:
// a hit in the shell uses the shield up, so the second hit kills.
TEST_F(Kinds, AHitInTheShellLeavesTheClownUnshielded) {
  g_kasper* k = monster<g_kasper>(4, 3, 5);
  step();
  ZS_state_set(k, g_kasper_slotShell, g_stateShell);
  run(0.5f);
  hit(k);
  step();
  EXPECT_EQ(k->stateId, monster_stateShieldLoss);
  run(kftest::kShieldLossLength + 0.1f);
  EXPECT_EQ(k->shielded, 0);
  EXPECT_EQ(wasKilled(k), 0);
  hit(k);
  EXPECT_EQ(wasKilled(k), 1);
}

TEST_F(Kinds, TheGreenMushroomDiesEarlyAndLaterTransformsWhenTheDieAllows) {
  g_pilz_gr* early = monster<g_pilz_gr>(7, 2, 2);
  run(1.0f);
  hit(early);
  EXPECT_EQ(wasKilled(early), 1);

  for (bool transforms : {true, false}) {
    g_pilz_gr* m = monster<g_pilz_gr>(7, 6, 6);
    // 3.1 s makes 194 frames, or 3.104 s, just past the 3 s limit.
    run(3.1f);
    hit(m);
    EXPECT_EQ(wasKilled(m), 0) << "survives a hit more than 3 s on";
    EXPECT_EQ(m->mode, 1);
    // The hit only sets the mode to 1; the die falls in the next frame, so the seed goes in
    // between the two. Two draws of three transform: 7 leaves 1 and does, 9 leaves 0 and does not.
    seedWhere([&](i32 r) { return (r % 3 != 0) == transforms; });
    step();
    EXPECT_EQ(m->stateId, transforms ? 0x27838b17u : monster_stateMain) << transforms;
    EXPECT_EQ(m->shielded, transforms ? 1 : 0);
    EXPECT_EQ(m->mode, 0);
    EXPECT_FLOAT_EQ(m->modeTimer, 0.0f);
    hit(m);
    EXPECT_EQ(wasKilled(m), transforms ? 0 : 1) << "shielded while it transforms; vulnerable again after";
  }
}

}  // namespace

namespace {

using MonsterBlasts = kftest::MonsterArena;

// An explosion at the cell centre, as a bomb's makes it.
void blast(ZS_object* parent, i32 x, i32 y, ZS_object* owner, ZS_object* thrower) {
  // The tests read their results right after this call without stepping a frame, so they rely on
  // explosion_init doing the damage itself.
  explosion* e = static_cast<explosion*>(ZS_obj_create(explosion_class()));
  const f32 at[3] = {x + 0.5f, 0.0f, y + 0.5f};
  explosion_init(e, parent, at, owner, thrower);
}

TEST_F(MonsterBlasts, TheOwnerScoresTheMonsterFreezesAThrowerSparesIt) {
  player_figure* owner = static_cast<player_figure*>(ZS_obj_create(player_figure_class()));
  player_figure_init(owner, nullptr, 1, 1, 0);
  monster_base* m = monster(15, 5, 5);
  monster_base* spared = monster(15, 7, 7);
  arena_addFigure(a, m);
  arena_addFigure(a, spared);
  step();
  const i32 before = owner->score;
  blast(nullptr, 5, 5, owner, nullptr);
  EXPECT_EQ(wasKilled(m), 1);
  EXPECT_EQ(m->isFrozen, 1) << "flung away by the blast";
  EXPECT_EQ(owner->score, before + 10);
  // A bomb a monster threw spares the monsters.
  blast(nullptr, 7, 7, owner, spared);
  EXPECT_EQ(wasKilled(spared), 0);
  EXPECT_EQ(spared->dying, 0);
  EXPECT_EQ(owner->score, before + 10);
}

TEST_F(MonsterBlasts, AMonstersExplosionBlowsUpNoBlock) {
  monster_base* m = monster(15, 2, 2);
  destructible_block* block = static_cast<destructible_block*>(ZS_obj_create(destructible_block_class()));
  destructible_block_init(block, nullptr, 0xa000fb20, 5, 5);
  arena_setObject(a, 5, 5, block);
  blast(m, 5, 5, nullptr, m);
  EXPECT_EQ(arena_objectAt(a, 5, 5), block);
  // The same cell without a monster behind the blast: this shows the block could be destroyed all
  // along, so the check before it means something.
  blast(nullptr, 5, 5, nullptr, nullptr);
  EXPECT_EQ(arena_objectAt(a, 5, 5), nullptr) << "another explosion does";
}

}  // namespace
