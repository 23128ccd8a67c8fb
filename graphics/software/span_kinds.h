// The span kinds of the software renderer: what a surface's pixels get.
//
// Kinds 1 to 5 are opaque: the span buffer resolves them front to back and
// writes each of their pixels once. Kinds 7 and above are see-through: they
// hide nothing and are drawn over the opaque ones afterwards.
#pragma once

#include "base/types.h"

constexpr u8 ZXswrKindNone = 0;
constexpr u8 ZXswrKindAffineLit = 1;        // texture through the light tables
constexpr u8 ZXswrKindPerspectiveLit = 2;   // the same, perspective-correct
constexpr u8 ZXswrKindAffine = 3;           // texture, every texel opaque
constexpr u8 ZXswrKindPerspective = 4;      // the same, perspective-correct
constexpr u8 ZXswrKindFlat = 5;             // one colour
constexpr u8 ZXswrKindFlatHalf = 7;         // one colour, half blended with the screen
constexpr u8 ZXswrKindAffineKeyed = 8;      // texture with colour-keyed texels
constexpr u8 ZXswrKindAffineKeyedHalf = 9;  // the same, half blended
constexpr u8 ZXswrKindAffineAlpha4 = 10;    // texture of 4-bit alpha texels
constexpr u8 ZXswrKindAffineAlpha4b = 11;   // the same loop under a second kind
constexpr u8 ZXswrKindPerspectiveKeyed = 12;
constexpr u8 ZXswrKindPerspectiveAlpha4 = 13;
constexpr int ZXswrKindCount = 14;

// The first see-through kind; the background surface has kind 5 and so counts as opaque.
constexpr u8 ZXswrKindFirstSeeThrough = 7;

constexpr bool ZXswrKindIsOpaque(u8 kind) { return kind >= 1 && kind <= ZXswrKindFlat; }
constexpr bool ZXswrKindIsSeeThrough(u8 kind) { return kind >= ZXswrKindFirstSeeThrough; }
