// The operations that pose a sprite's parts and layers, on plain 4 x 4
// row-major matrices (column vectors, translation in column 3).
//
// Every operation multiplies the matrix on the right (M := M x op), so it
// acts in the part's own, already transformed coordinates. Type-7 parts store
// their operations as op words; type-12 layers get them from key tracks
// (pose_keys.h) and name kind and axis in their channels.
#pragma once

#include "base/types.h"

// Kinds and axes of a pose operation.
enum class ZXposeKind : u32 { translate = 0, rotate = 1, scale = 2 };
constexpr u32 ZXposeAxisCount = 3;  // x, y, z

// M := M x op for one operation along or about axis 0, 1 or 2.
void ZXposeTranslate(f32* m, u32 axis, f32 value);
void ZXposeRotate(f32* m, u32 axis, f32 radians);
void ZXposeScale(f32* m, u32 axis, f32 factor);
void ZXposeApply(f32* m, ZXposeKind kind, u32 axis, f32 value);
// M := op x M.
void ZXposeApplyOnLeft(f32* m, ZXposeKind kind, u32 axis, f32 value);

// Replaces the 3 x 3 part by the diagonal of its three column lengths:
// rotation removed, scale and translation kept.
void ZXmatStripRotation(f32* m);

// Type-7 op words. The word is a float, and is at the same time the value;
// its low six bits say what it does.
constexpr u32 ZXopFromParameter = 0x1;  // bits 1-5: the sprite parameter whose value replaces it
constexpr u32 ZXopAxisMask = 0x6;       // 0 x, 2 y, 4 z, 6 special
constexpr u32 ZXopAxisSpecial = 0x6;
constexpr u32 ZXopKindMask = 0x38;
constexpr u32 ZXopTranslate = 0x00;
constexpr u32 ZXopScale = 0x08;
constexpr u32 ZXopRotate = 0x10;
constexpr f32 ZXopThreshold = 1e-6f;  // smaller changes are not applied

inline u32 ZXopParameterSlot(u32 op) { return (op >> 1) & 0x1F; }

// What one op word did to the matrix.
enum class ZXopEffect { none, changed, billboard };
// Applies a translate, scale or rotate op word with its value to m. A
// rotation about the special axis is a billboard, which the caller applies
// (it needs the view); other kinds and an op below the threshold do nothing.
ZXopEffect ZXposeApplyOp(f32* m, u32 op, f32 value);

// A parameter that a caller supplies: id and value.
struct ZXposeParam {
  u32 id;
  f32 value;
};
constexpr u32 ZXposeParamMax = 16;  // parameter records of a sprite

// An op word with its value after the caller's parameters: a stored op
// taking its value from a parameter that the caller supplied gets the
// caller's value and the op word of the sprite's parameter record; any other
// keeps its own (an unsupplied parameter or a slot beyond the sprite's
// parameters included).
struct ZXposeOp {
  u32 op;
  f32 value;
};
ZXposeOp ZXposeResolveOp(u32 stored, const i32* map, u32 spriteParamCount, const u32* spriteOpWords,
                         const ZXposeParam* params);

// For each of the sprite's parameter ids, the index of the caller's
// parameter with that id or -1; of two caller parameters with one id the
// later one wins.
void ZXposeParamMap(const u32* spriteIds, u32 spriteCount, const ZXposeParam* params, u32 paramCount,
                    i32* map);
