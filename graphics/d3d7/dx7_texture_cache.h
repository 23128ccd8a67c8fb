// The texture cache of the Direct3D 7 back end.
#pragma once

#include "graphics/d3d7/dx7_backend.h"
#include "graphics/surfaces/texture_surface.h"

struct ZXtexCacheEntry {
  u32 next = 0xFFFFFFFF;  // the next entry of the same hash chain
  u32 id = 0;
  u32 variant = 0;
  u32 width = 0;  // of the loaded entry's base level
  u32 height = 0;
  u32 textureClass = 0;
  bool keyed = false;  // has transparent texels: index 0, or alpha pairs
  PLsurface* surface = nullptr;  // null: a free entry
  u32 lastUse = 0;               // the frame counter
  u32 sourceSize = 0;            // bytes of the entry's memory-cache block
};

// For tests and the statistics: the entries in use, one entry, a palette.
u32 ZXdx7TextureCacheCount();
const ZXtexCacheEntry* ZXdx7FindCached(u32 id, u32 variant);
const ZXconvertedPalette* ZXdx7ConvertedPalette(u32 textureClass, u32 paletteIndex);
