// Texture surfaces made from texture entries: the size of the first level
// that fits the device, the mip chain, and the texels converted into the
// chosen format (palettised classes 0 to 2 through a converted palette,
// direct-colour classes 3 to 6 by their target's green mask).
#pragma once

#include "base/types.h"
#include "graphics/surfaces/com_holder.h"
#include "graphics/surfaces/pixel_format.h"

// A palette converted into a texture format: the format, then its 256 pixels.
struct ZXconvertedPalette : ZXpixelFormat {
  u32 pixels[256];
};

// The texture entry behind a cached entry: its first byte is the offset of
// the header, its fourth the palette index; header u16 width, u16 height,
// u16 level count, u32 flags (unaligned), one u32 per level with the offset
// of its texels from the header.
struct ZXtextureEntryView {
  const u8* header = nullptr;
  u32 width = 0;
  u32 height = 0;
  u32 levelCount = 0;
  u32 flags = 0;
  u32 paletteIndex = 0;
  // The level's texels, or null when its offset lies outside the entry.
  const u8* levelTexels(u32 level, u32 bytes) const;
  u32 entrySize = 0;  // bytes after the header, 0 when unknown
};
bool ZXreadTextureEntry(const u8* entry, ZXtextureEntryView* out);
// The texture class of the header flags (0 to 6).
i32 ZXtextureClass(u32 flags);
constexpr u32 ZXtexFlagAlphaPairs = 0x02;  // palettised: each index followed by an 8-bit alpha
constexpr u32 ZXpaletteEntryBase = 0xFFFF0400;

// Registers "render_limit_256" (0); while it is non-zero palettised textures
// keep to 256 texels a side.
void ZXregisterLimit256();

// Palettised classes 0 to 2. Null when the surface cannot be made: for want
// of memory (then *outOfMemory is set, when given), or because no level of
// the texture can be created; a size the device refuses is tried again one
// level smaller.
PLsurface* ZXcreateTexSurface(ZXcomHolder* dd, u32 textureCaps, const PLpixelFormat& format,
                              const ZXconvertedPalette* palette, const u8* entry, i32* outFirstLevel, i32 firstLevel,
                              i32 levelLimit, bool* outOfMemory = nullptr);
// Direct-colour classes 3 to 6. Null for want of memory (*outOfMemory set)
// or an entry that is no texture; any other failure ends the program with
// "lpDD->CreateSurface failed".
PLsurface* ZXcreateSurface(ZXcomHolder* dd, u32 textureCaps, const PLpixelFormat& format, const u8* entry,
                           i32* outFirstLevel, i32 firstLevel, i32 levelLimit, bool* outOfMemory = nullptr);

void ZXscaleTexels(const ZXconvertedPalette* palette, i32 destinationPitch, u8* destination, i32 sourceWidth,
                   i32 sourceHeight, i32 destinationWidth, i32 destinationHeight, i32 sourceRowSize,
                   const u8* source);
void ZXscaleTexelsAlpha(const ZXconvertedPalette* palette, i32 destinationPitch, u8* destination, i32 sourceWidth,
                        i32 sourceHeight, i32 destinationWidth, i32 destinationHeight, i32 sourceRowSize,
                        const u8* source);
