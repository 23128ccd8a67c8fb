/*
 * Lets the player step a number with the horizontal axis while a highlight frame slides to the
 * matching digit. Each main call derives the frame's target from the value, moves the frame, and
 * takes input only once the frame has arrived, so the travel time is also the repeat delay. The
 * create function runs init through the class slot, and init builds the frame that destroy later
 * deletes.
 */
#include "frontend/widgets/difficulty_selector.h"

#include "engine/script/script_helpers.h"
#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"
#include "frontend/widgets/highlight_frame.h"
#include "game/world/input_actions.h"

namespace {

// Digits stand 3 units apart: value 1 gives -11, value 9 gives 13.
f32 digitX(i32 value) { return static_cast<f32>(value) * 3.0f - 14.0f; }

void main(difficulty_selector* self) {
  highlight_frame* f = static_cast<highlight_frame*>(self->frame);
  if (f == nullptr) return;
  f->targetX = digitX(self->value);
  const f32 step = difficulty_selector_speed * ZS_frame_dt;
  const i32 arrivedX = approachValue(&f->position[0], f->targetX, step);
  const i32 arrivedY = approachValue(&f->position[1], f->targetY, step);
  // Input waits for both axes. A changed value moves the target on the next call, and 3 units at
  // 20 per second make about 0.15 seconds per digit.
  if (!arrivedX || !arrivedY) return;
  const f32 x = inputAxisX();
  if (x > 0 && self->value < 9) ++self->value;
  if (x < 0 && self->value > 1) --self->value;
}

ZS_object* init(difficulty_selector* self, i32 value) {
  ZS_objref_assign(&self->world, ZXgetWorld());
  self->value = value;
  highlight_frame* f = highlight_frame_create();
  // Position and target start equal, so the frame appears on the digit instead of sliding to it.
  // The value is stored unchecked, so callers pass 1..9.
  f->position[0] = f->targetX = digitX(value);
  f->position[1] = f->targetY = 0.2f;
  f->scale[0] = f->targetWidth = 3.5f;
  f->scale[1] = f->targetHeight = 4.0f;
  ZS_objref_assign(&self->frame, f);
  return self;
}

void destroy(difficulty_selector* self) {
  // The frame is deleted while the reference still leads to it. The world is not owned and is just
  // unlinked.
  if (self->frame != nullptr) ZS_obj_delete(self->frame);
  ZS_objref_unlink(&self->frame);
  ZS_objref_unlink(&self->world);
}

}  // namespace

i32 difficulty_selector_getValue(difficulty_selector* self) { return self->value; }

difficulty_selector* difficulty_selector_create(i32 value) {
  ZS_object* s = ZS_obj_create(difficulty_selector_class());
  ZS_slotAs<ZS_object*(ZS_object*, i32)>(s, ZS_slotInit)(s, value);
  return static_cast<difficulty_selector*>(s);
}

const ZS_class& difficulty_selector_class() {
  static const ZS_class cls("difficulty_selector", sizeof(difficulty_selector), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<main>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                                {difficulty_selector_slotGetValue, ZS_fn<difficulty_selector_getValue>()},
                            },
                            {ZS_pointerField(&difficulty_selector::frame),
                             ZS_pointerField(&difficulty_selector::world)});
  return cls;
}
