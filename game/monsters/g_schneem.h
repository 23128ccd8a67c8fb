// "g_schneem": the snowman: kicks the bomb in front of it away and then shells itself, and throws monster bombs.
#pragma once

#include "game/monsters/monster_base.h"

struct g_schneem : monster_base {
  f32 moveTimer;
  f32 lastPosition[3];
  f32 pauseTimer;
  f32 bombCheckTimer;
  f32 shellTimer;
  i32 savedShield;
  f32 ahead[2];  // x, z
  ZS_objref notedBomb;
  i32 thrown;  // the throw state has thrown its bomb
};

constexpr int g_schneem_slotShell = monster_base_slotCount + 0;  // state
constexpr int g_schneem_slotOutOfShell = monster_base_slotCount + 1;  // state
constexpr int g_schneem_slotKick = monster_base_slotCount + 2;  // state
constexpr int g_schneem_slotBombAhead = monster_base_slotCount + 3;  // i32 (monster)
constexpr int g_schneem_slotThrow = monster_base_slotCount + 4;  // state
constexpr int g_schneem_slotCount = monster_base_slotCount + 5;
constexpr i32 g_schneem_kind = 12;

ZS_object* g_schneem_init(g_schneem* self, ZS_object* parent, i32 cellX, i32 cellY);

const ZS_class& g_schneem_class();
