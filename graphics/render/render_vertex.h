// The screen-space vertex of every drawing entry of the render table: already
// transformed and lit, 32 bytes (flexible vertex format 0x1C4: XYZRHW,
// DIFFUSE, SPECULAR, one texture coordinate set).
#pragma once

#include "base/types.h"

struct ZXrenderVertex {
  f32 x;  // pixels
  f32 y;
  f32 z;    // 0 near to 1 far
  f32 rhw;  // reciprocal of w
  u32 diffuse;   // ARGB
  u32 specular;  // ARGB; its alpha byte is the fog factor, 255 = no fog
  f32 u;
  f32 v;
};
static_assert(sizeof(ZXrenderVertex) == 32);

constexpr u32 ZXrenderVertexFormat = 0x1C4;

// Primitive types, blend factors and compare functions use Direct3D's numbering.
constexpr i32 ZXprimTriangleList = 4;
constexpr i32 ZXprimTriangleStrip = 5;
constexpr i32 ZXprimTriangleFan = 6;

constexpr i32 ZXblendZero = 1;
constexpr i32 ZXblendOne = 2;
constexpr i32 ZXblendSrcColor = 3;
constexpr i32 ZXblendInvSrcColor = 4;
constexpr i32 ZXblendSrcAlpha = 5;
constexpr i32 ZXblendInvSrcAlpha = 6;
constexpr i32 ZXblendDestAlpha = 7;
constexpr i32 ZXblendInvDestAlpha = 8;
constexpr i32 ZXblendDestColor = 9;
constexpr i32 ZXblendInvDestColor = 10;

constexpr i32 ZXcmpNever = 1;
constexpr i32 ZXcmpLess = 2;
constexpr i32 ZXcmpEqual = 3;
constexpr i32 ZXcmpLessEqual = 4;
constexpr i32 ZXcmpGreater = 5;
constexpr i32 ZXcmpNotEqual = 6;
constexpr i32 ZXcmpGreaterEqual = 7;
constexpr i32 ZXcmpAlways = 8;
