// The walks of the span loops (span_loops.h): affine and perspective, each
// over a pixel writer. The plain kinds' loops are these walks with the writer
// that stores the texel; the surface drawers run them inline for those kinds.
#pragma once

#include <algorithm>

#include "base/types.h"
#include "graphics/software/float_convert.h"
#include "graphics/software/span_loops.h"

// The texture values a loop reads, copied once per span so that the pixel
// writes cannot make the compiler read them again.
struct ZXswrWalkTexture {
  const u16* texels;
  u32 log2Width;
  u16 key;
  explicit ZXswrWalkTexture(const ZXswrSpanTexture& t) : texels(t.texels), log2Width(t.log2Width), key(t.colourKey) {}
  u16 at(i32 u, i32 v) const {
    return texels[(static_cast<u32>(v >> 16) << log2Width) + static_cast<u32>(u >> 16)];
  }
};

// Steps in 32-bit wrap-around arithmetic.
inline i32 ZXswrStep(i32 value, i32 by) { return static_cast<i32>(static_cast<u32>(value) + static_cast<u32>(by)); }

struct ZXswrWriteTexel {
  void operator()(u16* p, u16 texel) const { *p = texel; }
};

// Steps the 16.16 coordinates by addition.
template <class Pixel>
inline void ZXswrAffineWalk(u16* line, i32 column, const ZXswrSpanStart* start, i32 count, Pixel pixel) {
  ZXswrWalkTexture t(ZXswrSpanTex);
  u16* p = line + column;
  i32 u = start->u, v = start->v;
  const i32 du = start->du, dv = start->dv;
  for (i32 i = 0; i < count; ++i) {
    pixel(p + i, t.at(u, v));
    u = ZXswrStep(u, du);
    v = ZXswrStep(v, dv);
  }
}

// The mapped coordinate at u/z over 1/z, with its bias, held inside the texture.
inline i32 ZXswrMapped(f32 numerator, f32 reciprocal, i32 bias, i32 largest) {
  i32 value = ZXswrTrunc(numerator * reciprocal);
  value = value == INT32_MIN ? value : value + bias;
  return std::clamp(value, 0, largest);
}

// Divides once per 16 pixels and once for the rest of the span, and steps
// affinely in between.
template <class Pixel>
inline void ZXswrPerspectiveWalk(u16* line, i32 column, const ZXswrSpanStart* start, i32 count, Pixel pixel) {
  const ZXswrSpanTexture& s = ZXswrSpanTex;
  ZXswrWalkTexture t(s);
  const f32 uzStep16 = s.uzStep16, vzStep16 = s.vzStep16, zStep16 = s.zStep16;
  const i32 uBias = s.uBias, vBias = s.vBias, uMax = s.uMax, vMax = s.vMax;
  u16* p = line + column;
  f32 uz = start->uz, vz = start->vz, z = start->z;
  f32 reciprocal = 1.0f / z;
  i32 u = ZXswrMapped(uz, reciprocal, uBias, uMax), v = ZXswrMapped(vz, reciprocal, vBias, vMax);

  for (i32 blocks = count >> 4; blocks > 0; --blocks) {
    uz += uzStep16;
    vz += vzStep16;
    z += zStep16;
    reciprocal = 1.0f / z;
    i32 uEnd = ZXswrMapped(uz, reciprocal, uBias, uMax), vEnd = ZXswrMapped(vz, reciprocal, vBias, vMax);
    // Steps toward zero, so that no pixel of the block lies beyond its end.
    i32 du = (uEnd - u) / 16, dv = (vEnd - v) / 16;
    for (int i = 0; i < 16; ++i) {
      pixel(p++, t.at(u, v));
      u += du;
      v += dv;
    }
    u = uEnd;
    v = vEnd;
  }

  i32 rest = count & 15;
  if (rest > 1) {
    f32 pixels = static_cast<f32>(rest) * (1.0f / 16.0f);
    uz += uzStep16 * pixels;
    vz += vzStep16 * pixels;
    z += zStep16 * pixels;
    reciprocal = 1.0f / z;
    i32 uEnd = ZXswrMapped(uz, reciprocal, uBias, uMax), vEnd = ZXswrMapped(vz, reciprocal, vBias, vMax);
    f32 share = ZXswrReciprocals[static_cast<size_t>(rest)];
    i32 du = ZXswrTrunc(static_cast<f32>(uEnd - u) * share), dv = ZXswrTrunc(static_cast<f32>(vEnd - v) * share);
    for (i32 i = 0; i < rest; ++i) {
      pixel(p++, t.at(u, v));
      u += du;
      v += dv;
    }
  } else if (rest == 1) {
    pixel(p, t.at(u, v));
  }
}

