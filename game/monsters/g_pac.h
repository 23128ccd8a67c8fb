// "g_pac": the pac wanders slowly; its shield loss restarts with every hit, and once the shield is gone it hunts. It turns back at a bomb that is not settled.
#pragma once

#include "game/monsters/monster_base.h"

struct g_pac : monster_base {
  f32 moveTimer;
  f32 lastPosition[3];
  i32 hunting;   // set once the shield is gone
  f32 huntWait;  // seconds before the next hunt
};

constexpr int g_pac_slotChase = monster_base_slotCount + 0;  // state
constexpr int g_pac_slotCount = monster_base_slotCount + 1;
constexpr i32 g_pac_kind = 5;

ZS_object* g_pac_init(g_pac* self, ZS_object* parent, i32 cellX, i32 cellY);

const ZS_class& g_pac_class();
