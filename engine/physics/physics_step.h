// The physics step: once per frame, before the objects' state functions, every
// "base" object's animation moves on, the object moves by its velocity in
// sub-steps against the walls of the arena's cells, touching objects are told
// of each other, and objects that follow the ground take their height from
// the cell they stand on.
#pragma once

#include "base/types.h"

// A frame longer than this (the window dragged, the machine stalled) is
// stepped as this long, as the objects' frame time is: one stall must not
// carry an object across the arena.
constexpr f32 ZXphysicsElapsedMax = 0.1f;
// More sub-steps than this for one object in one step (a displacement of
// about 25 units) is the fatal error "physics loop".
constexpr i32 ZXphysicsPassLimit = 50;

// Runs the step when object 1 is the "world"; the game time is not used.
void ZXphysicsStep(i32 gameTimeMs, f32 elapsedSeconds);
