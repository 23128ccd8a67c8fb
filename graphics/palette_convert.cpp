/*
 * Turns 256 RGB triples into pixels of one texture format, cutting each 8-bit channel to the
 * format's width and moving it to its bit position.
 */
#include "graphics/palette_convert.h"

namespace {

u32 place(const ZXpixelFormat& f, int channel, u32 value) {
  // With loss 3 and shift 11, a value of 255 becomes 31 and then 63488; a loss of 8 leaves no
  // bits, so that channel adds nothing.
  return (value >> f.loss[channel]) << f.shift[channel];
}

}  // namespace

void ZXpixfmtConvertPalette(ZXconvertedPalette* converted, const u8* palette) {
  converted->pixels[0] = 0;
  for (int k = 1; k < 256; ++k) {
    const u8* rgb = palette + 3 * k;
    converted->pixels[k] = place(*converted, ZXchannelRed, rgb[0]) | place(*converted, ZXchannelGreen, rgb[1]) |
                           place(*converted, ZXchannelBlue, rgb[2]) | place(*converted, ZXchannelAlpha, 255);
  }
}
