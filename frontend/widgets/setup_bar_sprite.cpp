/*
 * Places a flat marker on one of eight evenly spaced lines and shows a team by switching its image
 * id; creation allocates the object, then runs init through the slot table.
 */
#include "frontend/widgets/setup_bar_sprite.h"

#include "engine/script/shared_ops.h"

namespace {

ZS_object* init(setup_bar_sprite* self, i32 n) {
  base_nocam_init(self);
  self->position[0] = 5.0f;
  self->position[1] = static_cast<f32>(n) * 3.5f - 11.0f;
  self->position[2] = 30.0f;
  self->scale[0] = 10.0f;
  self->scale[1] = 4.0f;
  self->scale[2] = 1.0f;
  self->model = setup_bar_sprite_image;
  return self;
}

}  // namespace

void setup_bar_sprite_setImage(setup_bar_sprite* self, i32 team) {
  // Team images have consecutive ids, so team 2 gives 0xa0006062; setup_grid_setTeamImage lets
  // only teams 0 to 3 through.
  self->model = setup_bar_sprite_image + static_cast<u32>(team);
}

setup_bar_sprite* setup_bar_sprite_create(i32 n) {
  ZS_object* o = ZS_obj_create(setup_bar_sprite_class());
  return static_cast<setup_bar_sprite*>(ZS_slotAs<ZS_object*(ZS_object*, i32)>(o, ZS_slotInit)(o, n));
}

const ZS_class& setup_bar_sprite_class() {
  static const ZS_class cls("setup_bar_sprite", sizeof(setup_bar_sprite), 1, &base_nocam_class(),
                            {
                                {ZS_slotInit, ZS_fn<init>()},
                                {setup_bar_sprite_slotSetImage, ZS_fn<setup_bar_sprite_setImage>()},
                            });
  return cls;
}
