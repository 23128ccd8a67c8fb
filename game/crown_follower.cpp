/*
 * Keeps a crown one unit above its owner by copying the owner's position each frame, and removes
 * the crown once the owner reference is null.
 */
#include "game/crown_follower.h"

#include "engine/script/shared_ops.h"

namespace {

void crown_follower_main(crown_follower* self) {
  // The lines below read through owner, so they count on ZS_state_remove leaving the state here.
  if (self->owner == nullptr) ZS_state_remove(self);
  const base* owner = static_cast<const base*>(self->owner);
  self->position[0] = owner->position[0];
  self->position[1] = owner->position[1] - 1.0f;
  self->position[2] = owner->position[2];
}

void crown_follower_destroy(crown_follower* self) {
  ZS_objref_unlink(&self->owner);
  base_destroy(self);
}

}  // namespace

ZS_object* crown_follower_init(crown_follower* self, ZS_object* owner) {
  // Starts from the position the object already has; the first main frame places it over the
  // owner.
  base_init(self, crown_follower_model, self->position, 0.0f);
  ZS_objref_assign(&self->owner, owner);
  return self;
}

const ZS_class& crown_follower_class() {
  static const ZS_class cls("crown_follower", sizeof(crown_follower), 1, &base_class(),
                            {
                                {ZS_slotMain, ZS_fn<crown_follower_main>()},
                                {ZS_slotInit, ZS_fn<crown_follower_init>()},
                                {ZS_slotDestroy, ZS_fn<crown_follower_destroy>()},
                            });
  return cls;
}
