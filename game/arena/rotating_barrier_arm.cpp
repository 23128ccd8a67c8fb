/*
 * Turns a figure's push against one neighbour cell of a barrier into a turn request. Init derives
 * the cell from the direction and registers the object in the arena there; push only works out the
 * sense, and the barrier decides whether it can turn.
 */
#include "game/arena/rotating_barrier_arm.h"

#include "engine/script/shared_ops.h"
#include "game/arena/arena.h"
#include "game/arena/rotating_barrier.h"

namespace {

constexpr f32 kRadius = 0.4f;
constexpr i32 kStep[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};  // by direction

void rotating_barrier_arm_destroy(rotating_barrier_arm* self) {
  ZS_destroy_as_base(self);
  ZS_objref_unlink(&self->barrier);
}

}  // namespace

ZS_object* rotating_barrier_arm_init(rotating_barrier_arm* self, ZS_object* parent, ZS_object* barrier, i32 x,
                                     i32 y, i32 direction) {
  // Guards the reads from kStep below, which has four rows.
  ZS_index_check(direction, 4);
  ZS_objref_assign(&self->barrier, barrier);
  self->direction = direction;
  self->cellX = x + kStep[direction][0];
  self->cellY = y + kStep[direction][1];
  const f32 centre[3] = {static_cast<f32>(self->cellX) + 0.5f, 0.0f, static_cast<f32>(self->cellY) + 0.5f};
  base_init(self, 0, centre, kRadius);
  ZS_objref_assign(&self->parent, parent);
  // The arena is taken from the barrier, so the barrier must have its own reference set before it
  // creates arms.
  arena* a = static_cast<arena*>(static_cast<rotating_barrier*>(barrier)->arena);
  if (a) arena_setCellRef(a, self->cellX, self->cellY, self);
  return self;
}

void rotating_barrier_arm_push(rotating_barrier_arm* self, f32 x, f32 z) {
  if (self->barrier == nullptr) return;
  const f32* at = self->position;
  // True when the turn must go in sense -1. With direction 0, the arm's centre at z 5.5 and a
  // figure at z 5.1, it is set, and the arm swings toward greater z, away from the figure.
  bool back = false;
  switch (self->direction) {
    case 0: back = at[2] > z; break;
    case 1: back = at[2] < z; break;
    case 2: back = at[0] < x; break;
    default: back = at[0] > x; break;
  }
  ZS_object* b = self->barrier;
  ZS_slotAs<void(ZS_object*, i32, i32)>(b, rotating_barrier_slotTurn)(b, self->direction, back ? -1 : 1);
}

const ZS_class& rotating_barrier_arm_class() {
  static const ZS_class cls("rotating_barrier_arm", sizeof(rotating_barrier_arm), 1, &base_class(),
                            {
                                {ZS_slotInit, ZS_fn<rotating_barrier_arm_init>()},
                                {ZS_slotDestroy, ZS_fn<rotating_barrier_arm_destroy>()},
                                {rotating_barrier_arm_slotPush, ZS_fn<rotating_barrier_arm_push>()},
                            },
                            {ZS_pointerField(&rotating_barrier_arm::barrier)});
  return cls;
}
