/*
 * Approximates 1/x, the square root and its reciprocal with one table read and one integer
 * subtraction on the float's bits. The lookup mirrors or halves the exponent, and the table entry
 * supplies the result's mantissa and the rest of the exponent bias.
 */
#include "graphics/fast_math.h"

#include <bit>
#include <cmath>

u32 ZXfastRecipTable[ZXfastTableSize];
u32 ZXfastSqrtTable[ZXfastTableSize];
u32 ZXfastRsqrtTable[ZXfastTableSize + 1];

namespace {

constexpr u32 mantissaMask = 0x7FFFFF;
constexpr u32 exponentMask = 0x7F800000;
constexpr u32 signAndExponent = 0xFF800000;

u32 bits(f32 x) { return std::bit_cast<u32>(x); }
f32 fromBits(u32 b) { return std::bit_cast<f32>(b); }
u32 mantissa(f32 x) { return bits(x) & mantissaMask; }

// Each entry holds the mantissa of the result at the centre of its bucket,
// folded together with the exponent arithmetic that the lookups leave to it.
bool fillTables() {
  for (u32 i = 0; i < ZXfastTableSize; ++i) {
    const f32 x = fromBits(0x3F800000u | ((i << 13) + 0x1000));  // 1 + (i + 0.5) / 1024
    // For x = 1 the lookup subtracts entry 0 from 0xC0000000, which leaves exponent field 126 and
    // a result of about 0.9995.
    ZXfastRecipTable[i] = 0x81000000u - mantissa(1.0f / x);
  }
  for (u32 i = 0; i < ZXfastTableSize; ++i) {
    const u32 b = (i << 14) + 0x2000;
    // The top index bit is the exponent's lowest bit, which halving drops, so even and odd
    // exponents each need their own half of the table.
    const u32 exponent = i < ZXfastTableSize / 2 ? 128u : 129u;  // x in [2, 4) or [4, 8)
    const f32 x = fromBits((exponent << 23) | (b & mantissaMask));
    ZXfastSqrtTable[i] = 0xE0800000u - (b & 0x800000u) - mantissa(std::sqrt(x));
  }
  for (u32 i = 0; i < ZXfastTableSize; ++i) {
    const u32 b = (i << 14) + 0x2000;
    const f32 x = fromBits(b + 0x40000000u);
    ZXfastRsqrtTable[i] = (b & 0x800000u) - mantissa(1.0f / std::sqrt(x)) + 0x20800000u;
  }
  ZXfastRsqrtTable[ZXfastTableSize] = ZXfastRsqrtTable[0];
  return true;
}

// Initialisers in other source files have no fixed order relative to this one, so they must not
// rely on the lookups.
const bool g_tablesFilled = fillTables();

}  // namespace

f32 ZXfastRecip(f32 x) {
  const u32 b = bits(x);
  return fromBits(((b & signAndExponent) ^ signAndExponent) - ZXfastRecipTable[(b >> 13) & 0x3FF]);
}

f32 ZXfastSqrt(f32 x) {
  const u32 b = bits(x);
  // Zero gives about 7.7e-20, not 0.
  return fromBits(((b >> 1) & exponentMask) - ZXfastSqrtTable[(b >> 14) & 0x3FF]);
}

f32 ZXfastRsqrt(f32 x) {
  const u32 b = bits(x);
  return fromBits((((b >> 1) & exponentMask) ^ exponentMask) - ZXfastRsqrtTable[(b >> 14) & 0x3FF]);
}
