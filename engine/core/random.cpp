/*
 * Advances one shared 32-bit state per draw, so equal seeds give equal sequences.
 */
#include "engine/core/random.h"

namespace {
u32 g_state = 1;
}  // namespace

void ZXrandomSeed(u32 seed) { g_state = seed; }

i32 ZXrandom() {
  g_state = g_state * 214013u + 2531011u;
  // Seed 1 gives state 2745024 and therefore 41.
  return static_cast<i32>((g_state >> 16) & 0x7FFF);
}

f32 ZXrandomFloat() { return static_cast<f32>(ZXrandom() % 32768) / static_cast<f32>(ZXrandomMax); }
