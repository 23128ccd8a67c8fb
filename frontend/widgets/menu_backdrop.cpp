/*
 * Shows an animated model lit by a light of its own. Init sets up the model, creates the light and
 * starts the opening animation; the main state then waits for its end and hands over to the loop
 * state, which starts the repeating one. The backdrop owns the light and deletes it in its
 * destroy.
 */
#include "frontend/widgets/menu_backdrop.h"

#include "engine/script/classes/light.h"
#include "engine/script/shared_ops.h"

namespace {

void main(menu_backdrop* self) {
  // Nothing happens until the opening animation has set its finished flag.
  if ((self->flags & animationFinished) == 0) return;
  ZS_state_set(self, menu_backdrop_slotLoop, menu_backdrop_stateLoop);
  ZS_state_leave();
}

// The loop state's entry: the repeating animation, then only animating.
void loop(menu_backdrop* self) {
  ZS_slotAs<i32(ZS_object*, u32)>(self, base_slotSetAnimation)(self, menu_backdrop_loopAnimation);
  // Without this swap the entry would run every frame and keep restarting the animation.
  self->state = ZXnop;
}

ZS_object* init(menu_backdrop* self) {
  const f32 origin[3] = {0, 0, 0};
  base_init(self, menu_backdrop_model, origin, 0.0f);
  // Set after base_init, which places the model at the origin.
  self->position[2] = 1.5f;
  light* l = static_cast<light*>(ZS_obj_create(light_class()));
  light_init(l);
  l->angle[0] = -60.0f;
  for (int i = 0; i < 3; ++i) {
    // Equal values in all three channels keep the light a neutral grey.
    l->data.colour1[i] = 0.1f;
    l->data.colour2[i] = 0.9f;
  }
  l->data.reach = 10000.0f;
  ZS_objref_assign(&self->backdropLight, l);
  ZS_slotAs<i32(ZS_object*, u32)>(self, base_slotSetAnimation)(self, menu_backdrop_openingAnimation);
  return self;
}

void destroy(menu_backdrop* self) {
  if (self->backdropLight != nullptr) ZS_obj_delete(self->backdropLight);
  ZS_objref_unlink(&self->backdropLight);
  base_destroy(self);
}

i32 lookupState(u32 stateId) {
  if (stateId == menu_backdrop_stateLoop) return menu_backdrop_slotLoop;
  return ZS_state_lookup_default(stateId);
}

}  // namespace

menu_backdrop* menu_backdrop_create() {
  ZS_object* b = ZS_obj_create(menu_backdrop_class());
  ZS_slotAs<ZS_object*(ZS_object*)>(b, ZS_slotInit)(b);
  return static_cast<menu_backdrop*>(b);
}

const ZS_class& menu_backdrop_class() {
  static const ZS_class cls("menu_backdrop", sizeof(menu_backdrop), 1, &base_class(),
                            {
                                {ZS_slotMain, ZS_fn<main>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<destroy>()},
                                {ZS_slotLookupState, ZS_fn<lookupState>()},
                                {menu_backdrop_slotLoop, ZS_fn<loop>()},
                            },
                            {ZS_pointerField(&menu_backdrop::backdropLight)});
  return cls;
}
