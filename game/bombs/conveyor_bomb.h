// conveyor_bomb: a bomb laid on a conveyor. It rides the belt and stops in
// the middle of its lane where it leaves it, then waits for its fuse.
#pragma once

#include "game/bombs/sliding_bomb.h"

struct conveyor_bomb : sliding_bomb {};

constexpr int conveyor_bomb_slotKeepToLane = timed_bomb_slotCount + 0;  // void (bomb)
constexpr int conveyor_bomb_slotCount = timed_bomb_slotCount + 1;

// init (bomb, placer, cell x, cell y, range, hold, velocity x, velocity z, owner).
ZS_object* conveyor_bomb_init(conveyor_bomb* self, ZS_object* placer, i32 cellX, i32 cellY, i32 range, i32 hold,
                              f32 vx, f32 vz, ZS_object* owner);

const ZS_class& conveyor_bomb_class();
