/*
 * Fills 3 x 3 matrices and applies them to vectors.
 */
#include "engine/script/script_math.h"

void ZS_mat3_set(ZS_mat3* matrix, f32 m00, f32 m01, f32 m02, f32 m10, f32 m11, f32 m12, f32 m20, f32 m21,
                 f32 m22) {
  *matrix = {{m00, m01, m02, m10, m11, m12, m20, m21, m22}};
}

void ZS_mat3_mul_vec3(const ZS_mat3* matrix, f32* out, const f32* v) {
  const f32* m = matrix->m;
  // All of v is read before out is written, which lets both be the same array.
  const f32 x = v[0], y = v[1], z = v[2];
  out[0] = m[0] * x + m[1] * y + m[2] * z;
  out[1] = m[3] * x + m[4] * y + m[5] * z;
  out[2] = m[6] * x + m[7] * y + m[8] * z;
}
