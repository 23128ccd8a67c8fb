// sliding_bomb: a kicked bomb. Never in the bomb grid; the physics step moves
// it by its velocity until it hits a figure or a monster, or stands still
// for more than 0.3 s in total.
#pragma once

#include "game/bombs/timed_bomb.h"

struct sliding_bomb : timed_bomb {
  f32 lastPosition[3];
  f32 stuckTime;           // seconds without movement, summed up
};

constexpr f32 sliding_bomb_stuckLimit = 0.3f;

// init (bomb, placer, cell x, cell y, range, hold, velocity x, velocity z, owner).
ZS_object* sliding_bomb_init(sliding_bomb* self, ZS_object* placer, i32 cellX, i32 cellY, i32 range, i32 hold,
                             f32 vx, f32 vz, ZS_object* owner);
void sliding_bomb_touch(sliding_bomb* self, ZS_object* other);
// The standing-still test: true when the bomb went off (the frame ends).
bool sliding_bomb_stuckTest(sliding_bomb* self);
// Records the exploded event once, then the timed bomb's explode state.
void sliding_bomb_explode(sliding_bomb* self);
i32 sliding_bomb_lookupState(u32 stateId);

const ZS_class& sliding_bomb_class();
