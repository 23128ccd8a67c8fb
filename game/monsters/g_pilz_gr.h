// "g_pilz_gr": the green mushroom: walks straight until it is stopped; a hit it survives makes it transform, touching a block of debris kind b makes it shell itself.
#pragma once

#include "game/monsters/monster_base.h"

struct g_pilz_gr : monster_base {
  f32 lastPosition[3];
  f32 modeTimer;
  i32 mode;  // 0 none, 1 transform due, 2 shell due
  f32 shellTimer;
};

constexpr int g_pilz_gr_slotReady = monster_base_slotCount + 0;  // i32 (monster)
constexpr int g_pilz_gr_slotTransform = monster_base_slotCount + 1;  // void (monster)
constexpr int g_pilz_gr_slotTransformState = monster_base_slotCount + 2;  // state
constexpr int g_pilz_gr_slotShell = monster_base_slotCount + 3;  // state
constexpr int g_pilz_gr_slotOutOfShell = monster_base_slotCount + 4;  // state
constexpr int g_pilz_gr_slotCount = monster_base_slotCount + 5;
constexpr i32 g_pilz_gr_kind = 7;

ZS_object* g_pilz_gr_init(g_pilz_gr* self, ZS_object* parent, i32 cellX, i32 cellY);

const ZS_class& g_pilz_gr_class();
