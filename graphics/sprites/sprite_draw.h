// The drawing of sprites of the first kind, the texture-animation clock and
// the particle lists, as the scene pass calls them.
#pragma once

#include "base/types.h"
#include "graphics/matrix.h"
#include "graphics/sprites/pose_ops.h"

// Called for markers of kind 2 (marker id, context) and of kind 3 (marker id,
// context, opacity byte).
using ZXspr3MarkerFn = void (*)(u32 markerId, ZXxformContext* ctx);
using ZXspr3PartFn = void (*)(u32 markerId, ZXxformContext* ctx, u8 opacity);

// Draws a type-7 sprite at the time (seconds) of its time line: the picture
// of the time posed from ctx, each object part as an object frame (or a blend
// of two), markers to their callbacks. Objects whose kind has its bit in the
// mask are hidden (sprites with kinds). The animation times, one per local
// texture animation, step the sprite's own texture animations.
void ZXspr3Draw(u32 id, f32 time, ZXxformContext* ctx, const f32* animationTimes, i32 parameterCount,
                const ZXposeParam* parameters, ZXspr3MarkerFn markers, ZXspr3PartFn parts, u32 kindMask, f32 alpha);
// Once per frame: the clock of the texture animations in tenths of a second.
void ZXtexAnimUpdate(u32 tenths);
// Draws a particle list (graphics/sprites/particles.h): records of x, y, z and
// two words, `stride` script words apart.
void ZXdrawParticles(u32 texture, f32 size, u32 colour, u32 flags, ZXxformContext* ctx, i32 count,
                     const void* records, i32 stride);
