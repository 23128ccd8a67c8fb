// Particle lists drawn as screen-aligned textured quads (ZXdrawParticles,
// graphics/sprites/sprite_draw.h): the records and the flags.
#pragma once

#include "base/types.h"

// A particle record as a particle object's vector holds it: a position in
// the space of the context, then two words that can give the particle's
// size and colour.
struct ZXparticleRecord {
  f32 position[3];
  u32 word3;  // half-size (a float) or colour
  u32 word4;  // half-size when word 3 is the colour
};

constexpr u32 ZXparticleBatchQuads = 75;
constexpr u32 ZXparticleFlagBlended = 0x1;      // source alpha over the screen, else added
constexpr u32 ZXparticleFlagTranslucent = 0x2;  // drawn without writing depth
constexpr u32 ZXparticleColourFromRecord = 0xFFFFFFFFu;

// ZXdrawParticles draws the records from the last to the first. A negative
// size takes each particle's half-size from its record, a colour of
// 0xFFFFFFFF its colour. The context's drawing matrix S must be valid;
// particles outside the view are left out, those at its edge cut.
