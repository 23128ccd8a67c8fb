// "g_baer": the bear: wanders and hunts, and smashes the destructible block in front of it.
#pragma once

#include "game/monsters/monster_base.h"

struct g_baer : monster_base {
  f32 moveTimer;
  f32 lastPosition[3];
  f32 checkTimer;
  f32 ahead[2];  // x, z
};

constexpr int g_baer_slotHunt = monster_base_slotCount + 0;  // state
constexpr int g_baer_slotSmash = monster_base_slotCount + 1;  // state
constexpr int g_baer_slotBlockAhead = monster_base_slotCount + 2;  // i32 (monster)
constexpr int g_baer_slotCount = monster_base_slotCount + 3;
constexpr i32 g_baer_kind = 1;

ZS_object* g_baer_init(g_baer* self, ZS_object* parent, i32 cellX, i32 cellY);

const ZS_class& g_baer_class();
