// The span loops: each writes the pixels of one horizontal run of one surface
// into the locked 16-bit drawing surface, one loop per span kind
// (span_kinds.h). The surface drawers of the span buffer call them.
//
// Texture coordinates are 16.16 texel units; a texel is read at
// texels[((v >> 16) << log2Width) + (u >> 16)], the rows of a stored texture
// being 2^log2Width texels apart. The drawers hand over coordinates that stay
// inside the texture for the whole span, so no loop reads outside its texels.
#pragma once

#include <array>

#include "base/types.h"
#include "graphics/software/pixel_format.h"
#include "graphics/software/span_kinds.h"

// Start values of one span; each loop reads those of its kind.
struct ZXswrSpanStart {
  u32 colour = 0;      // flat kinds: the colour in the low 16 bits
  i32 u = 0, v = 0;    // affine kinds: the first pixel's texel coordinates
  i32 du = 0, dv = 0;  // affine kinds: the steps per pixel
  f32 uz = 0.0f, vz = 0.0f, z = 0.0f;  // perspective kinds: u/z, v/z (x 65536) and 1/z
  i32 light = 0;       // shaded kinds: the light value in 8.8 (level 0 to 3)
};

// The texture the drawers made current for the following spans.
struct ZXswrSpanTexture {
  const u16* texels = nullptr;
  u32 log2Width = 0;
  u16 colourKey = 0;
  i32 lightStep = 0;  // shaded kinds: 8.8 per pixel
  // Perspective kinds: the x gradients of u/z, v/z and 1/z times 16, the
  // biases of the mapped coordinates and their largest values.
  f32 uzStep16 = 0.0f, vzStep16 = 0.0f, zStep16 = 0.0f;
  i32 uBias = 0, vBias = 0;
  i32 uMax = 0, vMax = 0;
};
extern ZXswrSpanTexture ZXswrSpanTex;

// line: the first pixel of the screen line; column: the span's first pixel;
// count: at least 1.
using ZXswrSpanLoop = void (*)(u16* line, i32 column, const ZXswrSpanStart* start, i32 count);

void ZXswrSpanFlat(u16* line, i32 column, const ZXswrSpanStart* start, i32 count);
void ZXswrSpanFlatHalf(u16* line, i32 column, const ZXswrSpanStart* start, i32 count);
void ZXswrSpanAffine(u16* line, i32 column, const ZXswrSpanStart* start, i32 count);
void ZXswrSpanTexKeyed(u16* line, i32 column, const ZXswrSpanStart* start, i32 count);
void ZXswrSpanAffineKeyedHalf(u16* line, i32 column, const ZXswrSpanStart* start, i32 count);
void ZXswrSpanAffineAlpha4(u16* line, i32 column, const ZXswrSpanStart* start, i32 count);
void ZXswrSpanAffineLit(u16* line, i32 column, const ZXswrSpanStart* start, i32 count);
void ZXswrSpanPersp(u16* line, i32 column, const ZXswrSpanStart* start, i32 count);
void ZXswrSpanPerspKeyed(u16* line, i32 column, const ZXswrSpanStart* start, i32 count);
void ZXswrSpanPerspAlpha4(u16* line, i32 column, const ZXswrSpanStart* start, i32 count);
void ZXswrSpanPerspLit(u16* line, i32 column, const ZXswrSpanStart* start, i32 count);

// Colour tables: 12-bit colours (red in bits 8-11, green 4-7, blue 0-3) in the
// screen format and the half-blend mask (each channel's field without its
// lowest bit, in both halves of the word).
struct ZXswrColourTables {
  u16 colour12[4096];
  u32 halfMask;
  u32 halfMaskShifted;  // halfMask >> 1
};
extern ZXswrColourTables ZXswrColours;

// Light tables of one set: a shaded texel t at level l is
// lo[l][t & 0xFF] + hi[l][t >> 8].
constexpr int ZXswrLightLevels = 4;
struct ZXswrLightTables {
  u32 lo[ZXswrLightLevels][256];
  u32 hi[ZXswrLightLevels][256];
};

// Builds the colour tables and the light tables for ZXswrFormat.
void ZXswrBuildColourTables();
void ZXswrBuildLightTables(ZXswrLightTables* tables, const ZXswrPixelFormat& format);
// The light-table set (0 or 1) the shaded loops read. Set 1 has no tables of
// its own and reads those of set 0.
void ZXswrSelectLightSet(u8 set);
u8 ZXswrCurrentLightSet();
const ZXswrLightTables& ZXswrLightSet0();

// 1 / i for i = 1 to 63, entry 0 = 0: the remainder steps of the perspective
// loops use it instead of a division.
inline constexpr std::array<f32, 64> ZXswrReciprocals = [] {
  std::array<f32, 64> r{};
  for (int i = 1; i < 64; ++i) r[i] = 1.0f / static_cast<f32>(i);
  return r;
}();
