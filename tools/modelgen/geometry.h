// modelgen: vectors and affine transforms for building models.
#pragma once

#include <cmath>

#include "base/types.h"

namespace modelgen {

// Small value types for 3D maths, passed by value and combined with plain operators. The helpers
// below Xf each start from the identity and fill in only the entries they need, so transforms are
// built by multiplying them together, the rightmost acting first. Angles are in radians.
constexpr f32 kPi = 3.14159265f;

struct V3 {
  f32 x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, f32 s) { return {a.x * s, a.y * s, a.z * s}; }
inline V3 mul(V3 a, V3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline f32 dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline f32 length(V3 a) { return std::sqrt(dot(a, a)); }
// A vector too short to have a direction gives (0, -1, 0) instead of dividing by almost zero, so
// the result has unit length either way.
inline V3 normalised(V3 a) {
  const f32 l = length(a);
  return l > 1e-9f ? a * (1.0f / l) : V3{0, -1, 0};
}
inline V3 lerp(V3 a, V3 b, f32 t) { return a + (b - a) * t; }

// An affine transform: p' = m p + t (m row-major).
struct Xf {
  f32 m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  V3 t;

  V3 point(V3 p) const { return linear(p) + t; }
  V3 linear(V3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z, m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z};
  }
  // Normals go through the cofactor matrix (the inverse transpose up to scale).
  V3 normal(V3 n) const {
    f32 c[3][3];
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) {
        const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, k1 = (k + 1) % 3, k2 = (k + 2) % 3;
        // Cyclic indices already give each cofactor its sign, so no separate factor of -1 is
        // needed. Nothing is divided by the determinant; normalised() removes the scale. With
        // scale(V3{2, 1, 1}) the normal (1, 1, 0) becomes (1, 2, 0) before normalising.
        c[r][k] = m[r1][k1] * m[r2][k2] - m[r1][k2] * m[r2][k1];
      }
    return normalised({c[0][0] * n.x + c[0][1] * n.y + c[0][2] * n.z, c[1][0] * n.x + c[1][1] * n.y + c[1][2] * n.z,
                       c[2][0] * n.x + c[2][1] * n.y + c[2][2] * n.z});
  }
  // This transform after `inner`.
  Xf operator*(const Xf& inner) const {
    Xf r;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * inner.m[0][j] + m[i][1] * inner.m[1][j] + m[i][2] * inner.m[2][j];
    // The inner offset passes through this whole transform: translate(1, 0, 0) * scale(2) takes x
    // = 1 to 3, the reverse order to 4.
    r.t = point(inner.t);
    return r;
  }
};

inline Xf translate(V3 t) {
  Xf x;
  x.t = t;
  return x;
}
inline Xf translate(f32 x, f32 y, f32 z) { return translate(V3{x, y, z}); }
inline Xf scale(V3 s) {
  Xf x;
  x.m[0][0] = s.x;
  x.m[1][1] = s.y;
  x.m[2][2] = s.z;
  return x;
}
inline Xf scale(f32 s) { return scale(V3{s, s, s}); }
// A positive angle turns +y towards +z.
inline Xf rotateX(f32 a) {
  Xf x;
  x.m[1][1] = std::cos(a);
  x.m[1][2] = -std::sin(a);
  x.m[2][1] = std::sin(a);
  x.m[2][2] = std::cos(a);
  return x;
}
// A positive angle turns +z towards +x.
inline Xf rotateY(f32 a) {
  Xf x;
  x.m[0][0] = std::cos(a);
  x.m[0][2] = std::sin(a);
  x.m[2][0] = -std::sin(a);
  x.m[2][2] = std::cos(a);
  return x;
}
// A positive angle turns +x towards +y.
inline Xf rotateZ(f32 a) {
  Xf x;
  x.m[0][0] = std::cos(a);
  x.m[0][1] = -std::sin(a);
  x.m[1][0] = std::sin(a);
  x.m[1][1] = std::cos(a);
  return x;
}

}  // namespace modelgen
