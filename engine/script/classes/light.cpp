/*
 * Gives a new light its kind and reach, and drops its parent reference when it is destroyed.
 */
#include "engine/script/classes/light.h"

#include "engine/script/shared_ops.h"

ZS_object* light_init(light* self) {
  // This writes the whole word, so the highlight bit starts clear; a derived init must add it
  // afterwards.
  self->data.kind = light_kindDirectional;
  // The reach is compared as a squared distance: 400.0 means 20 units.
  self->data.reach = light_defaultReach;
  return self;
}

void light_destroy(light* self) { ZS_objref_unlink(&self->parent); }

const ZS_class& light_class() {
  static const ZS_class cls("light", sizeof(light), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<light_init>()},
                                {ZS_slotDestroy, ZS_fn<light_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                            },
                            {ZS_pointerField(&light::parent)});
  return cls;
}
