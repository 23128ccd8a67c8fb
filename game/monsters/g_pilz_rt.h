// "g_pilz_rt", the red mushroom: walks straight on until it is stopped, then turns.
#pragma once

#include "game/monsters/monster_base.h"

struct g_pilz_rt : monster_base {
  f32 lastPosition[3];
};

constexpr int g_pilz_rt_slotCount = monster_base_slotCount + 0;
constexpr i32 g_pilz_rt_kind = 8;

ZS_object* g_pilz_rt_init(g_pilz_rt* self, ZS_object* parent, i32 cellX, i32 cellY);

const ZS_class& g_pilz_rt_class();
