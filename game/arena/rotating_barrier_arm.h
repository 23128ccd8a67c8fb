// "rotating_barrier_arm": one of the four invisible contact cells around a
// rotating barrier. A figure walking towards the arm's cell pushes it, and
// the barrier turns when the arm is really there.
#pragma once

#include "engine/script/classes/base.h"

struct rotating_barrier_arm : base {
  i32 cellX, cellY;   // the arm's cell
  ZS_objref barrier;
  i32 direction;      // 0 at x + 1, 1 at x - 1, 2 at y + 1, 3 at y - 1 of the barrier
};

constexpr int rotating_barrier_arm_slotPush = base_slotCount + 0;  // void (arm, f32 x, f32 z)
constexpr int rotating_barrier_arm_slotCount = base_slotCount + 1;

// init (parent, barrier, barrier cell x, barrier cell y, direction): the arm
// in the neighbour cell of the direction, registered in the arena's pushable grid.
ZS_object* rotating_barrier_arm_init(rotating_barrier_arm* self, ZS_object* parent, ZS_object* barrier, i32 x,
                                     i32 y, i32 direction);
// The push of a figure at (x, z): the barrier turns the arm away from it.
void rotating_barrier_arm_push(rotating_barrier_arm* self, f32 x, f32 z);

const ZS_class& rotating_barrier_arm_class();
