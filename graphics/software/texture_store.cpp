// Texture lookup, conversion, trimming and release of the software driver.

#include "graphics/software/texture_store.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>

#include "engine/debug/hooks.h"
#include "engine/memory/cache.h"
#include "engine/resources/archive_format.h"
#include "engine/resources/entry_loader.h"
#include "engine/resources/entry_types.h"
#include "engine/script/engine_vars.h"
#include "graphics/software/pixel_format.h"

namespace {

using ZXbitFormat::readU16;
using ZXbitFormat::readU32;

// The texture header behind the cache head: u16 width, height, level count,
// u32 flags, then a u32 offset per level counted from the header.
constexpr u32 kHeaderLevelOffsets = 10;
constexpr u32 kFlagKeyed = 0x01;
constexpr u32 kFlagAlpha = 0x02;  // texels are (index, alpha) byte pairs
constexpr u8 kAlphaOpaqueFrom = 0x20;
constexpr u32 kLog2WidthLimit = 10;
constexpr u32 kPaletteColours = 256;
constexpr u32 kPaletteBytes = 3 * kPaletteColours;

// "render_tex_size": 2 stores textures at full size, 1 at half, 0 at a quarter.
const i32 g_texSizeSlot = ZXvarRegister("render_tex_size");

struct Store {
  std::vector<std::unique_ptr<ZXswrTexture>> entries;
  u32 lookups = 0;
  u32 frameFirstLookup = 0;
  u32 bytes = 0;
  std::vector<std::pair<u32, u32>> releases;
  bool releaseAll = false;
  std::vector<u16> palettes;  // 256 converted colours per palette number
  std::array<bool, 256> converted{};
};
Store g;

u32 paletteCount() { return static_cast<u32>(g.palettes.size() / kPaletteColours); }

void removeAt(size_t index, ZXswrTexture** current) {
  ZXswrTexture* t = g.entries[index].get();
  if (current && *current == t) *current = nullptr;
  g.bytes -= static_cast<u32>(t->texels.size() * sizeof(u16));
  g.entries[index] = std::move(g.entries.back());
  g.entries.pop_back();
}

// The least recently used entry (the first of equals), or the end.
size_t leastRecentlyUsed() {
  size_t best = g.entries.size();
  for (size_t i = 0; i < g.entries.size(); ++i)
    if (best == g.entries.size() || g.entries[i]->lastUse < g.entries[best]->lastUse) best = i;
  return best;
}

// The colour key of a converted palette: the smallest low byte that none of
// its colours has, with high byte 0, so that no texel of the palette equals
// it. A palette that uses every low byte takes the smallest value that is
// none of its colours.
u16 colourKeyOf(const u16* colours) {
  std::array<bool, 256> lowUsed{};
  for (u32 i = 0; i < kPaletteColours; ++i) lowUsed[colours[i] & 0xFF] = true;
  for (u32 b = 0; b < 256; ++b)
    if (!lowUsed[b]) return static_cast<u16>(b);
  for (u32 value = 0;; ++value)
    if (std::find(colours + 1, colours + kPaletteColours, static_cast<u16>(value)) == colours + kPaletteColours)
      return static_cast<u16>(value);
}

void convertPalette(u32 number) {
  g.converted[number] = true;
  const u8* entry = ZXbitLoad(ZXbitPaletteBase + number, 0, static_cast<i32>(ZXbitTypeText), ZXbitVersionPalette);
  u32 size = ZXmemSize(entry);
  u32 start = entry[0];
  u32 available = size > start ? size - start : 0;
  if (available < kPaletteBytes)
    ZXtrace("$$$ palette %u holds %u of %u bytes; the rest is black\n", number, available, kPaletteBytes);
  u16* colours = &g.palettes[number * kPaletteColours];
  for (u32 i = 0; i < kPaletteColours; ++i) {
    u8 rgb[3] = {};
    for (u32 c = 0; c < 3; ++c)
      if (3 * i + c < available) rgb[c] = entry[start + 3 * i + c];
    colours[i] = ZXswrPackRgb8(ZXswrFormat, rgb[0], rgb[1], rgb[2]);
  }
  colours[0] = colourKeyOf(colours);
}

u32 ceilLog2(u32 value) { return value <= 1 ? 0 : static_cast<u32>(std::bit_width(value - 1)); }

struct Header {
  u32 width, height, levels, flags;
};

// Reads and checks the texture header against the block, so that every
// level offset used lies inside it.
bool readHeader(const u8* entry, Header& h, u32& headerStart, u32& available) {
  u32 size = ZXmemSize(entry);
  headerStart = entry[0];
  if (size < headerStart + kHeaderLevelOffsets) return false;
  available = size - headerStart;
  const u8* p = entry + headerStart;
  h = {readU16(p), readU16(p + 2), readU16(p + 4), readU32(p + 6)};
  return h.width > 0 && h.height > 0 && h.levels > 0 && kHeaderLevelOffsets + 4ull * h.levels <= available;
}

ZXswrTexture* makeTexture(u32 id, u32 variant) {
  const u8* entry = ZXbitLoad(id, variant, static_cast<i32>(ZXbitTypeTexture), ZXbitVersionTexture);
  u32 number = entry[ZXbitCacheHeadPalette];
  if (number >= paletteCount()) g.palettes.resize((number + 1) * kPaletteColours, 0);

  Header h;
  u32 headerStart = 0, available = 0;
  if (!readHeader(entry, h, headerStart, available)) {
    ZXtrace("$$$ texture #%08x.%08x has a damaged header\n", variant, id);
    return nullptr;
  }
  i32 level = 2 - static_cast<i32>(ZXvarGet(g_texSizeSlot));
  level = std::clamp(level, 0, static_cast<i32>(h.levels) - 1);

  auto t = std::make_unique<ZXswrTexture>();
  t->id = id;
  t->variant = variant;
  t->levelUsed = level;
  t->width = std::max<i32>(1, static_cast<i32>(h.width >> level));
  t->height = std::max<i32>(1, static_cast<i32>(h.height >> level));
  u32 log2 = std::min(ceilLog2(h.width), kLog2WidthLimit);
  log2 = log2 > static_cast<u32>(level) ? log2 - static_cast<u32>(level) : 0;
  // Rows must hold the whole width (widths beyond 1024 texels).
  log2 = std::max(log2, ceilLog2(static_cast<u32>(t->width)));
  t->log2Width = static_cast<u8>(log2);
  t->keyed = (h.flags & (kFlagKeyed | kFlagAlpha)) != 0;

  const u32 perTexel = (h.flags & kFlagAlpha) ? 2 : 1;
  const u64 levelBytes = u64{static_cast<u32>(t->width)} * static_cast<u32>(t->height) * perTexel;
  u32 offset = readU32(entry + headerStart + kHeaderLevelOffsets + 4 * static_cast<u32>(level));
  if (offset + levelBytes > available) {
    ZXtrace("$$$ texture #%08x.%08x: level %i lies outside the entry\n", variant, id, level);
    return nullptr;
  }

  if (!g.converted[number]) {
    convertPalette(number);
    // Loading the palette may have moved the texture in the memory cache.
    entry = ZXbitLoad(id, variant, static_cast<i32>(ZXbitTypeTexture), ZXbitVersionTexture);
    if (!readHeader(entry, h, headerStart, available) || offset + levelBytes > available) return nullptr;
  }
  const u16* colours = &g.palettes[number * kPaletteColours];
  t->colourKey = colours[0];

  const size_t stride = size_t{1} << t->log2Width;
  t->texels.assign(stride * static_cast<size_t>(t->height), t->colourKey);
  const u8* source = entry + headerStart + offset;
  for (i32 y = 0; y < t->height; ++y) {
    u16* row = &t->texels[static_cast<size_t>(y) * stride];
    for (i32 x = 0; x < t->width; ++x, source += perTexel) {
      bool clear = perTexel == 2 && source[1] < kAlphaOpaqueFrom;
      row[x] = clear ? t->colourKey : colours[source[0]];
    }
  }
  t->lastUse = g.lookups;
  g.bytes += static_cast<u32>(t->texels.size() * sizeof(u16));
  g.entries.push_back(std::move(t));
  return g.entries.back().get();
}

}  // namespace

