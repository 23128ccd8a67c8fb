/*
 * Describes pixel layouts as bit masks and converts single pixels between them. PLpixelConverter
 * splits each mask into a PLchannel at construction; convert then decodes every channel to 8 bits,
 * or looks the colour up in a palette, and encodes it for the target. Check possible() before
 * calling convert.
 */
#include "platform/video/pixel_formats.h"

PLpixelFormat PLformat565() { return {PLpfRgb, 16, 0xF800, 0x07E0, 0x001F, 0}; }
PLpixelFormat PLformat555() { return {PLpfRgb, 16, 0x7C00, 0x03E0, 0x001F, 0}; }
PLpixelFormat PLformatRgb24() { return {PLpfRgb, 24, 0xFF0000, 0xFF00, 0xFF, 0}; }
PLpixelFormat PLformatXrgb32() { return {PLpfRgb, 32, 0xFF0000, 0xFF00, 0xFF, 0}; }
PLpixelFormat PLformatArgb32() { return {PLpfRgb | PLpfAlphaPixels, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000}; }
PLpixelFormat PLformatPalette8() { return {PLpfRgb | PLpfPalette8, 8, 0, 0, 0, 0}; }

PLpixelFormat PLformatOfDepth(u32 bitsPerPixel) {
  switch (bitsPerPixel) {
    case 16: return PLformat565();
    case 24: return PLformatRgb24();
    case 32: return PLformatXrgb32();
    default: return {};
  }
}

// Finds the lowest run of set bits: 0x07E0 gives shift 5, bits 6. A zero mask must leave early, as
// the first loop would find no set bit to stop at.
PLchannel::PLchannel(u32 mask) {
  if (mask == 0) return;
  while (((mask >> shift) & 1) == 0) ++shift;
  while (shift + bits < 32 && ((mask >> (shift + bits)) & 1) != 0) ++bits;
}

u8 PLchannel::decode(u32 pixel) const {
  if (bits == 0) return 0;
  u32 v = (pixel >> shift) & ((bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1));
  if (bits >= 8) return static_cast<u8>(v >> (bits - 8));
  // Widened so that full intensity stays full.
  const u32 top = (1u << bits) - 1;
  // Rounds to nearest: the 5-bit value 16 gives (4080 + 15) / 31 = 132, which encode turns back
  // into 16.
  return static_cast<u8>((v * 255 + top / 2) / top);
}

u32 PLchannel::encode(u8 value) const {
  if (bits == 0) return 0;
  u32 v = bits >= 8 ? static_cast<u32>(value) << (bits - 8) : static_cast<u32>(value) >> (8 - bits);
  return v << shift;
}

PLpixelConverter::PLpixelConverter(const PLpixelFormat& from, const PLpixelFormat& to, const PLpaletteEntry* palette)
    : same_(false),
      possible_(true),
      fromPalette_((from.flags & PLpfPalette8) != 0),
      toHasAlpha_((to.flags & PLpfAlphaPixels) != 0),
      fromHasAlpha_((from.flags & PLpfAlphaPixels) != 0),
      palette_(palette),
      fr_(from.redMask),
      fg_(from.greenMask),
      fb_(from.blueMask),
      fa_(fromHasAlpha_ ? from.alphaMask : 0),
      tr_(to.redMask),
      tg_(to.greenMask),
      tb_(to.blueMask),
      ta_(toHasAlpha_ ? to.alphaMask : 0) {
  const bool toPalette = (to.flags & PLpfPalette8) != 0;
  if (toPalette || fromPalette_) {
    same_ = toPalette && fromPalette_;
    // Indices pass to another palette format unchanged, without a palette; direct colour cannot
    // become indices.
    possible_ = same_ || (fromPalette_ && palette_ != nullptr);
    return;
  }
  // Alpha widths must match too, so that XRGB to ARGB goes through convert and gains alpha 255.
  same_ = from.bitCount == to.bitCount && from.redMask == to.redMask && from.greenMask == to.greenMask &&
          from.blueMask == to.blueMask && (fa_.bits == ta_.bits) && (!toHasAlpha_ || from.alphaMask == to.alphaMask);
}

u32 PLpixelConverter::convert(u32 pixel) const {
  if (same_) return pixel;
  u8 r, g, b, a = 255;
  if (fromPalette_) {
    const PLpaletteEntry& e = palette_[pixel & 0xFF];
    r = e.red, g = e.green, b = e.blue;
  } else {
    r = fr_.decode(pixel), g = fg_.decode(pixel), b = fb_.decode(pixel);
    if (fa_.bits) a = fa_.decode(pixel);
  }
  return tr_.encode(r) | tg_.encode(g) | tb_.encode(b) | ta_.encode(a);
}
