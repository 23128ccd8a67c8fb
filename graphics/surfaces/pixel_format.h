// A pixel format decoded into per-channel shifts and losses: the first part
// of every pixel buffer, and the format record the screenshot writer takes.
#pragma once

#include "base/types.h"

constexpr int ZXchannelRed = 0;
constexpr int ZXchannelGreen = 1;
constexpr int ZXchannelBlue = 2;
constexpr int ZXchannelAlpha = 3;

struct ZXpixelFormat {
  i32 shift[4] = {};  // lowest bit of the R, G, B, A masks
  i32 loss[4] = {};   // 8 minus the bits of each mask: what an 8-bit value loses
  i32 bytesPerPixel = 0;

  // Stores shift and loss of the channel's mask.
  void setChannel(int channel, u32 mask);
  // An 8-bit-per-channel colour in this format.
  u32 pixelOf(u8 red, u8 green, u8 blue) const;
};

// shift = trailing zero bits of the mask, bits = bits from there up to the
// highest set bit (0 and 0 for an empty mask).
void ZXmaskToShiftBits(u32 mask, i32* shift, i32* bits);
