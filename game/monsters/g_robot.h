// "g_robot", the robot: wanders, pauses, and throws monster bombs along its heading.
#pragma once

#include "game/monsters/monster_base.h"

struct g_robot : monster_base {
  f32 moveTimer;
  f32 lastPosition[3];
  i32 thrown;  // the throw state has thrown its bomb
};

constexpr int g_robot_slotThrow = monster_base_slotCount + 0;  // state
constexpr int g_robot_slotCount = monster_base_slotCount + 1;
constexpr i32 g_robot_kind = 10;

ZS_object* g_robot_init(g_robot* self, ZS_object* parent, i32 cellX, i32 cellY);

const ZS_class& g_robot_class();
