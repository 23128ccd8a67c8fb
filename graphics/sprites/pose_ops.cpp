/*
 * Builds pose matrices in place from single translate, rotate and scale steps, and decodes the op
 * words that ask for them. An op word is first resolved against the caller's parameters through an
 * index map, then applied, and the result tells the caller whether the matrix changed or a
 * billboard is wanted. The steps change only the columns they affect instead of doing a full
 * matrix product.
 */
#include "graphics/sprites/pose_ops.h"

#include <bit>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

f32& at(f32* m, u32 row, u32 column) { return m[4 * row + column]; }

// The product is built in a local array because out may be one of the inputs, as in
// ZXposeApplyOnLeft.
void multiply(f32* out, const f32* a, const f32* b) {
  f32 r[16];
  for (u32 i = 0; i < 4; ++i)
    for (u32 j = 0; j < 4; ++j)
      r[4 * i + j] = a[4 * i] * b[j] + a[4 * i + 1] * b[4 + j] + a[4 * i + 2] * b[8 + j] + a[4 * i + 3] * b[12 + j];
  std::memcpy(out, r, sizeof r);
}

}  // namespace

void ZXposeTranslate(f32* m, u32 axis, f32 value) {
  // Adding a multiple of the axis column to column 3 moves along the part's own axis, including
  // any rotation and scale already in m.
  for (u32 r = 0; r < 4; ++r) at(m, r, 3) += value * at(m, r, axis);
}

void ZXposeScale(f32* m, u32 axis, f32 factor) {
  for (u32 r = 0; r < 4; ++r) at(m, r, axis) *= factor;
}

// The two columns a rotation mixes: about x, columns 1 and 2; about y, 2 and
// 0; about z, 0 and 1. With c = cos, s = sin: first := c first + s second,
// second := c second - s first.
void ZXposeRotate(f32* m, u32 axis, f32 radians) {
  const u32 first = (axis + 1) % 3, second = (axis + 2) % 3;
  const f32 c = std::cos(radians), s = std::sin(radians);
  for (u32 r = 0; r < 4; ++r) {
    // Both old values are read before either is written, since each result needs the two of them.
    const f32 a = at(m, r, first), b = at(m, r, second);
    at(m, r, first) = c * a + s * b;
    at(m, r, second) = c * b - s * a;
  }
}

void ZXposeApply(f32* m, ZXposeKind kind, u32 axis, f32 value) {
  // Kinds and axes can come straight from stored channels, so an axis out of range leaves m as it
  // is, and so does an unknown kind.
  if (axis >= ZXposeAxisCount) return;
  switch (kind) {
    case ZXposeKind::translate: ZXposeTranslate(m, axis, value); break;
    case ZXposeKind::rotate: ZXposeRotate(m, axis, value); break;
    case ZXposeKind::scale: ZXposeScale(m, axis, value); break;
  }
}

void ZXposeApplyOnLeft(f32* m, ZXposeKind kind, u32 axis, f32 value) {
  // Applying the operation to an identity matrix yields the operation's own matrix, which can then
  // be put on the left.
  f32 op[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ZXposeApply(op, kind, axis, value);
  multiply(m, op, m);
}

void ZXmatStripRotation(f32* m) {
  // All lengths are measured before the block is overwritten. A first column of (0, 3, 4) becomes
  // (5, 0, 0), and a mirroring scale comes out positive because lengths carry no sign.
  f32 lengths[3];
  for (u32 c = 0; c < 3; ++c)
    lengths[c] = std::sqrt(at(m, 0, c) * at(m, 0, c) + at(m, 1, c) * at(m, 1, c) + at(m, 2, c) * at(m, 2, c));
  for (u32 r = 0; r < 3; ++r)
    for (u32 c = 0; c < 3; ++c) at(m, r, c) = r == c ? lengths[c] : 0.0f;
}

ZXopEffect ZXposeApplyOp(f32* m, u32 op, f32 value) {
  const u32 axisBits = op & ZXopAxisMask;
  const u32 axis = axisBits >> 1;
  switch (op & ZXopKindMask) {
    case ZXopTranslate:
      // The negated comparison also rejects a value that is not a number.
      if (axisBits == ZXopAxisSpecial || !(std::fabs(value) > ZXopThreshold)) return ZXopEffect::none;
      ZXposeTranslate(m, axis, value);
      return ZXopEffect::changed;
    case ZXopScale:
      // A scale is measured by its distance from 1, the factor that changes nothing.
      if (axisBits == ZXopAxisSpecial || !(std::fabs(value - 1.0f) > ZXopThreshold)) return ZXopEffect::none;
      ZXposeScale(m, axis, value);
      return ZXopEffect::changed;
    case ZXopRotate:
      if (!(std::fabs(value) > ZXopThreshold)) return ZXopEffect::none;
      if (axisBits == ZXopAxisSpecial) return ZXopEffect::billboard;
      ZXposeRotate(m, axis, value);
      return ZXopEffect::changed;
    default:
      return ZXopEffect::none;
  }
}

void ZXposeParamMap(const u32* spriteIds, u32 spriteCount, const ZXposeParam* params, u32 paramCount,
                    i32* map) {
  if (spriteCount > ZXposeParamMax) spriteCount = ZXposeParamMax;
  for (u32 i = 0; i < spriteCount; ++i) map[i] = -1;
  for (u32 p = 0; p < paramCount; ++p)
    for (u32 i = 0; i < spriteCount; ++i)
      if (spriteIds[i] == params[p].id) {
        map[i] = static_cast<i32>(p);
        // If the sprite repeats an id, only its first slot is mapped and the later ones stay at
        // -1.
        break;
      }
}

ZXposeOp ZXposeResolveOp(u32 stored, const i32* map, u32 spriteParamCount, const u32* spriteOpWords,
                         const ZXposeParam* params) {
  const ZXposeOp own{stored, std::bit_cast<f32>(stored)};
  if (!(stored & ZXopFromParameter)) return own;
  const u32 slot = ZXopParameterSlot(stored);
  // The slot is checked before it indexes the map, because its five bits reach 31 while the map
  // holds at most 16 entries. Low bits of 0x7, for example, select slot 3.
  if (slot >= std::min(spriteParamCount, ZXposeParamMax) || map[slot] < 0) return own;
  return {spriteOpWords[slot], params[map[slot]].value};
}
