/*
 * Precomputes the vertex size for each combination of the position, normal and colour bits, so
 * that ZXfvfVertexWords needs just a lookup.
 */
#include "graphics/surfaces/fvf_sizes.h"

namespace {
constexpr u32 kXyzRhw = 0x04;
constexpr u32 kNormal = 0x10;
constexpr u32 kDiffuse = 0x40;
constexpr u32 kSpecular = 0x80;
}  // namespace

u8 ZXfvfSizeTable[64];

void ZXfillFvfSizeTable() {
  for (u32 i = 0; i < 64; ++i) {
    // Entry 49 is format 0xC4: 4 + 1 + 1 = 6 words.
    const u32 fvf = i << 2;
    u32 words = 0;
    if (fvf & kXyzRhw) words += 4;  // untransformed positions (XYZ) count 0: only transformed vertices are used
    if (fvf & kNormal) words += 3;
    if (fvf & kDiffuse) words += 1;
    if (fvf & kSpecular) words += 1;
    ZXfvfSizeTable[i] = static_cast<u8>(words);
  }
}
