// Fonts: texts drawn in lines and word-wrapped paragraphs with a 2D font (a
// font image, type 8: glyphs are cells of its own texture, drawn as textured
// quads) or a 3D font (a 3D object, type 9: its frames are the glyphs, drawn
// by the object drawing).
//
// Mapped fonts hold glyphs 0-137 (ZXfontMappedGlyphs) and reach them through the OEM code page
// (graphics/text/code_page_850.h); unmapped fonts are indexed by the
// character code itself. Text is Windows-1252; a line break is character 10.
// A length below 0 means a zero-ended text. Main thread only.
#pragma once

#include "base/types.h"
#include "graphics/matrix.h"

class ZXentryView;

constexpr u32 ZXfontFallbackGlyph = 95;  // what a mapped font shows for a character it lacks
constexpr u32 ZXfontSharpSGlyph = 137;   // Windows-1252 223, which the OEM code page has beyond the glyphs
constexpr f32 ZXfontSpaceShare = 0.25f;  // a 3D font's space: this share of the advance of 'A'

// Paragraph flags: each line right-aligned (bit 0) or centred (bit 1), else left.
constexpr u32 ZXparaRight = 1;
constexpr u32 ZXparaCentre = 2;

class CFont {
 public:
  // Takes the font entry; id 0 keeps the current one. A font image is a 2D
  // font; any other id is loaded as a 3D object, which ends the program with
  // the loader's text unless it has the frames its glyph set needs.
  void load(u32 id);

  u32 mapChar(u8 c) const;
  f32 charHeight(u8 c) const;
  f32 advance(u8 c) const;
  // The larger of the heights of 'A' and 'y'.
  f32 lineHeight() const;
  // Sum of the advances and (length - 1) gaps; 0 for no characters.
  f32 width(const char* text, i32 length, f32 spacing) const;

  // Draws one line with the matrix (its view record included); returns its advance.
  f32 puts3d(const CMatrix& matrix, const char* text, f32 spacing, i32 length) const;
  // The height of the paragraph laid out in the width, without drawing it.
  f32 prepare(const char* text, f32 width, u32 flags, f32 spacing, i32 length) const;
  // Draws the paragraph, line under line; returns its height.
  f32 putsPara(f32 width, const CMatrix& matrix, const char* text, u32 flags, f32 spacing, i32 length) const;

  u32 id = 0;
  u8 is2D = 0;
  u8 unmapped = 0;

 private:
  f32 layout(f32 width, const CMatrix* matrix, const char* text, u32 flags, f32 spacing, i32 length) const;
};

// One 2D glyph of the font image at the context's origin: a quad of the
// glyph's advance and the cell's height, clipped and drawn as a fan.
void ZXfontDrawGlyph(const ZXentryView& fontImage, u32 glyph, ZXxformContext* ctx);
