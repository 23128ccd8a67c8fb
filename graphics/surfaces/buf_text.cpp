/*
 * Draws a string glyph by glyph into the memory of a locked pixel buffer, clipping each pixel on
 * its own against width and height. The buffer has to stay locked for the whole call, because
 * target addresses are computed from its pixels and pitch.
 */
#include "graphics/surfaces/buf_text.h"

#include "graphics/surfaces/builtin_font.h"
#include "graphics/text/code_page_850.h"

namespace {

// Stores the lowest byte first: with 3 bytes, 0x112233 becomes 33 22 11.
void writePixel(u8* p, i32 bytes, u32 value) {
  for (i32 i = 0; i < bytes; ++i) p[i] = static_cast<u8>(value >> (8 * i));
}

}  // namespace

void ZXbufDrawText(CXbuf* buffer, ZXpoint position, const char* text, u32 clearPixel, u32 setPixel) {
  if (buffer == nullptr || buffer->pixels == nullptr || text == nullptr) return;
  const i32 bytes = buffer->bytesPerPixel;
  if (bytes < 1 || bytes > 4) return;
  i32 x = position.x;
  for (const char* c = text; *c; ++c, x += ZXbuiltinFontWidth) {
    if (x >= buffer->width) break;
    // A cell partly left of the buffer is still drawn: at x = -3 the sum is 1, and column 3 lands
    // on pixel 0.
    if (x + ZXbuiltinFontWidth <= 0) continue;
    const u8* glyph = ZXbuiltinFont[ZXcharToOem(*c)];
    for (i32 row = 0; row < ZXbuiltinFontHeight; ++row) {
      const i32 y = position.y + row;
      if (y < 0 || y >= buffer->height) continue;
      u8* line = buffer->pixels + static_cast<i64>(y) * buffer->pitch;
      for (i32 col = 0; col < ZXbuiltinFontWidth; ++col) {
        const i32 px = x + col;
        if (px < 0 || px >= buffer->width) continue;
        const bool set = (glyph[row] & (0x80 >> col)) != 0;
        writePixel(line + static_cast<i64>(px) * bytes, bytes, set ? setPixel : clearPixel);
      }
    }
  }
}
