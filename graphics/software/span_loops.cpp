// The span loops, one per span kind. Each is a small loop over one way of
// writing a pixel: the affine ones step 16.16 coordinates by addition, the
// perspective ones divide once per 16 pixels (and once for the rest of the
// span) and step affinely in between, so the mapping is exact at every
// sixteenth pixel and at the span's end.

#include "graphics/software/span_loops.h"

#include <algorithm>
#include <cmath>

#include "graphics/software/float_convert.h"
#include "graphics/software/span_walks.h"

ZXswrSpanTexture ZXswrSpanTex;
ZXswrColourTables ZXswrColours;

namespace {

ZXswrLightTables g_lightSet0;
u8 g_lightSet = 0;

// ---------------------------------------------------------------- what a pixel gets

struct WriteUnlessKey {
  u16 key;
  void operator()(u16* p, u16 texel) const {
    if (texel != key) *p = texel;
  }
};

// Half of the texel plus half of the screen: halving each channel first
// keeps the sum from carrying into the next channel.
struct WriteHalfUnlessKey {
  u16 key;
  u32 mask, maskShifted;
  void operator()(u16* p, u16 texel) const {
    if (texel != key) *p = static_cast<u16>(((texel >> 1) & maskShifted) + ((*p & mask) >> 1));
  }
};

// 4-bit alpha texels: alpha in bits 12-15, a 12-bit colour below. The
// accumulator writes a pixel whenever it reaches 16, so alpha 15 writes every
// pixel, 8 about every second, 0 none.
struct WriteAlpha4 {
  const u16* colours;
  u32 accumulator = 1;
  void operator()(u16* p, u16 texel) {
    accumulator += texel >> 12;
    if (accumulator >= 16) {
      *p = colours[texel & 0xFFF];
      accumulator -= 15;
    }
  }
};

// A texel through the light tables at the current light level, which steps
// along the span.
struct WriteLit {
  const ZXswrLightTables* tables;
  i32 light;
  i32 lightStep;
  void operator()(u16* p, u16 texel) {
    i32 level = std::clamp(light >> 8, 0, ZXswrLightLevels - 1);
    *p = static_cast<u16>(tables->lo[level][texel & 0xFF] + tables->hi[level][texel >> 8]);
    light = ZXswrStep(light, lightStep);
  }
};

WriteLit litWriter(const ZXswrSpanStart* start) {
  return {&g_lightSet0, start->light, ZXswrSpanTex.lightStep};
}

}  // namespace

// ---------------------------------------------------------------- flat kinds

void ZXswrSpanFlat(u16* line, i32 column, const ZXswrSpanStart* start, i32 count) {
  std::fill_n(line + column, count, static_cast<u16>(start->colour));
}

void ZXswrSpanFlatHalf(u16* line, i32 column, const ZXswrSpanStart* start, i32 count) {
  const u32 half = ZXswrColours.halfMaskShifted;
  const u32 colour = (start->colour >> 1) & half;
  u16* p = line + column;
  for (i32 i = 0; i < count; ++i) p[i] = static_cast<u16>(((p[i] >> 1) & half) + colour);
}

// ---------------------------------------------------------------- affine kinds

void ZXswrSpanAffine(u16* line, i32 column, const ZXswrSpanStart* start, i32 count) {
  ZXswrAffineWalk(line, column, start, count, ZXswrWriteTexel{});
}

void ZXswrSpanTexKeyed(u16* line, i32 column, const ZXswrSpanStart* start, i32 count) {
  ZXswrAffineWalk(line, column, start, count, WriteUnlessKey{ZXswrSpanTex.colourKey});
}

void ZXswrSpanAffineKeyedHalf(u16* line, i32 column, const ZXswrSpanStart* start, i32 count) {
  ZXswrAffineWalk(line, column, start, count,
             WriteHalfUnlessKey{ZXswrSpanTex.colourKey, ZXswrColours.halfMask, ZXswrColours.halfMaskShifted});
}

