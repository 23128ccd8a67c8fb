// The one random generator of the whole program.
//
// Every random draw of the game goes through it, never through the C
// library's rand(): state := state * 214013 + 2531011, each value is bits
// 16 to 30 of the new state (0 to 32767). The start-up seeds it with a seed that differs
// from run to run (PLrunSeed); tests fix that seed.
#pragma once

#include "base/types.h"

constexpr i32 ZXrandomMax = 32767;

void ZXrandomSeed(u32 seed);
// The next value, 0 to ZXrandomMax.
i32 ZXrandom();
// The next value divided by ZXrandomMax: a float in [0, 1], 1.0 exactly for ZXrandomMax.
f32 ZXrandomFloat();
