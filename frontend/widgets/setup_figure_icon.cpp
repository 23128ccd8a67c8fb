/*
 * Places a square picture at the left of one set-up line and chooses what it shows by adding a
 * number to a base id; creation allocates the object, then runs init through the slot table.
 */
#include "frontend/widgets/setup_figure_icon.h"

#include "engine/script/shared_ops.h"

namespace {

constexpr u32 kPortrait = 0xa0006035;  // the portrait of figure n is this + n
constexpr u32 kFigureModel = 0xa000f000;

ZS_object* init(setup_figure_icon* self, i32 n) {
  base_nocam_init(self);
  self->position[0] = -22.0f;
  self->position[1] = static_cast<f32>(n) * 3.5f - 11.0f;
  self->position[2] = 30.0f;
  self->scale[0] = 8.0f;
  self->scale[1] = 8.0f;
  self->scale[2] = 1.0f;
  self->model = kPortrait + static_cast<u32>(n);
  return self;
}

// Leaves the portrait ids for the figure model ids: figure 3 gives 0xa000f003. Position and scale
// stay as init set them.
void setFigure(setup_figure_icon* self, i32 figure) { self->model = kFigureModel + static_cast<u32>(figure); }

}  // namespace

setup_figure_icon* setup_figure_icon_create(i32 n) {
  ZS_object* o = ZS_obj_create(setup_figure_icon_class());
  return static_cast<setup_figure_icon*>(ZS_slotAs<ZS_object*(ZS_object*, i32)>(o, ZS_slotInit)(o, n));
}

const ZS_class& setup_figure_icon_class() {
  static const ZS_class cls("setup_figure_icon", sizeof(setup_figure_icon), 1, &base_nocam_class(),
                            {
                                {ZS_slotInit, ZS_fn<init>()},
                                {setup_figure_icon_slotSetFigure, ZS_fn<setFigure>()},
                            });
  return cls;
}
