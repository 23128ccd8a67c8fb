/*
 * Places the exit's model in the middle of a grid cell at height 0 and links it to its parent; its
 * main does nothing.
 */
#include "game/level_exit.h"

#include "engine/script/shared_ops.h"

ZS_object* level_exit_init(level_exit* self, ZS_object* parent, i32 cellX, i32 cellY) {
  // Cell (6, 0) gives x 6.5 and z 0.5.
  const f32 position[3] = {static_cast<f32>(cellX) + 0.5f, 0.0f, static_cast<f32>(cellY) + 0.5f};
  base_init(self, level_exit_model, position, 0.1f);
  ZS_objref_assign(&self->parent, parent);
  return self;
}

const ZS_class& level_exit_class() {
  static const ZS_class cls("level_exit", sizeof(level_exit), 1, &base_class(),
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<level_exit_init>()},
                            });
  return cls;
}
