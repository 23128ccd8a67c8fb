// Float to integer conversions as the processor's truncating conversion
// makes them: a value outside the range of i32, or not a number, gives
// INT32_MIN instead of undefined behaviour.
#pragma once

#include <cmath>
#include <limits>

#include "engine/core/types.h"

inline i32 ZXtruncToI32(f32 v) {
  // -2^31 is representable, 2^31 is the first value out of range.
  if (v >= -2147483648.0f && v < 2147483648.0f) return static_cast<i32>(v);
  return std::numeric_limits<i32>::min();
}

inline i32 ZXfloorToI32(f32 v) { return ZXtruncToI32(std::floor(v)); }
