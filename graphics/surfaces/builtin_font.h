// The built-in 4 x 8 pixel font of the pixel buffers, in the OEM character
// set (code page 850): 256 characters of eight row bytes, the high four bits
// of each row the four pixels from the left.
#pragma once

#include "base/types.h"

constexpr int ZXbuiltinFontWidth = 4;
constexpr int ZXbuiltinFontHeight = 8;

extern const u8 ZXbuiltinFont[256][8];
