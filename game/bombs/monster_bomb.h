// monster_bomb: a bomb a monster throws; it flies straight along one axis at
// its height until it touches something, then explodes, sparing monsters.
#pragma once

#include "game/bombs/sliding_bomb.h"

struct monster_bomb : sliding_bomb {
  f32 contactPosition[3];
};

// init (bomb, placer, cell x, cell y, range, hold, velocity x, velocity z,
// owner, model, thrower).
ZS_object* monster_bomb_init(monster_bomb* self, ZS_object* placer, i32 cellX, i32 cellY, i32 range, i32 hold,
                             f32 vx, f32 vz, ZS_object* owner, u32 model, ZS_object* thrower);

const ZS_class& monster_bomb_class();