ZXswrTexture* ZXswrGetTexture(u32 id, u32 variant) {
  if (g.entries.capacity() == 0) g.entries.reserve(ZXswrTextureEntries);
  ++g.lookups;
  for (auto& t : g.entries)
    if (t->id == id && t->variant == variant) {
      t->lastUse = g.lookups;
      return t.get();
    }
  if (g.entries.size() >= ZXswrTextureEntries) {
    // Only an entry this frame has not used can go: surfaces of the frame
    // still point at the texels of the others.
    size_t oldest = leastRecentlyUsed();
    if (g.entries[oldest]->lastUse >= g.frameFirstLookup) {
      ZXtrace("$$$ texture store full (%u entries in use this frame)\n", ZXswrTextureEntries);
      return nullptr;
    }
    removeAt(oldest, nullptr);
  }
  return makeTexture(id, variant);
}

void ZXswrReleaseTexture(u32 id, u32 variant) {
  if (variant == 0 && id >= ZXbitPaletteBase && id < ZXbitPaletteBase + 256) {
    u32 number = id - ZXbitPaletteBase;
    if (number < paletteCount()) g.converted[number] = false;
    return;
  }
  if (id == ZXswrReleaseAll) {
    g.releaseAll = true;
    return;
  }
  if (g.releases.size() < ZXswrReleaseQueueSize) g.releases.emplace_back(id, variant);
}

void ZXswrTexturesBeginFrame() { g.frameFirstLookup = g.lookups + 1; }

void ZXswrTrimTextures(ZXswrTexture** current) {
  while (g.bytes > ZXswrTextureTrimBytes && !g.entries.empty()) removeAt(leastRecentlyUsed(), current);
}

void ZXswrCarryOutReleases(ZXswrTexture** current) {
  for (auto [id, variant] : g.releases) {
    if (const u8* cached = ZXmemFind(id, variant)) ZXmemFree(cached);
    for (size_t i = 0; i < g.entries.size(); ++i)
      if (g.entries[i]->id == id && g.entries[i]->variant == variant) {
        removeAt(i, current);
        break;
      }
  }
  g.releases.clear();
  if (g.releaseAll) {
    while (!g.entries.empty()) removeAt(g.entries.size() - 1, current);
    g.releaseAll = false;
  }
}

void ZXswrFreeTextures() {
  g.entries.clear();
  g.entries.shrink_to_fit();
  g.bytes = 0;
  g.releases.clear();
  g.releaseAll = false;
  g.palettes.clear();
  g.converted.fill(false);
}

u32 ZXswrTextureCount() { return static_cast<u32>(g.entries.size()); }
u32 ZXswrTextureBytes() { return g.bytes; }
