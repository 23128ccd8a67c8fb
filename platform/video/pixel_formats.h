// Pixel formats of the DirectDraw layer: the standard ones it offers, and
// reading and writing pixels of 1 to 4 bytes with channels given by masks.
#pragma once

#include "platform/video/direct_draw.h"

PLpixelFormat PLformat565();
PLpixelFormat PLformat555();
PLpixelFormat PLformatRgb24();
PLpixelFormat PLformatXrgb32();
PLpixelFormat PLformatArgb32();
PLpixelFormat PLformatPalette8();
// The display format of a depth (16: 565, 24, 32); a zero format for others.
PLpixelFormat PLformatOfDepth(u32 bitsPerPixel);

inline u32 PLbytesPerPixel(const PLpixelFormat& f) { return (f.flags & PLpfPalette8) ? 1 : (f.bitCount + 7) / 8; }

inline u32 PLreadPixel(const u8* p, u32 bytes) {
  u32 v = 0;
  for (u32 i = 0; i < bytes; ++i) v |= static_cast<u32>(p[i]) << (8 * i);
  return v;
}
inline void PLwritePixel(u8* p, u32 bytes, u32 v) {
  for (u32 i = 0; i < bytes; ++i) p[i] = static_cast<u8>(v >> (8 * i));
}

// One channel: its mask as shift and bit count.
struct PLchannel {
  u32 shift = 0;
  u32 bits = 0;
  explicit PLchannel(u32 mask);
  // The channel's value widened to 8 bits (its bits repeated below).
  u8 decode(u32 pixel) const;
  u32 encode(u8 value) const;
};

// Converts pixels between two direct-colour formats, or from palette indices.
class PLpixelConverter {
 public:
  PLpixelConverter(const PLpixelFormat& from, const PLpixelFormat& to, const PLpaletteEntry* palette);
  bool possible() const { return possible_; }
  // convert returns every pixel as it is: the two formats' bytes are alike.
  bool same() const { return same_; }
  u32 convert(u32 pixel) const;

 private:
  bool same_;
  bool possible_;
  bool fromPalette_;
  bool toHasAlpha_;
  bool fromHasAlpha_;
  const PLpaletteEntry* palette_;
  PLchannel fr_, fg_, fb_, fa_;
  PLchannel tr_, tg_, tb_, ta_;
};
