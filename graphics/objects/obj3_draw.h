// Drawing 3D objects (type-9 entries): one frame, or a blend of two, for a
// transform context, a texture-coordinate set and an alpha. The detail level
// follows the projected size; objects outside the view are rejected by their
// box; vertices are transformed once and shared by the primitives, which go
// material by material through the emission (obj3_emit.h) to the render table.
// Main thread only, between the begin-frame and end-frame of the render table.
#pragma once

#include "base/types.h"
#include "graphics/entries/object3d.h"
#include "graphics/matrix.h"

// Loads the entry, locks it while it draws frame `frame`.
void ZXobj3Draw(u32 id, u32 frame, u32 uvSetId, ZXxformContext* ctx, f32 alpha);
// The same with the positions of two frames blended: a (1 - blend) + b blend.
void ZXobj3DrawEx(u32 id, u32 frameA, u32 frameB, f32 blend, u32 uvSetId, ZXxformContext* ctx, f32 alpha);
// The body of both for the object they set up: a given UV set is used as it
// is, otherwise the frame's set with the id; the set's u and v scales are
// multiplied by the factors for this draw.
void ZXobj3DrawFrame(u32 frameA, u32 frameB, f32 blend, u32 uvSetId, const ZXuvSet* uvSet, ZXxformContext* ctx,
                     f32 uFactor, f32 vFactor, f32 alpha);

// The outcode of a view-space point (graphics/clipper.h's bits).
u32 ZXobj3Outcode(const f32* p);
