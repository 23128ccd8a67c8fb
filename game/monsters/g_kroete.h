// "g_kroete", the toad: wanders slowly, pauses, and withdraws into its shell now and then.
#pragma once

#include "game/monsters/monster_base.h"

struct g_kroete : monster_base {
  f32 moveTimer;
  f32 lastPosition[3];
};

constexpr int g_kroete_slotShell = monster_base_slotCount + 0;  // state
constexpr int g_kroete_slotOutOfShell = monster_base_slotCount + 1;  // state
constexpr int g_kroete_slotCount = monster_base_slotCount + 2;
constexpr i32 g_kroete_kind = 11;

ZS_object* g_kroete_init(g_kroete* self, ZS_object* parent, i32 cellX, i32 cellY);

const ZS_class& g_kroete_class();
