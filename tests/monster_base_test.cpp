// What every monster shares, stepped in frames of 16 ms in a small arena:
// the shield that absorbs one hit, the death and its fade, the frozen
// monster's climb, the pauses and the dance, the stop at a bomb that is not
// settled, the kinds that createMonster makes.

#include <string>

#include "engine/script/names.h"
#include "game/bombs/timed_bomb.h"
#include "game/monsters/g_ameise.h"
#include "game/monsters/g_pilz_rt.h"
#include "tests/monster_fixture.h"

namespace {

using Monsters = kftest::MonsterArena;

TEST_F(Monsters, TheShieldTakesOneHitAndItsLossIgnoresTheNext) {
  monster_base* m = monster(1, 3, 3);  // the bear starts shielded
  ASSERT_EQ(m->shielded, 1);
  step();
  hit(m);
  step();
  EXPECT_EQ(m->stateId, monster_stateShieldLoss);
  EXPECT_EQ(wasKilled(m), 0);
  hit(m);  // during the loss: ignored
  EXPECT_EQ(m->stateId, monster_stateShieldLoss);
  EXPECT_EQ(wasKilled(m), 0);
  EXPECT_EQ(m->shielded, 1);
  run(kftest::kShieldLossLength + 0.1f);
  EXPECT_EQ(m->shielded, 0) << "gone once the animation has finished";
  EXPECT_NE(m->stateId, monster_stateShieldLoss);
  hit(m);
  EXPECT_EQ(wasKilled(m), 1);
  EXPECT_EQ(m->dying, 1);
  EXPECT_EQ(m->stateId, monster_stateDeath);
  hit(m);
  EXPECT_EQ(wasKilled(m), 0) << "a hit on a dying monster";
}

TEST_F(Monsters, AHitDuringAPauseOrTheDanceKills) {
  for (int which = 0; which < 3; ++which) {
    monster_base* m = monster(15, 2 + which * 2, 5);  // a plain monster: unshielded, standing
    step();
    if (which == 0) monster_base_pauseLong(m);
    if (which == 1) monster_base_pauseShort(m);
    if (which == 2) ZS_slotAs<void(ZS_object*)>(m, monster_base_slotDance)(m);
    step();
    hit(m);
    EXPECT_EQ(wasKilled(m), 1) << which;
    EXPECT_EQ(m->stateId, monster_stateDeath);
  }
}

TEST_F(Monsters, TheDeadFadeOutInAboutThreeSecondsAndAreGone) {
  monster_base* m = monster(15, 4, 4);
  step();
  hit(m);
  step();
  EXPECT_FLOAT_EQ(m->velocity[0], 0.0f);
  run(kftest::kDeathLength + 0.05f);
  ASSERT_EQ(m->stateId, monster_stateSinking);
  EXPECT_FLOAT_EQ(m->firstFrame, m->lastFrame) << "the pose is held";
  f32 t = 0;
  while (alive(m) && t < 5.0f) {
    step();
    t += 0.016f;
  }
  EXPECT_FALSE(alive(m));
  EXPECT_NEAR(t, 1.0f / 0.3f, 0.05f);
}

TEST_F(Monsters, AFrozenMonsterRisesAndIsGoneAboveTwenty) {
  monster_base* m = monster(15, 4, 4);
  step();
  ZS_slotAs<void(ZS_object*)>(m, monster_base_slotFreeze)(m);
  EXPECT_EQ(m->flags & monster_frozenDrawFlag, monster_frozenDrawFlag);
  EXPECT_EQ(m->flags & followGround, 0u);
  EXPECT_FLOAT_EQ(m->firstFrame, m->frame);
  EXPECT_FLOAT_EQ(m->lastFrame, m->frame);
  hit(m);
  // It climbs by 10 units a second and by its upward speed, which grows by
  // 10 units a second each second: height -10 t - 5 t^2 reaches -20 at
  // t = sqrt(5) - 1, before its death animation of 2 s ends.
  f32 t = 0, lastHeight = 0;
  while (alive(m) && t < 5.0f) {
    lastHeight = m->position[1];
    step();
    t += 0.016f;
  }
  EXPECT_FALSE(alive(m));
  EXPECT_NEAR(t, std::sqrt(5.0f) - 1.0f, 0.05f);
  EXPECT_LT(lastHeight, -19.0f);
}

TEST_F(Monsters, AFrozenMonsterWhoseDeathEndsFirstRisesOnWhileItSinks) {
  monster_base* m = monster(15, 4, 4);
  step();
  hit(m);
  run(1.5f);
  // Frozen late in its death: the held animation ends at once, the monster
  // sinks (fades) and rises on at the speed it has.
  ZS_slotAs<void(ZS_object*)>(m, monster_base_slotFreeze)(m);
  run(0.2f);
  ASSERT_EQ(m->stateId, monster_stateSinking);
  ASSERT_TRUE(alive(m));
  const f32 speed = m->velocity[1], before = m->position[1];
  EXPECT_LT(speed, 0.0f);
  run(0.5f);
  EXPECT_NEAR(m->position[1], before + speed * 0.5f, 0.05f);
  EXPECT_LT(m->alpha, 1.0f);
}

TEST_F(Monsters, ABombThatIsNotSettledStopsAMonster) {
  g_ameise* m = monster<g_ameise>(0, 4, 4);
  step();
  m->velocity[0] = 2.0f;
  timed_bomb* bomb = static_cast<timed_bomb*>(ZS_obj_create(timed_bomb_class()));
  timed_bomb_init(bomb, nullptr, 5, 4, 1, 0, 0, nullptr);
  for (i32 settled : {0, 1}) {
    bomb->settled = settled;
    ASSERT_EQ(ZS_slotAs<i32(ZS_object*)>(bomb, timed_bomb_slotIsSettled)(bomb), settled);
    m->velocity[0] = 2.0f;
    ZS_slotAs<void(ZS_object*, ZS_object*)>(m, base_slotTouch)(m, bomb);
    EXPECT_FLOAT_EQ(m->velocity[0], settled ? 2.0f : 0.0f) << "settled " << settled;
  }
}

TEST_F(Monsters, CreateMonsterMakesTheKindsClassAndShield) {
  const struct {
    i32 kind;
    const char* cls;
    i32 shielded;
  } kinds[] = {{0, "g_ameise", 0},  {1, "g_baer", 1},   {2, "g_geist", 0},   {3, "g_kanone", 0},
               {4, "g_kasper", 1},  {5, "g_pac", 1},    {6, "g_pengu", 0},   {7, "g_pilz_gr", 0},
               {8, "g_pilz_rt", 0}, {9, "g_pupsy", 1},  {10, "g_robot", 0},  {11, "g_kroete", 0},
               {12, "g_schneem", 1}, {13, "g_ei", 0},   {14, "g_wizard", 0}, {15, "monster_base", 0},
               {-1, "monster_base", 0}};
  for (const auto& k : kinds) {
    monster_base* m = monster(k.kind, 5, 5);
    EXPECT_EQ(static_cast<u32>(ZS_obj_class(m)->classId), ZXnameHash(k.cls)) << k.kind;
    EXPECT_EQ(m->shielded, k.shielded) << k.cls;
    EXPECT_EQ(m->model, monsterModelId(k.kind)) << k.cls;
    EXPECT_FLOAT_EQ(m->radius, monster_radius);
    EXPECT_FLOAT_EQ(m->position[0], 5.5f);
    EXPECT_FLOAT_EQ(m->position[2], 5.5f);
    EXPECT_TRUE(ZS_obj_isa_name(m, "monster_base"));
    ZS_obj_delete(m);
  }
}

TEST_F(Monsters, MeasuredSpeedsAtGamePowerFive) {
  const struct {
    i32 kind;
    f32 low, high;
  } kinds[] = {{0, 2.0f, 3.0f}, {2, 2.8f, 2.8f}, {11, 0.85f, 0.85f}, {8, 1.4f, 1.4f}, {10, 1.3f, 1.3f}};
  for (const auto& k : kinds) {
    monster_base* m = monster(k.kind, 5, 5);
    // The first frame chooses a direction (or a pause): find a frame in which it walks.
    f32 speed = 0;
    for (int i = 0; i < 600 && speed == 0.0f; ++i) {
      step();
      if (m->stateId == ZS_mainStateId) speed = std::hypot(m->velocity[0], m->velocity[2]);
    }
    EXPECT_GE(speed, k.low - 1e-4f) << k.kind;
    EXPECT_LE(speed, k.high + 1e-4f) << k.kind;
    ZS_obj_delete(m);
  }
  // Kind 15 stands still.
  monster_base* plain = monster(15, 5, 5);
  run(2.0f);
  EXPECT_FLOAT_EQ(plain->position[0], 5.5f);
  EXPECT_FLOAT_EQ(plain->position[2], 5.5f);
}

TEST_F(Monsters, AMonsterStoppedByAWallChoosesANewMoveOnTheNextFrame) {
  g_ameise* m = monster<g_ameise>(0, 1, 5);
  step();
  ZS_state_set(m, ZS_slotMain, monster_stateMain);
  m->moveTimer = 100.0f;  // a long move
  m->velocity[0] = -2.5f;  // into the wall at x = 0
  m->velocity[2] = 0.0f;
  int frames = 0;
  while (m->moveTimer > 50.0f && frames < 200) {
    step();
    ++frames;
  }
  EXPECT_LE(m->moveTimer, 3.0f) << "a new move of 0.5 to 3 s";
  EXPECT_LT(frames, 60) << "as soon as the wall stopped it";
}

}  // namespace
