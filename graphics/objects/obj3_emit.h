// The emission of an object frame's primitives: per material group, the
// vertex entries are walked, faces that look away are culled, texture
// coordinates come from the set in use, vertices are lit (or, in a reflection
// pass, given reflection coordinates), primitives that cross the view volume
// are cut triangle by triangle, and the triangles collect in one batch that
// goes to the render table's Draw3D as a triangle list.
#pragma once

#include "base/types.h"
#include "graphics/entries/object3d.h"

constexpr u32 ZXobj3BatchVertices = 716;
constexpr u32 ZXobj3BatchIndices = 512;
constexpr u32 ZXobj3PrimitiveEntriesMax = 529;

// Emits the group whose header is at `at` (the object drawing has selected
// its material); returns the position after the group. Faces are culled
// unless the material is two-sided; primitives are cut when clipping is needed.
u64 ZXobj3EmitGroup(u64 at, bool clipNeeded, bool twoSided);
// The reflection pass of a material (pass kind 2) over the same group: its
// render state, then the group again with reflection coordinates.
void ZXobj3SetReflectionState(const ZXmaterial& material);
u64 ZXobj3EmitReflection(u64 at, bool clipNeeded);
// Hands the batch to the render table when it holds anything, and empties it.
void ZXobj3Flush();
