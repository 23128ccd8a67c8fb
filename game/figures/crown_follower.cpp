/*
 * Creates a crown, holds a reference to its owner and copies the owner's position each frame with
 * a fixed lift. When the reference is null, the crown deletes itself.
 */
#include "game/figures/crown_follower.h"

#include "engine/script/shared_ops.h"

namespace {

constexpr f32 kAboveOwner = 1.0f;  // y points down

void crown_follower_destroy(crown_follower* self) {
  ZS_objref_unlink(&self->owner);
  base_destroy(self);
}

void crown_follower_main(crown_follower* self) {
  if (self->owner == nullptr) {
    ZS_obj_delete(self);
    // Must follow the delete at once: the code below would read a null owner and write to a
    // deleted object.
    ZS_state_leave();
  }
  const f32* p = static_cast<base*>(self->owner)->position;
  self->position[0] = p[0];
  self->position[1] = p[1] - kAboveOwner;
  self->position[2] = p[2];
}

}  // namespace

ZS_object* crown_follower_init(crown_follower* self, ZS_object* owner) {
  // The object's own position serves as a placeholder until the first main frame.
  base_init(self, crown_follower_model, self->position, 0.0f);
  ZS_objref_assign(&self->owner, owner);
  return self;
}

// Creates the object and runs its init through the class table, so callers need only the owner.
ZS_object* crown_follower_create(ZS_object* owner) {
  ZS_object* c = ZS_obj_create(crown_follower_class());
  return ZS_slotAs<ZS_object*(ZS_object*, ZS_object*)>(c, ZS_slotInit)(c, owner);
}

const ZS_class& crown_follower_class() {
  static const ZS_class cls("crown_follower", sizeof(crown_follower), 1, &base_class(),
                            {
                                {ZS_slotMain, ZS_fn<crown_follower_main>()},
                                {ZS_slotInit, ZS_fn<crown_follower_init>()},
                                {ZS_slotDestroy, ZS_fn<crown_follower_destroy>()},
                            },
                            {ZS_pointerField(&crown_follower::owner)});
  return cls;
}
