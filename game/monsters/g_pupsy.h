// "g_pupsy": the pupsy runs away from player 0 while it is shielded and hunts once its shield is gone.
#pragma once

#include "game/monsters/monster_base.h"

struct g_pupsy : monster_base {
  f32 moveTimer;
  f32 lastPosition[3];
  f32 checkTimer;
};

constexpr int g_pupsy_slotFlee = monster_base_slotCount + 0;  // void (monster)
constexpr int g_pupsy_slotChase = monster_base_slotCount + 1;  // state
constexpr int g_pupsy_slotCount = monster_base_slotCount + 2;
constexpr i32 g_pupsy_kind = 9;

ZS_object* g_pupsy_init(g_pupsy* self, ZS_object* parent, i32 cellX, i32 cellY);

const ZS_class& g_pupsy_class();
