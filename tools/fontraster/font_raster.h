// Font images rasterised from TrueType fonts through FreeType: every
// character of Windows-1252 as a glyph of an unmapped font image (glyph index
// = character code), packed into a square texture of palette indices with an
// alpha byte each, in the text form that bitpack builds font-image entries
// from (tools/bitpack/README.md, "font=").
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/types.h"

namespace fontraster {

struct Rgb {
  u8 r, g, b;
};

// What one font looks like. Its colours take `paletteSlots` consecutive
// palette indices from `firstIndex` on: a ramp from `top` to `bottom` down
// the cell, mixed towards `outline` at the rim of the letters.
struct FontStyle {
  std::string fontPath;  // a TrueType file
  u32 pixelSize = 20;    // FreeType's pixel size (the em)
  u32 outline = 1;       // pixels of rim around every letter; 0: none
  Rgb top = {255, 255, 255};
  Rgb bottom = {255, 255, 255};
  Rgb rim = {0, 0, 0};
  u8 firstIndex = 1;  // 1..255 - paletteSlots + 1; index 0 is the colour key
};

constexpr u32 kRampLevels = 16;
constexpr u32 kRimLevels = 4;
constexpr u32 kPaletteSlots = kRampLevels * kRimLevels;  // indices one font takes

struct Glyph {
  u32 advance = 0;  // 0: no glyph
  u32 x = 0, y = 0;
};

struct FontImage {
  u32 side = 0;  // the texture is side x side
  u32 cellHeight = 0;
  std::array<Glyph, 256> glyphs{};
  std::vector<u8> texels;  // side x side (index, alpha) pairs, top row first
};

// The flags of our fonts: blended glyphs (0x1), index and alpha texels (0x2),
// unmapped (0x100).
constexpr u32 kFontFlags = 0x103;

// Rasterises every Windows-1252 character the font has. False with a message
// when the font cannot be read or the glyphs do not fit 1024 x 1024.
bool rasterise(const FontStyle& style, FontImage& out, std::string& error);

// The font's text form for bitpack, naming its texels file.
std::string fontText(const FontImage& font, const std::string& texelsFile);
// The colours of the style at its palette indices, into a palette of 256 RGB triples.
void paintPalette(const FontStyle& style, std::array<Rgb, 256>& palette);

}  // namespace fontraster
