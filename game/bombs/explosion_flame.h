// explosion_flame: one arm of an explosion. It waits 0.35 s, then grows along
// its direction with its animation, burning the cells it has reached.
#pragma once

#include "engine/script/classes/base.h"

struct explosion_flame : base {
  i32 direction;       // 0 +y, 1 +x, 2 -y, 3 -x
  i32 length;          // cells
  ZS_objref owner;
  ZS_objref thrower;
};

constexpr int explosion_flame_slotBurnCells = base_slotCount + 0;  // void (flame)
constexpr int explosion_flame_slotBurning = base_slotCount + 1;    // state
constexpr int explosion_flame_slotCount = base_slotCount + 2;

constexpr u32 explosion_flame_stateBurning = 0xC848D30B;
constexpr u32 explosion_flame_animation = 0x22860604;
constexpr f32 explosion_flame_wait = 0.35f;

// init (flame, parent, position, direction, length, owner, thrower).
ZS_object* explosion_flame_init(explosion_flame* self, ZS_object* parent, const f32* position, i32 direction,
                                i32 length, ZS_object* owner, ZS_object* thrower);

const ZS_class& explosion_flame_class();
