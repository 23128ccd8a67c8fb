// crown_follower: the crown that rides above the figure carrying it; it goes
// with its owner.
#pragma once

#include "engine/script/classes/base.h"

struct crown_follower : base {
  ZS_objref owner;  // the figure
};

constexpr u32 crown_follower_model = 0xA000FB25;

// init (follower, owner).
ZS_object* crown_follower_init(crown_follower* self, ZS_object* owner);

const ZS_class& crown_follower_class();
