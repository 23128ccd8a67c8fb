// "g_pengu": the penguin: hunts player 0 along a path when it comes within 4 units, and mostly runs away from it otherwise.
#pragma once

#include "game/monsters/monster_base.h"

struct g_pengu : monster_base {
  f32 moveTimer;
  f32 lastPosition[3];
  f32 checkTimer;
};

constexpr int g_pengu_slotPlayerNear = monster_base_slotCount + 0;  // i32 (monster)
constexpr int g_pengu_slotFlee = monster_base_slotCount + 1;  // void (monster)
constexpr int g_pengu_slotChase = monster_base_slotCount + 2;  // state
constexpr int g_pengu_slotCount = monster_base_slotCount + 3;
constexpr i32 g_pengu_kind = 6;

ZS_object* g_pengu_init(g_pengu* self, ZS_object* parent, i32 cellX, i32 cellY);

const ZS_class& g_pengu_class();
