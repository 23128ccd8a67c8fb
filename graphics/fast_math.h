// Table-driven reciprocal, square root and reciprocal square root of positive
// floats, each from 1024 entries indexed by the top mantissa bits, with a
// relative error below 0.05 %. The level choice, the lights, the reflection
// vectors, the particles and the collision spheres use them.
#pragma once

#include "base/types.h"

f32 ZXfastRecip(f32 x);
f32 ZXfastSqrt(f32 x);
f32 ZXfastRsqrt(f32 x);

constexpr int ZXfastTableSize = 1024;
// The tables, filled before main runs (the reciprocal square root has a
// 1025th entry that repeats entry 0).
extern u32 ZXfastRecipTable[ZXfastTableSize];
extern u32 ZXfastSqrtTable[ZXfastTableSize];
extern u32 ZXfastRsqrtTable[ZXfastTableSize + 1];
