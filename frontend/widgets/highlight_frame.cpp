/*
 * Eases the frame's scale toward the target size its owner sets, a little in each run of the main
 * state. Creation goes through the init slot, which gives the scale and position their starting
 * values; after that only the size changes here, and moving the frame is left to the owner.
 */
#include "frontend/widgets/highlight_frame.h"

#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"

namespace {

void main(highlight_frame* self) {
  // The step grows with the frame time, so the speed is the same at any frame rate: a frame of
  // 0.05 s gives 20 * 0.05 = 1 scale unit.
  const f32 step = highlight_frame_sizeSpeed * ZS_frame_dt;
  approachValue(&self->scale[0], self->targetWidth, step);
  approachValue(&self->scale[1], self->targetHeight, step);
}

ZS_object* init(highlight_frame* self) {
  base_nocam_init(self);
  self->model = highlight_frame_sprite;
  self->scale[0] = 6.0f;
  self->scale[1] = 6.0f;
  self->scale[2] = 1.0f;
  self->position[0] = -16.0f;
  self->position[1] = -11.0f;
  self->position[2] = 30.0f;
  self->targetWidth = 6.0f;
  return self;
}

}  // namespace

highlight_frame* highlight_frame_create() {
  ZS_object* frame = ZS_obj_create(highlight_frame_class());
  ZS_slotAs<ZS_object*(ZS_object*)>(frame, ZS_slotInit)(frame);
  return static_cast<highlight_frame*>(frame);
}

const ZS_class& highlight_frame_class() {
  static const ZS_class cls("highlight_frame", sizeof(highlight_frame), 1, &base_nocam_class(),
                            {
                                {ZS_slotMain, ZS_fn<main>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<ZXnop>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_main_only>()},
                            });
  return cls;
}
