// The drawing of sprites of the first kind, the texture-animation clock and
// the particle lists, as the scene pass calls them.
#pragma once

#include "engine/core/types.h"
#include "graphics/matrix.h"

// Called for markers of kind 2 (marker id, context) and of kind 3 (marker id,
// context, opacity byte).
using ZXspr3MarkerFn = void (*)(u32 markerId, ZXxformContext* ctx);
using ZXspr3PartFn = void (*)(u32 markerId, ZXxformContext* ctx, u8 opacity);

// Draws a type-7 sprite at the time (seconds) of its time line.
void ZXspr3Draw(u32 id, f32 time, ZXxformContext* ctx, const f32* animationTimes, i32 parameterCount,
                const u32* parameters, ZXspr3MarkerFn markers, ZXspr3PartFn parts, u32 kindMask, f32 alpha);
// Once per frame: the clock of the texture animations in tenths of a second.
void ZXtexAnimUpdate(u32 tenths);
// Draws a particle list: records of x, y, z and two words, `stride` words apart.
void ZXdrawParticles(u32 texture, f32 size, u32 colour, u32 flags, ZXxformContext* ctx, i32 count,
                     const void* records, i32 stride);
