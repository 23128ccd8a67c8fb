// lobbed_bomb: a bomb thrown through the air by a player figure; it hits
// nothing in its first 0.3 s and explodes where it lands.
#pragma once

#include "game/bombs/sliding_bomb.h"

struct lobbed_bomb : sliding_bomb {
  f32 fallAcceleration;
};

// init (bomb, placer, cell x, cell y, range, hold, velocity x, velocity z, owner).
ZS_object* lobbed_bomb_init(lobbed_bomb* self, ZS_object* placer, i32 cellX, i32 cellY, i32 range, i32 hold,
                            f32 vx, f32 vz, ZS_object* owner);
// The flight shared with the cannon shot: true when it landed and went off.
bool lobbed_bomb_fly(lobbed_bomb* self);
// The explosion where it came down (recorded or not); the bomb deletes itself
// and leaves.
void lobbed_bomb_burst(lobbed_bomb* self, bool record);

const ZS_class& lobbed_bomb_class();
