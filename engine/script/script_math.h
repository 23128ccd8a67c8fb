// Math of the script library: the one radians-to-degrees factor, and 3 x 3
// matrices that rotate directions (a kick's or a throw's velocity, camera
// offsets).
#pragma once

#include "base/types.h"

// 180 / pi as a 32-bit float: every conversion of radians to degrees in game
// code uses it, so headings along the axes come out exactly 0, 90, -90, -180.
constexpr f32 ZS_radiansToDegrees = 57.29578f;

struct ZS_mat3 {
  f32 m[9];  // row-major: m[row * 3 + column]
};

// Fills the matrix from nine values in row order.
void ZS_mat3_set(ZS_mat3* matrix, f32 m00, f32 m01, f32 m02, f32 m10, f32 m11, f32 m12, f32 m20, f32 m21,
                 f32 m22);
// out = M x v: each component of out is the dot product of a row with v.
// out may be v itself.
void ZS_mat3_mul_vec3(const ZS_mat3* matrix, f32* out, const f32* v);
