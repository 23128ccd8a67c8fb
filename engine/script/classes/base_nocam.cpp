/*
 * Gives a new overlay its neutral scale and opacity and publishes the class descriptor, built on
 * the first call, that binds its four operations.
 */
#include "engine/script/classes/base_nocam.h"

#include "engine/script/shared_ops.h"

ZS_object* base_nocam_init(base_nocam* self) {
  // Only the factors are set; model, frame, angle and position stay as found.
  for (f32& s : self->scale) s = 1.0f;
  self->alpha = 1.0f;
  return self;
}

const ZS_class& base_nocam_class() {
  static const ZS_class cls("base_nocam", sizeof(base_nocam), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<base_nocam_init>()},
                                {ZS_slotDestroy, ZS_fn<ZXnop>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                            });
  return cls;
}
