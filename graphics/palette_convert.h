// Palettes converted into a texture's pixel format: what the texture cache
// writes for each 8-bit index of a palettised texture.
#pragma once

#include "base/types.h"
#include "graphics/surfaces/texture_surface.h"

// Fills the converted palette's pixels from a palette entry of 256 RGB
// triples, with the shifts and losses the caller set: pixel 0 stays 0 (the
// transparent index), pixels 1 to 255 get their triple's colour and full alpha.
void ZXpixfmtConvertPalette(ZXconvertedPalette* converted, const u8* palette);
