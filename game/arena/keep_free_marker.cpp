/*
 * Stores a cell in a small script object and, in that object's main step, sets the cell's flags to
 * cellFree in the current arena before the object deletes itself and leaves its state.
 */
#include "game/arena/keep_free_marker.h"

#include "engine/script/shared_ops.h"
#include "game/arena/arena.h"
#include "game/world/world.h"

namespace {

ZS_object* keep_free_marker_init(keep_free_marker* self, i32 x, i32 y) {
  const f32 origin[3] = {0.0f, 0.0f, 0.0f};
  base_init(self, 0, origin, 0.0f);
  self->cellX = x;
  self->cellY = y;
  return self;
}

void keep_free_marker_main(keep_free_marker* self) {
  world* w = world_get();
  // Without a world or an arena the flags stay as they are, but the marker still goes.
  if (w && w->arena) arena_setCellFlags(static_cast<arena*>(w->arena), self->cellX, self->cellY, cellFree);
  ZS_obj_delete(self);
  ZS_state_leave();
}

}  // namespace

ZS_object* keep_free_marker_create(i32 x, i32 y) {
  ZS_object* m = ZS_obj_create(keep_free_marker_class());
  return ZS_slotAs<ZS_object*(ZS_object*, i32, i32)>(m, ZS_slotInit)(m, x, y);
}

const ZS_class& keep_free_marker_class() {
  static const ZS_class cls("keep_free_marker", sizeof(keep_free_marker), 1, &base_class(),
                            {
                                {ZS_slotMain, ZS_fn<keep_free_marker_main>()},
                                {ZS_slotInit, ZS_fn<keep_free_marker_init>()},
                            });
  return cls;
}
