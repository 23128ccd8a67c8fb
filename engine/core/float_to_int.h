// Float to integer conversions as the processor's truncating conversion
// makes them: a value outside the range of i32, or not a number, gives
// INT32_MIN instead of undefined behaviour.
#pragma once

#include <limits>

#include "base/types.h"

inline bool ZXfitsI32(f32 v) {
  // -2^31 is representable, 2^31 is the first value out of range; NaN fails both.
  return v >= -2147483648.0f && v < 2147483648.0f;
}

inline i32 ZXtruncToI32(f32 v) { return ZXfitsI32(v) ? static_cast<i32>(v) : std::numeric_limits<i32>::min(); }

// floor(v) as an integer. Below 2^24 in magnitude the float has a fraction to
// take off; beyond, it is whole and the truncation is exact.
inline i32 ZXfloorToI32(f32 v) {
  if (!ZXfitsI32(v)) return std::numeric_limits<i32>::min();
  const i32 t = static_cast<i32>(v);
  return t - static_cast<i32>(v < static_cast<f32>(t));  // without a branch: which way goes at random
}
