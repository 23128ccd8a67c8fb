/*
 * Turns channel masks into shifts, widths and largest values, which ZXswrPackRgb8 uses to place
 * the top bits of 8-bit colours.
 */
#include "graphics/software/pixel_format.h"

#include <bit>

ZXswrChannel ZXswrAnalyseMask(u32 mask) {
  ZXswrChannel c;
  c.mask = mask;
  // An empty mask stops here: its shift would be 32, and shifting a u32 that far is undefined.
  if (mask == 0) return c;
  c.shift = static_cast<u32>(std::countr_zero(mask));
  c.width = static_cast<u32>(std::countr_one(mask >> c.shift));
  c.largest = static_cast<f32>(mask >> c.shift);
  return c;
}

ZXswrPixelFormat ZXswrAnalyseFormat(u32 redMask, u32 greenMask, u32 blueMask) {
  return {ZXswrAnalyseMask(redMask), ZXswrAnalyseMask(greenMask), ZXswrAnalyseMask(blueMask)};
}

ZXswrPixelFormat ZXswrFormat = ZXswrAnalyseFormat(0xF800, 0x07E0, 0x001F);

namespace {
u32 channel8(const ZXswrChannel& c, u8 value) {
  if (c.width == 0) return 0;
  // In a 5-bit channel 200 becomes 200 >> 3, which is 25.
  u32 bits = c.width >= 8 ? value : static_cast<u32>(value) >> (8 - c.width);
  return (bits << c.shift) & c.mask;
}
}  // namespace

u16 ZXswrPackRgb8(const ZXswrPixelFormat& f, u8 red, u8 green, u8 blue) {
  return static_cast<u16>(channel8(f.red, red) | channel8(f.green, green) | channel8(f.blue, blue));
}
