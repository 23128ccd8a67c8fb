// "g_wizard": the wizard: wanders, pauses, hunts every 2.5 s and throws its own bombs on the way.
#pragma once

#include "game/monsters/monster_base.h"

struct g_wizard : monster_base {
  f32 moveTimer;
  f32 lastPosition[3];
  f32 checkTimer;
  i32 thrown;  // the throw state has thrown its bomb
};

constexpr int g_wizard_slotChase = monster_base_slotCount + 0;  // state
constexpr int g_wizard_slotThrow = monster_base_slotCount + 1;  // state
constexpr int g_wizard_slotCount = monster_base_slotCount + 2;
constexpr i32 g_wizard_kind = 14;

ZS_object* g_wizard_init(g_wizard* self, ZS_object* parent, i32 cellX, i32 cellY);

const ZS_class& g_wizard_class();
