// The choice of a device texture format for each texture request, scored
// over the formats the device enumerates.
#pragma once

#include "base/types.h"
#include "platform/video/direct_draw.h"

// Direct3D texture capability bits that the choice and the texture creation read.
constexpr u32 ZXtexCapsPow2 = 0x02;
constexpr u32 ZXtexCapsAlpha = 0x04;         // alpha in textures
constexpr u32 ZXtexCapsTransparency = 0x08;  // palettised and colour-keyed 16-bit formats are fine
constexpr u32 ZXtexCapsSquareOnly = 0x20;
// Formats carrying this flag are preferred.
constexpr u32 ZXtexFormatPreferred = 0x80;

// Requests of the seven texture classes (class 0 asks request 0, ...).
constexpr i32 ZXtexRequestOfClass[7] = {0, 1, 6, 2, 3, 4, 5};

// What a device says about its texture formats.
class ZXtexDevice {
 public:
  virtual ~ZXtexDevice() = default;
  // Calls the callback with every texture format until it answers false.
  virtual void enumTextureFormats(bool (*callback)(const PLpixelFormat& format, void* context), void* context) = 0;
};

// The best format for the request; false when the device has none. Alpha is
// used only with ZXtexCapsAlpha, unless nothing fits without it.
bool ZXchooseTexFormat(i32 request, ZXtexDevice* device, u32 textureCaps, PLpixelFormat* out);
// The score of one format (lower is better), or -1 when it is not usable.
i32 ZXtexFormatScore(const PLpixelFormat& format, i32 request, bool transparencyOk, bool alphaAllowed);
