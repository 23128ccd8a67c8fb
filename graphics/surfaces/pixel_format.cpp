/*
 * Converts channel masks to shifts and losses, which pixelOf then uses to pack 8-bit colours.
 */
#include "graphics/surfaces/pixel_format.h"

void ZXmaskToShiftBits(u32 mask, i32* shift, i32* bits) {
  *shift = 0;
  *bits = 0;
  // An empty mask has no set bit to stop the loop below.
  if (mask == 0) return;
  while (((mask >> *shift) & 1) == 0) ++*shift;
  u32 rest = mask >> *shift;
  while (rest != 0) ++*bits, rest >>= 1;
}

void ZXpixelFormat::setChannel(int channel, u32 mask) {
  i32 bits;
  ZXmaskToShiftBits(mask, &shift[channel], &bits);
  loss[channel] = 8 - bits;
}

// In 5-6-5, red 255 gives (255 >> 3) << 11 = 0xF800. A channel without bits adds 0.
u32 ZXpixelFormat::pixelOf(u8 red, u8 green, u8 blue) const {
  auto part = [&](int c, u8 v) { return loss[c] >= 8 ? 0u : (static_cast<u32>(v) >> loss[c]) << shift[c]; };
  return part(ZXchannelRed, red) | part(ZXchannelGreen, green) | part(ZXchannelBlue, blue);
}
