/*
 * Paints a two-colour gradient and three lines of white text into the caller's pixel buffer. The
 * gradient text is parsed into colours and a direction, the 256 blends between them are worked out
 * once, and each pixel picks one by its position. The titles are drawn with FreeType and mixed
 * into what the buffer holds, so the gradient has to come first. Nothing is kept between calls.
 */
#include "setup/backdrop_paint.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "platform/system/text_encoding.h"

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

// A character that is no hex digit counts as 0, so a malformed colour still gives a colour and no
// error.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// Needs six characters from at onwards; ParseGradient makes sure of them by its length test.
u32 colourAt(std::string_view text, size_t at) {
  u32 c = 0;
  for (size_t i = 0; i < 6; ++i) c = c << 4 | static_cast<u32>(hexDigit(text[at + i]));
  return c;
}

enum class Align { bottomLeft, topLeft, bottomRight };

// Draws text in white, blended by the glyphs' coverage.
void drawText(PixelBuffer& b, FT_Face face, int pixels, const std::string& text, int x, int y, Align align) {
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
  // FreeType gives these metrics in 1/64 pixel, hence the shift by 6. The descender is negative
  // below the baseline, so its sign is turned first.
  int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  int descent = static_cast<int>(-face->size->metrics.descender >> 6);
  int width = 0;
  for (unsigned char c : text)
    if (FT_Load_Char(face, PLcp1252ToCodePoint(c), FT_LOAD_DEFAULT) == 0) width += static_cast<int>(face->glyph->advance.x >> 6);
  // The pen below moves by the same whole-pixel advances that were summed into width, so
  // right-aligned text ends at x.
  int penX = align == Align::bottomRight ? x - width : x;
  int baseline = align == Align::topLeft ? y + ascent : y - descent;
  for (unsigned char c : text) {
    if (FT_Load_Char(face, PLcp1252ToCodePoint(c), FT_LOAD_RENDER) != 0) continue;
    FT_GlyphSlot g = face->glyph;
    for (unsigned row = 0; row < g->bitmap.rows; ++row)
      for (unsigned col = 0; col < g->bitmap.width; ++col) {
        int px = penX + g->bitmap_left + static_cast<int>(col), py = baseline - g->bitmap_top + static_cast<int>(row);
        if (px < 0 || py < 0 || px >= b.width || py >= b.height) continue;
        // Bitmap rows may be padded, so the row offset goes by pitch and not by width.
        u32 a = g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col];
        u32& p = b.at(px, py);
        u32 out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
          u32 channel = (p >> shift) & 0xff;
          // A channel of 100 under coverage 51 becomes (100 * 204 + 255 * 51) / 255 = 131;
          // coverage 0 leaves it as it was.
          out |= ((channel * (255 - a) + 255 * a) / 255) << shift;
        }
        p = out;
      }
    penX += static_cast<int>(g->advance.x >> 6);
  }
}

}  // namespace

Gradient ParseGradient(std::string_view text) {
  // The direction flag is read at index 12, so 13 characters are the least that can be parsed.
  if (text.size() <= 12) text = "0000ff0000001";
  Gradient g;
  g.first = colourAt(text, 0);
  g.second = colourAt(text, 6);
  g.diagonal = text[12] != '0';
  return g;
}

u32 GradientStep(const Gradient& g, int i) {
  u32 out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    u32 a = (g.first >> shift) & 0xff, b = (g.second >> shift) & 0xff;
    out |= ((a * static_cast<u32>(255 - i) + b * static_cast<u32>(i)) / 255) << shift;
  }
  return out;
}

void PaintGradient(PixelBuffer& b, const Gradient& g) {
  u32 steps[256];
  for (int i = 0; i < 256; ++i) steps[i] = GradientStep(g, i);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      int band;
      // With a height of 1023, row 3 gives 1023 / 1024 = 0 and row 4 gives 1279 / 1024 = 1, so
      // band 0 is four rows high.
      if (!g.diagonal) {
        // Band i covers rows i * (h + 1) / 256 up to (i + 1) * (h + 1) / 256.
        band = std::min(255, ((y + 1) * 256 - 1) / (b.height + 1));
      } else {
        // The line of step k runs through the points whose distance from the
        // top-right corner, in parts of the width and the height, is k / 128.
        double s = (b.width - (x + 0.5)) / b.width + (y + 0.5) / b.height;
        // At 800 by 600 the top-left pixel has s = 1.0002, which gives band 128, the middle of the
        // gradient.
        band = std::clamp(static_cast<int>(std::floor(s * 128)), 0, 255);
      }
      b.at(x, y) = steps[band];
    }
}

bool PaintTitles(PixelBuffer& b, const std::string& title, const std::string& subtitle, const std::string& bottomLine) {
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face bold = nullptr, thin = nullptr;
  // Both faces must load before anything is drawn, so a missing font never leaves half of the
  // titles.
  bool ok = FT_New_Face(library, (std::string(kFontFolder) + "DejaVuSans-BoldOblique.ttf").c_str(), 0, &bold) == 0 &&
            FT_New_Face(library, (std::string(kFontFolder) + "DejaVuSans-ExtraLight.ttf").c_str(), 0, &thin) == 0;
  if (ok) {
    drawText(b, bold, 40, title, 10, 50, Align::bottomLeft);
    drawText(b, bold, 20, subtitle, 10, 50, Align::topLeft);
    drawText(b, thin, 16, bottomLine, b.width - 10, b.height - 10, Align::bottomRight);
  }
  FT_Done_FreeType(library);  // frees the faces
  return ok;
}
