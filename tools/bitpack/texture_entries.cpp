// The texture and palette entry kinds: header layout and the smaller levels.

#include <algorithm>

#include "engine/resources/entry_types.h"
#include "tools/bitpack/bitpack.h"

namespace bitpack {

namespace {
constexpr u32 headerFixed = 10;  // width, height, levels, flags
// Side of a level after halving it that many times, rounded down but at least 1: 5 gives 5, 2, 1,
// 1.
u32 side(u32 full, u32 level) { return std::max<u32>(1, full >> level); }
}  // namespace

Entry paletteEntry(u8 number, const Bytes& rgb) {
  Entry e;
  e.id = ZXbitPaletteBase + number;
  e.type = static_cast<u8>(ZXbitTypeText);
  e.version = static_cast<u8>(ZXbitVersionPalette);
  e.data = rgb;
  // Forces the fixed palette length: short input is filled with zeros, longer input is cut.
  e.data.resize(paletteBytes, 0);
  return e;
}

u32 textureTexelBytes(u32 flags) { return (flags & textureFlagAlpha) ? 2 : 1; }

// Builds each level from the one above by keeping the top left texel of every 2 x 2 block, without
// averaging. In a 4 x 4 level the texels at columns and rows 0 and 2 survive. Level 0 is returned
// unchanged even for a count of 0.
std::vector<Bytes> textureLevels(const Bytes& level0, u32 width, u32 height, u32 count, u32 flags) {
  const u32 per = textureTexelBytes(flags);
  std::vector<Bytes> levels{level0};
  for (u32 level = 1; level < count; ++level) {
    const Bytes& above = levels.back();
    u32 aboveWidth = side(width, level - 1), aboveHeight = side(height, level - 1);
    u32 w = side(width, level), h = side(height, level);
    Bytes texels;
    for (u32 y = 0; y < h; ++y)
      for (u32 x = 0; x < w; ++x) {
        u32 sx = std::min(2 * x, aboveWidth - 1), sy = std::min(2 * y, aboveHeight - 1);
        size_t at = (size_t{sy} * aboveWidth + sx) * per;
        // Texels beyond the end of a short level are taken as 0.
        for (u32 b = 0; b < per; ++b) texels.push_back(at + b < above.size() ? above[at + b] : 0);
      }
    levels.push_back(std::move(texels));
  }
  return levels;
}

Entry textureEntry(u32 id, u8 palette, u32 width, u32 height, u32 flags, const std::vector<Bytes>& levels) {
  Entry e;
  e.id = id;
  e.type = static_cast<u8>(ZXbitTypeTexture);
  e.version = static_cast<u8>(ZXbitVersionTexture);
  e.palette = palette;
  // Level offsets count from the start of the type header, so the first equals the header length.
  // Three one-byte levels from 64 x 64 down give a 22-byte header and offsets 22, 4118 and 5142.
  const u32 headerLength = headerFixed + 4 * static_cast<u32>(levels.size());
  e.typeHeader.resize(headerLength);
  u8* h = e.typeHeader.data();
  ZXbitFormat::writeU16(h, static_cast<u16>(width));
  ZXbitFormat::writeU16(h + 2, static_cast<u16>(height));
  ZXbitFormat::writeU16(h + 4, static_cast<u16>(levels.size()));
  ZXbitFormat::writeU32(h + 6, flags);
  u32 offset = headerLength;
  // Offsets advance by the actual size of each level, in step with the data appended, so both must
  // follow the same order.
  for (size_t level = 0; level < levels.size(); ++level) {
    ZXbitFormat::writeU32(h + headerFixed + 4 * level, offset);
    offset += static_cast<u32>(levels[level].size());
    e.data.insert(e.data.end(), levels[level].begin(), levels[level].end());
  }
  return e;
}

}  // namespace bitpack
