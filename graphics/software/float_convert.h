// Conversions from float to integer for the software renderer.
//
// Every conversion truncates toward zero, as the renderer's arithmetic is
// specified; values outside the range of i32 are held at its ends first and
// NaN becomes 0, so that no conversion is undefined, whatever the vertices.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/types.h"

inline i32 ZXswrTrunc(f32 value) {
  if (value >= 2147483648.0f) return INT32_MAX;
  if (value > -2147483648.0f) return static_cast<i32>(value);
  if (value <= -2147483648.0f) return INT32_MIN;
  return 0;  // NaN
}

// Rounds toward +infinity, held the same way.
inline i32 ZXswrCeil(f32 value) { return ZXswrTrunc(std::ceil(value)); }

// x in 16.16 fixed point, truncated.
inline i32 ZXswrFixed(f32 value) { return ZXswrTrunc(value * 65536.0f); }

// The first column or row at or after a 16.16 value: pixel centres lie on
// integer coordinates.
inline i32 ZXswrFixedCeil(i32 fixed) { return static_cast<i32>((static_cast<i64>(fixed) + 0xFFFF) >> 16); }
