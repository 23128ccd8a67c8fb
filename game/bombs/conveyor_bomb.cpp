/*
 * Reports the bomb's position to the arena, runs the timed bomb's step and then checks the overlay
 * under the bomb. On a belt its velocity stays as it is; elsewhere it is put in its lane and
 * stopped. Touching another bomb triggers it, while other contacts, except items, go to the timed
 * bomb's code.
 */
#include "game/bombs/conveyor_bomb.h"

#include "engine/core/float_to_int.h"
#include "game/bombs/bomb_common.h"
#include "game/bombs/upgrade_item.h"
#include "game/figures/walker.h"

ZS_object* conveyor_bomb_init(conveyor_bomb* self, ZS_object* placer, i32 cellX, i32 cellY, i32 range, i32 hold,
                              f32 vx, f32 vz, ZS_object* owner) {
  sliding_bomb_init(self, placer, cellX, cellY, range, hold, vx, vz, owner);
  // These two settings follow sliding_bomb_init so that they have the last word over its setup.
  self->settled = 1;
  self->flags &= ~followGround;
  return self;
}

namespace {

void conveyor_bomb_keepToLane(conveyor_bomb* self) { keepToLane(self); }

void conveyor_bomb_main(conveyor_bomb* self) {
  arena* a = static_cast<arena*>(self->arena);
  if (a) ZS_slotAs<void(ZS_object*, const f32*)>(a, arena_slotRecordBombPosition)(a, self->position);
  timed_bomb_main(self);
  // The fuse step above needs no arena, but the belt test does.
  if (a == nullptr) return;
  const i32 overlay = arena_overlayAt(a, ZXtruncToI32(self->position[0]), ZXtruncToI32(self->position[2]));
  // The range test relies on the conveyor overlays having consecutive codes, from up as the lowest
  // to right as the highest.
  if (overlay >= overlayConveyorUp && overlay <= overlayConveyorRight) return;
  // Off the belt: it stops in the middle of its lane and waits for its fuse.
  ZS_slotAs<void(ZS_object*)>(self, conveyor_bomb_slotKeepToLane)(self);
  // Only the horizontal velocity is cleared; the vertical part is left alone.
  self->velocity[0] = 0.0f;
  self->velocity[2] = 0.0f;
}

void conveyor_bomb_touch(conveyor_bomb* self, ZS_object* other) {
  if (other == nullptr || ZS_obj_isa(other, upgrade_item_class().id())) return;
  if (isBomb(other)) {
    timed_bomb_trigger(self);
    return;
  }
  timed_bomb_touch(self, other);
}

}  // namespace

const ZS_class& conveyor_bomb_class() {
  static const ZS_class cls("conveyor_bomb", sizeof(conveyor_bomb), 1, &sliding_bomb_class(),
                            {
                                {ZS_slotMain, ZS_fn<conveyor_bomb_main>()},
                                {ZS_slotInit, ZS_fn<conveyor_bomb_init>()},
                                {base_slotTouch, ZS_fn<conveyor_bomb_touch>()},
                                {timed_bomb_slotExplode, ZS_fn<sliding_bomb_explode>()},
                                {conveyor_bomb_slotKeepToLane, ZS_fn<conveyor_bomb_keepToLane>()},
                            });
  return cls;
}
