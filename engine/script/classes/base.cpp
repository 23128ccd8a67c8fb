/*
 * Supplies the default operations of 3D game objects and the class table that binds them to slots.
 * Init stores the given model, position and radius, destroy gives up the children and the parent
 * link, and setAnimation takes over a frame span from the current model.
 */
#include "engine/script/classes/base.h"

#include "engine/script/shared_ops.h"
#include "graphics/sprites/spr3_queries.h"

namespace {
constexpr u32 kSequenceLoops = 0x1;  // bit 0 of a sequence's flags

// "base" attaches no child of its own and ignores contacts; derived classes
// replace these.
ZS_object* base_attachChild(base*, u32 /*partId*/) { return nullptr; }
void base_touch(base*, ZS_object* /*other*/) {}
}  // namespace

ZS_object* base_init(base* self, u32 model, const f32* position, f32 radius) {
  self->model = model;
  for (int i = 0; i < 3; ++i) self->position[i] = position[i];
  self->radius = radius;
  self->alpha = 1.0f;
  self->scale = 1.0f;
  return self;
}

void base_destroy(base* self) {
  for (ZS_objref& child : self->children)
    if (child) ZS_obj_delete(child);  // nulls the field
  ZS_objref_unlink(&self->parent);
  ZS_vec_destroy(self->children, ZS_objrefArray<base_childCount>.words());
}

i32 base_setAnimation(base* self, u32 animationId) {
  if (self->model == 0) return 0;
  // The query fills locals first, so a model without this animation leaves the object's span, id
  // and flags unchanged and the call returns 0.
  f32 first = 0.0f, last = 0.0f;
  u32 sequenceFlags = 0;
  if (!ZXspr3GetSequence(self->model, animationId, &first, &last, &sequenceFlags)) return 0;
  self->firstFrame = first;
  self->lastFrame = last;
  self->animation = animationId;
  // Clears the mark left by the previous animation's end; frame itself keeps its value, even when
  // it lies outside the new span.
  self->flags &= ~animationFinished;
  // Sequence flags 0x1 clear holdAtEnd, so the animation wraps; flags 0x0 set it, so the last
  // frame stays.
  if (sequenceFlags & kSequenceLoops) {
    self->flags &= ~holdAtEnd;
  } else {
    self->flags |= holdAtEnd;
  }
  return 1;
}

const ZS_class& base_class() {
  static const ZS_class cls("base", sizeof(base), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<base_init>()},
                                {ZS_slotDestroy, ZS_fn<base_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                                {base_slotAttachChild, ZS_fn<base_attachChild>()},
                                {base_slotSetAnimation, ZS_fn<base_setAnimation>()},
                                {base_slotTouch, ZS_fn<base_touch>()},
                            },
                            {ZS_pointerField(&base::parent), ZS_pointerField(&base::children)});
  return cls;
}
