// A small arena for the monsters' tests: the game world (settings at their
// defaults: game_power 5) in single player with one player record, a fixture
// arena with a wall round it, and an archive of our own writer whose sprite
// for every monster model gives the animations the monsters wait for known
// lengths. Frames of 16 ms run the physics step, then the objects' states,
// as the frame loop does; the generator is seeded.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "engine/physics/physics_step.h"
#include "engine/resources/archives.h"
#include "engine/resources/providers.h"
#include "game/arena/model_ids.h"
#include "game/monsters/g_shared.h"
#include "game/monsters/monster_base.h"
#include "graphics/entries/load_hook.h"
#include "tests/model_fixtures.h"
#include "tests/support/game_world.h"
#include "tests/support/resource_test_env.h"

namespace kftest {

// Animation lengths of the monsters' sprites, in seconds.
constexpr f32 kDeathLength = 2.0f;
constexpr f32 kShieldLossLength = 0.5f;
constexpr f32 kAttackLength = 0.5f;

inline bitpack::Entry monsterSprite(u32 id) {
  bitpack::Sprite s;
  s.duration = 20;
  s.pictures.push_back({0.0f, {}});
  const struct {
    u32 id;
    f32 first, last;
    bool loops;
  } sequences[] = {
      {monster_animIdle, 0.0f, 1.0f, true},
      {g_animWalk, 1.0f, 2.0f, true},
      {monster_animLongPause, 2.0f, 2.5f, false},
      {monster_animDeath, 3.0f, 3.0f + kDeathLength, false},
      {monster_animShieldLoss, 5.5f, 5.5f + kShieldLossLength, false},
      {monster_animDance, 6.0f, 6.4f, false},
      {g_animAttack, 6.5f, 6.5f + kAttackLength, false},
      {g_animShellClosing, 7.5f, 7.8f, false},
      {g_animShellClosed, 8.0f, 8.5f, true},
      {g_animShellOpening, 9.0f, 9.3f, false},
      {0x4dba1784, 10.0f, 10.3f, false},  // hatch stage 1, the mushroom's transform
      {0x330b6b39, 11.0f, 11.3f, false},
      {0x4ad7d39d, 12.0f, 12.3f, false},
      {0xcddfb2e0, 13.0f, 13.3f, false},  // the cannon's aim
  };
  for (const auto& q : sequences) s.sequences.push_back({q.id, q.first, q.last, q.loops ? 1u : 0u});
  return spriteEntry(id, s);
}

class MonsterArena : public ::testing::Test {
 protected:
  void SetUp() override {
    resetResources();
    ZXbitAddProvider(ZXspr3LoadHookPriority, ZXspr3LoadHook);
    bitpack::Archive archive;
    for (i32 kind = 0; kind <= monster_kindCount; ++kind) archive.entries.push_back(monsterSprite(monsterModelId(kind)));
    folder.writeArchive("monsters.bit", archive);
    ZXbitScan("monsters.bit");
    g_gameWorldPlan.players = 1;
    g_gameWorldPlan.gameType = world_gameSingle;
    w = gameWorldBegin();
    a = fixtureArena({
        "###########",
        "#.........#",
        "#.........#",
        "#.........#",
        "#.........#",
        "#.........#",
        "#.........#",
        "#.........#",
        "#.........#",
        "#.........#",
        "###########",
    });
    ZXrandomSeed(7);
  }
  void TearDown() override {
    gameWorldEnd();
    ZXbitReset();
    g_gameWorldPlan = GameWorldPlan{};
  }

  void step() {
    ZXphysicsStep(nowMs, 0.016f);
    ZS_run_levels(nowMs, ZS_runLevelMin, 6);
    nowMs += 16;
  }
  void run(f32 seconds) {
    for (i32 n = static_cast<i32>(std::lround(seconds / 0.016f)); n > 0; --n) step();
  }
  template <class M = monster_base>
  M* monster(i32 kind, i32 x, i32 y) {
    return static_cast<M*>(createMonster(a->scenery, kind, x, y));
  }
  static void hit(monster_base* m) { ZS_slotAs<void(ZS_object*)>(m, walker_slotHit)(m); }
  static i32 wasKilled(monster_base* m) { return ZS_slotAs<i32(ZS_object*)>(m, monster_base_slotWasKilled)(m); }
  static bool alive(const ZS_object* o) { return ZS_obj_index_of(o) >= 0; }

  ArchiveFolder folder;
  world* w = nullptr;
  arena* a = nullptr;
  i32 nowMs = 10000;
};

}  // namespace kftest
