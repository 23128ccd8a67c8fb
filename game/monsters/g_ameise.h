// "g_ameise", the ant: wanders in random straight lines at 2 to 3 units a second and now and then pauses.
#pragma once

#include "game/monsters/monster_base.h"

struct g_ameise : monster_base {
  f32 moveTimer;
  f32 lastPosition[3];
};

constexpr int g_ameise_slotCount = monster_base_slotCount + 0;
constexpr i32 g_ameise_kind = 0;

ZS_object* g_ameise_init(g_ameise* self, ZS_object* parent, i32 cellX, i32 cellY);

const ZS_class& g_ameise_class();