void ZXswrSpanAffineAlpha4(u16* line, i32 column, const ZXswrSpanStart* start, i32 count) {
  ZXswrAffineWalk(line, column, start, count, WriteAlpha4{ZXswrColours.colour12});
}

void ZXswrSpanAffineLit(u16* line, i32 column, const ZXswrSpanStart* start, i32 count) {
  ZXswrAffineWalk(line, column, start, count, litWriter(start));
}

// ---------------------------------------------------------------- perspective kinds

void ZXswrSpanPersp(u16* line, i32 column, const ZXswrSpanStart* start, i32 count) {
  ZXswrPerspectiveWalk(line, column, start, count, ZXswrWriteTexel{});
}

void ZXswrSpanPerspKeyed(u16* line, i32 column, const ZXswrSpanStart* start, i32 count) {
  ZXswrPerspectiveWalk(line, column, start, count, WriteUnlessKey{ZXswrSpanTex.colourKey});
}

void ZXswrSpanPerspAlpha4(u16* line, i32 column, const ZXswrSpanStart* start, i32 count) {
  ZXswrPerspectiveWalk(line, column, start, count, WriteAlpha4{ZXswrColours.colour12});
}

void ZXswrSpanPerspLit(u16* line, i32 column, const ZXswrSpanStart* start, i32 count) {
  ZXswrPerspectiveWalk(line, column, start, count, litWriter(start));
}

// ---------------------------------------------------------------- tables

namespace {
u32 channelOf12(const ZXswrChannel& c, u32 four) {
  if (c.width == 0) return 0;
  u32 eight = four << 4;
  u32 bits = c.width >= 8 ? eight : eight >> (8 - c.width);
  return (bits << c.shift) & c.mask;
}

u32 halfField(const ZXswrChannel& c) { return c.width == 0 ? 0 : ((c.mask >> c.shift) - 1) << c.shift; }
}  // namespace

void ZXswrBuildColourTables() {
  const ZXswrPixelFormat& f = ZXswrFormat;
  ZXswrColourTables& t = ZXswrColours;
  for (u32 i = 0; i < 4096; ++i)
    t.colour12[i] =
        static_cast<u16>(channelOf12(f.red, i >> 8) | channelOf12(f.green, (i >> 4) & 15) | channelOf12(f.blue, i & 15));
  u32 half = (halfField(f.red) | halfField(f.green) | halfField(f.blue)) & 0xFFFF;
  t.halfMask = half | (half << 16);
  t.halfMaskShifted = t.halfMask >> 1;
  ZXswrBuildLightTables(&g_lightSet0, f);
}

void ZXswrBuildLightTables(ZXswrLightTables* tables, const ZXswrPixelFormat& f) {
  const ZXswrChannel* channels[] = {&f.red, &f.green, &f.blue};
  for (int level = 0; level < ZXswrLightLevels; ++level) {
    for (u32 b = 0; b < 256; ++b) {
      u32 lo = 0, hi = 0;
      for (const ZXswrChannel* c : channels) {
        if (c->mask == 0) continue;
        u32 largest = c->mask >> c->shift;
        auto scaled = [&](u32 part) {
          u32 value = static_cast<u32>(ZXswrTrunc(static_cast<f32>(part) * static_cast<f32>(level) / 3.0f + 0.5f));
          if (value >= largest) value = largest - 1;
          return (value << c->shift) & c->mask;
        };
        lo |= scaled((c->mask & b) >> c->shift);
        hi |= scaled((c->mask & (b << 8)) >> c->shift);
      }
      tables->lo[level][b] = lo;
      tables->hi[level][b] = hi;
    }
  }
}

void ZXswrSelectLightSet(u8 set) { g_lightSet = set; }
u8 ZXswrCurrentLightSet() { return g_lightSet; }
const ZXswrLightTables& ZXswrLightSet0() { return g_lightSet0; }
