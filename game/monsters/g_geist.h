// "g_geist", the ghost: wanders, and every 1.5 s hunts the nearest player figure along a path.
#pragma once

#include "game/monsters/monster_base.h"

struct g_geist : monster_base {
  f32 moveTimer;
  f32 lastPosition[3];
  f32 checkTimer;
};

constexpr int g_geist_slotChase = monster_base_slotCount + 0;  // state
constexpr int g_geist_slotCount = monster_base_slotCount + 1;
constexpr i32 g_geist_kind = 2;

ZS_object* g_geist_init(g_geist* self, ZS_object* parent, i32 cellX, i32 cellY);

const ZS_class& g_geist_class();
