// "g_kasper": the clown kicks the bomb in front of it away and withdraws into its shell; wanders and pauses.
#pragma once

#include "game/monsters/monster_base.h"

struct g_kasper : monster_base {
  f32 moveTimer;
  f32 lastPosition[3];
  f32 pauseTimer;
  f32 bombCheckTimer;
  f32 shellTimer;
  i32 savedShield;
  f32 ahead[2];  // x, z
  ZS_objref notedBomb;
};

constexpr int g_kasper_slotShell = monster_base_slotCount + 0;  // state
constexpr int g_kasper_slotOutOfShell = monster_base_slotCount + 1;  // state
constexpr int g_kasper_slotKick = monster_base_slotCount + 2;  // state
constexpr int g_kasper_slotBombAhead = monster_base_slotCount + 3;  // i32 (monster)
constexpr int g_kasper_slotCount = monster_base_slotCount + 4;
constexpr i32 g_kasper_kind = 4;

ZS_object* g_kasper_init(g_kasper* self, ZS_object* parent, i32 cellX, i32 cellY);

const ZS_class& g_kasper_class();
