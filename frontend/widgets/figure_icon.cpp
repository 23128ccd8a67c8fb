/*
 * Builds a motionless portrait whose sprite and screen place both follow from its column and row.
 * The create function calls init directly and then fills in sprite, size and position, and the
 * main slot does nothing afterwards.
 */
#include "frontend/widgets/figure_icon.h"

#include "engine/script/shared_ops.h"

namespace {

ZS_object* init(figure_icon* self) {
  base_nocam_init(self);
  return self;
}

}  // namespace

figure_icon* figure_icon_create(i32 column, i32 row) {
  auto* icon = static_cast<figure_icon*>(ZS_obj_create(figure_icon_class()));
  init(icon);
  // Column 1, row 2 is figure 6: sprite 0xa000603b at x = -8, y = 1.
  icon->model = figure_icon_firstSprite + static_cast<u32>(column * 4 + row);
  icon->scale[0] = 9.0f;
  icon->scale[1] = 9.0f;
  icon->scale[2] = 1.0f;
  icon->position[0] = static_cast<f32>(column * 8 - 16);
  icon->position[1] = static_cast<f32>(row * 6 - 11);
  icon->position[2] = 30.0f;
  return icon;
}

const ZS_class& figure_icon_class() {
  static const ZS_class cls("figure_icon", sizeof(figure_icon), 1, &base_nocam_class(),
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<ZXnop>()},
                            });
  return cls;
}
