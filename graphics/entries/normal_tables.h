// The built-in normal tables that 3D objects index (normal_table_build.h
// tells how they are made): 162 normals for one-byte indices, 2562 for
// two-byte indices, three floats each.
#pragma once

#include "base/types.h"

constexpr u32 ZXnormalsSmall = 162;
constexpr u32 ZXnormalsLarge = 2562;

// Normal i of the table for indices of `indexBytes` bytes (1 or 2).
const f32* ZXnormal(u32 indexBytes, u32 i);
inline u32 ZXnormalCount(u32 indexBytes) { return indexBytes == 2 ? ZXnormalsLarge : ZXnormalsSmall; }
