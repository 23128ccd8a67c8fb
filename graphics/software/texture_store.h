// The software driver's texture store: texture entries converted once to the
// screen's 16-bit format through their palettes and kept until the store is
// trimmed or they are released.
//
// A stored texture's rows are 2^log2Width texels apart (padded where the
// width is no power of two), so the span loops address a texel with a shift
// and an add and never read outside the texels.
#pragma once

#include <vector>

#include "base/types.h"

struct ZXswrTexture {
  u32 id = 0;
  u32 variant = 0;
  i32 levelUsed = 0;
  u32 lastUse = 0;  // the store's lookup counter at the last lookup
  u8 log2Width = 0;
  i32 width = 0, height = 0;  // at the level used, never 0
  u16 colourKey = 0;
  std::vector<u16> texels;  // height rows of 1 << log2Width texels
  bool keyed = false;       // has transparent texels
};

constexpr u32 ZXswrTextureEntries = 3000;
constexpr u32 ZXswrTextureTrimBytes = 6144000;
constexpr u32 ZXswrReleaseQueueSize = 128;
constexpr u32 ZXswrReleaseAll = 0xFFFFFFFFu;  // id that releases every texture

// The texture (id, variant), converted on first use; null when it cannot be
// made (a damaged entry, or a full store whose every entry this frame uses).
ZXswrTexture* ZXswrGetTexture(u32 id, u32 variant);

// A palette id (variant 0) makes its palette convert again at its next use;
// any other pair is queued for the end of the frame (at most 128 a frame,
// the rest dropped). Id ZXswrReleaseAll releases every texture.
void ZXswrReleaseTexture(u32 id, u32 variant);

// The store's part of a frame: its start (entries used from now on are not
// evicted during the frame), and at its end the trim to ZXswrTextureTrimBytes
// and the queued releases. `current` is cleared when it is removed.
void ZXswrTexturesBeginFrame();
void ZXswrTrimTextures(ZXswrTexture** current);
void ZXswrCarryOutReleases(ZXswrTexture** current);

// Removes every texture and forgets every converted palette (a new screen
// format, the end of the program).
void ZXswrFreeTextures();

// Facts for tests and statistics.
u32 ZXswrTextureCount();
u32 ZXswrTextureBytes();
