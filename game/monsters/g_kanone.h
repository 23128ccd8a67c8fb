// "g_kanone": the cannon: walks straight until it is stopped, then turns or aims, and fires cannon shots where there is room in front.
#pragma once

#include "game/monsters/monster_base.h"

struct g_kanone : monster_base {
  f32 lastPosition[3];
  f32 fireDirection[2];  // x, z
};

constexpr int g_kanone_slotAim = monster_base_slotCount + 0;  // state
constexpr int g_kanone_slotFire = monster_base_slotCount + 1;  // state
constexpr int g_kanone_slotCanFire = monster_base_slotCount + 2;  // i32 (monster)
constexpr int g_kanone_slotFireShot = monster_base_slotCount + 3;  // void (monster)
constexpr int g_kanone_slotCount = monster_base_slotCount + 4;
constexpr i32 g_kanone_kind = 3;

ZS_object* g_kanone_init(g_kanone* self, ZS_object* parent, i32 cellX, i32 cellY);

const ZS_class& g_kanone_class();
