/*
 * Renders the characters of Windows-1252 from code 32 up with FreeType and packs them into one
 * square texture of palette index and alpha pairs. rasterise() draws each glyph into its own cell,
 * widens it by the outline, finds places for the cells and then writes the texels. fontText()
 * turns the resulting image into description text, while paintPalette() fills in the colours that
 * the indices select. The texel writer and the palette painter share one index formula, so both
 * need the same style and must change together.
 */
#include "tools/fontraster/font_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "platform/system/text_encoding.h"

namespace fontraster {
namespace {

constexpr u32 kGap = 2;  // texels between cells, so that filtering does not reach a neighbour
// Keeps a space from ending up with advance 0, which fontText() takes to mean that the code has no
// glyph.
constexpr u32 kSpaceFloor = 2;

struct Raster {
  u32 width = 0, height = 0;
  std::vector<u8> coverage;  // width x height
};

// Linear step from a at level 0 to b at levels - 1, so there must be at least two levels. The
// arithmetic is signed because b may be smaller: from 200 to 100, level 1 of 5 gives 175.
u8 ramp(u8 a, u8 b, u32 level, u32 levels) {
  return static_cast<u8>(a + (static_cast<i32>(b) - a) * static_cast<i32>(level) / static_cast<i32>(levels - 1));
}

// The glyph's coverage in a cell `advance` wide and `cell` high with the
// baseline at `baseline`, grown by the outline.
Raster renderCell(FT_GlyphSlot g, u32 advance, u32 cell, i32 baseline, u32 outline) {
  Raster r;
  r.width = advance;
  r.height = cell;
  r.coverage.assign(static_cast<size_t>(advance) * cell, 0);
  // Only the left edge adds the outline here; the baseline passed in already contains it for the
  // vertical direction.
  const i32 left = g->bitmap_left + static_cast<i32>(outline), top = baseline - g->bitmap_top;
  for (u32 y = 0; y < g->bitmap.rows; ++y)
    for (u32 x = 0; x < g->bitmap.width; ++x) {
      const i32 cx = left + static_cast<i32>(x), cy = top + static_cast<i32>(y);
      // Glyphs may reach outside their advance or the line height; such pixels are clipped so they
      // cannot land in another row or outside the buffer.
      if (cx < 0 || cy < 0 || cx >= static_cast<i32>(advance) || cy >= static_cast<i32>(cell)) continue;
      // The coverage is copied out because FreeType reuses the glyph slot for the next character
      // loaded.
      r.coverage[static_cast<size_t>(cy) * advance + cx] = g->bitmap.buffer[y * g->bitmap.pitch + x];
    }
  return r;
}

// The coverage grown by a disc of the radius.
std::vector<u8> grown(const Raster& r, u32 radius) {
  std::vector<u8> out = r.coverage;
  if (radius == 0) return out;
  const i32 rr = static_cast<i32>(radius);
  for (u32 y = 0; y < r.height; ++y)
    for (u32 x = 0; x < r.width; ++x) {
      u8 best = 0;
      for (i32 dy = -rr; dy <= rr; ++dy)
        for (i32 dx = -rr; dx <= rr; ++dx) {
          const i32 sx = static_cast<i32>(x) + dx, sy = static_cast<i32>(y) + dy;
          // The limit r * r + r makes a rounder disc than r * r. Radius 1 admits the diagonals (2
          // <= 2), radius 2 admits an offset of 2 and 1 (5 <= 6) but not 2 and 2 (8).
          if (dx * dx + dy * dy > rr * rr + rr || sx < 0 || sy < 0 || sx >= static_cast<i32>(r.width) ||
              sy >= static_cast<i32>(r.height))
            continue;
          // Takes the maximum over the disc, which includes the texel itself, so the grown
          // coverage is never below the original. The mix computed in rasterise() depends on this
          // to stay within its levels.
          best = std::max(best, r.coverage[static_cast<size_t>(sy) * r.width + sx]);
        }
      out[static_cast<size_t>(y) * r.width + x] = best;
    }
  return out;
}

}  // namespace

bool rasterise(const FontStyle& style, FontImage& out, std::string& error) {
  out = FontImage();
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return error = "FreeType does not start", false;
  FT_Face face = nullptr;
  if (FT_New_Face(library, style.fontPath.c_str(), 0, &face) != 0 ||
      FT_Set_Pixel_Sizes(face, 0, style.pixelSize) != 0) {
    // Closing the library also releases a face that opened but could not be sized.
    FT_Done_FreeType(library);
    return error = "cannot read the font " + style.fontPath, false;
  }
  // FreeType gives these metrics in 64ths of a pixel, with the descender normally negative, hence
  // the changed sign. Ascender 15, descender 4 and outline 2 lead to baseline 17 and cell height
  // 23.
  const i32 ascender = static_cast<i32>(std::lround(face->size->metrics.ascender / 64.0));
  const i32 descender = static_cast<i32>(std::lround(-face->size->metrics.descender / 64.0));
  const i32 baseline = ascender + static_cast<i32>(style.outline);
  out.cellHeight = static_cast<u32>(ascender + descender) + 2 * style.outline;

  struct Cell {
    u32 code;
    Raster fill;
    std::vector<u8> rim;
  };
  std::vector<Cell> cells;
  for (u32 code = 32; code < 256; ++code) {
    // The no-break space and the soft hyphen are drawn as an ordinary space and hyphen, under
    // their own codes.
    const char32_t cp = code == 0xA0 ? U' ' : code == 0xAD ? U'-' : PLcp1252ToCodePoint(static_cast<u8>(code));
    if (cp == 0 || cp == 0xFFFD || (code >= 0x80 && cp < 0xA0)) continue;  // the codes Windows-1252 leaves undefined
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    // Index 0 is the font's missing-glyph picture; skipping it leaves the code without a glyph
    // instead of showing a box.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    // The outline needs room on both sides, so it widens the advance twice.
    u32 advance = static_cast<u32>(std::lround(g->advance.x / 64.0)) + 2 * style.outline;
    if (cp == U' ') advance = std::max(advance, kSpaceFloor);
    Cell c{code, renderCell(g, advance, out.cellHeight, baseline, style.outline), {}};
    c.rim = grown(c.fill, style.outline);
    cells.push_back(std::move(c));
  }
  // The cells own copies of their coverage, so the face is no longer needed.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (cells.empty()) return error = "the font has none of the characters", false;

  // The smallest power-of-two square the cells fit in, row by row.
  for (u32 side = 64; side <= 1024 && out.side == 0; side *= 2) {
    u32 x = 0, y = 0;
    bool fits = true;
    // Every attempt places the cells from the start in the same order, so positions left by a size
    // that was too small are overwritten by the next one.
    for (const Cell& c : cells) {
      if (x + c.fill.width > side) x = 0, y += out.cellHeight + kGap;
      // The width test catches a cell wider than the whole square, which starting a new row cannot
      // help.
      if (c.fill.width > side || y + out.cellHeight > side) {
        fits = false;
        break;
      }
      out.glyphs[c.code] = {c.fill.width, x, y};
      x += c.fill.width + kGap;
    }
    if (fits) out.side = side;
  }
  if (out.side == 0) return error = "the glyphs do not fit 1024 x 1024", false;

  out.texels.assign(static_cast<size_t>(out.side) * out.side * 2, 0);
  for (const Cell& c : cells) {
    const Glyph& g = out.glyphs[c.code];
    for (u32 y = 0; y < out.cellHeight; ++y)
      for (u32 x = 0; x < c.fill.width; ++x) {
        const u8 fill = c.fill.coverage[static_cast<size_t>(y) * c.fill.width + x];
        const u8 alpha = c.rim[static_cast<size_t>(y) * c.fill.width + x];
        // Skips empty texels and thereby avoids a division by zero below. With alpha at least as
        // large as fill, the mix runs from 0 for pure rim to kRimLevels - 1 where fill equals
        // alpha.
        if (alpha == 0) continue;
        // How much of the texel is letter rather than rim, and how far down the cell it lies.
        const u32 mix = (fill * (kRimLevels - 1) + alpha / 2) / alpha;
        // y is below the cell height, so the level stays below kRampLevels and cannot spill into
        // the next mix group.
        const u32 level = y * kRampLevels / out.cellHeight;
        u8* t = &out.texels[(static_cast<size_t>(g.y + y) * out.side + g.x + x) * 2];
        t[0] = static_cast<u8>(style.firstIndex + mix * kRampLevels + level);
        t[1] = alpha;
      }
  }
  return true;
}

std::string fontText(const FontImage& font, const std::string& texelsFile) {
  std::string t = "# rasterised by fontraster\n";
  t += "size " + std::to_string(font.side) + " " + std::to_string(font.side) + "\n";
  t += "cell " + std::to_string(font.cellHeight) + "\n";
  t += "flags " + std::to_string(kFontFlags) + "\n";
  t += "texels " + texelsFile + "\n";
  for (u32 code = 0; code < 256; ++code) {
    const Glyph& g = font.glyphs[code];
    // Codes that were skipped still have advance 0 and get no line.
    if (g.advance)
      t += "glyph " + std::to_string(code) + " " + std::to_string(g.advance) + " " + std::to_string(g.x) + " " +
           std::to_string(g.y) + "\n";
  }
  return t;
}

// Fills kRimLevels groups of kRampLevels colours from firstIndex on, so that whole block must fit
// in the 256 entries. The first group is the plain rim colour, the last the plain vertical
// gradient of the letter, and those between blend the two.
void paintPalette(const FontStyle& style, std::array<Rgb, 256>& palette) {
  for (u32 mix = 0; mix < kRimLevels; ++mix)
    for (u32 level = 0; level < kRampLevels; ++level) {
      const Rgb fill = {ramp(style.top.r, style.bottom.r, level, kRampLevels),
                        ramp(style.top.g, style.bottom.g, level, kRampLevels),
                        ramp(style.top.b, style.bottom.b, level, kRampLevels)};
      palette[style.firstIndex + mix * kRampLevels + level] = {ramp(style.rim.r, fill.r, mix, kRimLevels),
                                                               ramp(style.rim.g, fill.g, mix, kRimLevels),
                                                               ramp(style.rim.b, fill.b, mix, kRimLevels)};
    }
}

}  // namespace fontraster
