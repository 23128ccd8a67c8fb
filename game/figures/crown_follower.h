// crown_follower: the crown model riding above the figure that carries the
// crown; it goes the frame after its owner.
#pragma once

#include "engine/script/classes/base.h"

struct crown_follower : base {
  ZS_objref owner;
};

constexpr u32 crown_follower_model = 0xa000fb25;

// init (follower, owner): the crown model at the follower's own position.
ZS_object* crown_follower_init(crown_follower* self, ZS_object* owner);
// Creates a crown for the owner and runs its init.
ZS_object* crown_follower_create(ZS_object* owner);

const ZS_class& crown_follower_class();
