// 2D font images (type 8, version 16): a texture whose header is a texture
// entry's, followed by the cell height and the glyph table.
#pragma once

#include "base/types.h"
#include "graphics/entries/entry_view.h"

constexpr u32 ZXfontFlagBlended = 0x1;     // the glyphs are alpha-blended
constexpr u32 ZXfontFlagUnmapped = 0x100;  // characters are glyph indices
constexpr u32 ZXfontMappedGlyphs = 138;
constexpr u32 ZXfontUnmappedGlyphs = 256;
constexpr u32 ZXfontGlyphTableAt = 16;
constexpr u32 ZXfontGlyphSize = 12;

struct ZXfontGlyph {
  u32 advance;  // pixels; 0 = no glyph
  u32 x, y;     // top-left corner in the texture
};

struct ZXfontImage {
  ZXentryView r;
  explicit ZXfontImage(ZXentryView view) : r(view) {}
  u32 width() const { return r.u16At(0); }
  u32 height() const { return r.u16At(2); }
  u32 levelCount() const { return r.u16At(4); }
  u32 formatFlags() const { return r.u32At(6); }
  u32 texelsAt() const { return r.u32At(10); }  // level 0, from the header
  u32 cellHeight() const { return r.u8At(14); }
  bool unmapped() const { return formatFlags() & ZXfontFlagUnmapped; }
  u32 glyphCount() const { return unmapped() ? ZXfontUnmappedGlyphs : ZXfontMappedGlyphs; }
  ZXfontGlyph glyph(u32 g) const {
    const u64 at = ZXfontGlyphTableAt + u64{ZXfontGlyphSize} * g;
    return {r.u32At(at), r.u32At(at + 4), r.u32At(at + 8)};
  }
};

struct ZXentryProblem;
bool ZXfontImageCheck(const ZXentryView& r, ZXentryProblem& problem);
