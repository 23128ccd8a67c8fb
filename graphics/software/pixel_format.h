// The 16-bit screen format the software renderer draws in, analysed from the
// display's channel masks. 565 and 555 are both handled through the masks.
#pragma once

#include "base/types.h"

struct ZXswrChannel {
  u32 mask = 0;
  u32 shift = 0;      // trailing zero bits of the mask
  u32 width = 0;      // the run of one bits above them
  f32 largest = 0.0f; // mask >> shift
};

struct ZXswrPixelFormat {
  ZXswrChannel red, green, blue;
};

ZXswrChannel ZXswrAnalyseMask(u32 mask);
ZXswrPixelFormat ZXswrAnalyseFormat(u32 redMask, u32 greenMask, u32 blueMask);

// The format of the open display (565 until a display says otherwise).
extern ZXswrPixelFormat ZXswrFormat;

// An 8-bit-per-channel colour in the screen format: each channel's top bits.
u16 ZXswrPackRgb8(const ZXswrPixelFormat& format, u8 red, u8 green, u8 blue);
