// "g_ei": the egg: wanders, pauses, hunts, and now and then hatches (shielded meanwhile).
#pragma once

#include "game/monsters/monster_base.h"

struct g_ei : monster_base {
  f32 moveTimer;
  f32 lastPosition[3];
  f32 hatchTimer;
  f32 stageWait;
};

constexpr int g_ei_slotHatch = monster_base_slotCount + 0;  // void (monster)
constexpr int g_ei_slotChase = monster_base_slotCount + 1;  // state
constexpr int g_ei_slotStage1 = monster_base_slotCount + 2;  // state
constexpr int g_ei_slotStage2 = monster_base_slotCount + 3;  // state
constexpr int g_ei_slotStage3 = monster_base_slotCount + 4;  // state
constexpr int g_ei_slotCount = monster_base_slotCount + 5;
constexpr i32 g_ei_kind = 13;

ZS_object* g_ei_init(g_ei* self, ZS_object* parent, i32 cellX, i32 cellY);

const ZS_class& g_ei_class();
