/*
 * Creates texture surfaces from texture entries and fills their levels. Both creators read the
 * entry header, let plan choose levels and size, create the surface and walk its mip chain with
 * writeLevels. ZXcreateTexSurface takes palette indices, with or without alpha, and
 * ZXcreateSurface takes direct colours. They report the first source level used, which can be
 * higher than the one asked for.
 */
#include "graphics/surfaces/texture_surface.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "engine/debug/hooks.h"
#include "engine/script/engine_vars.h"
#include "engine/memory/cache.h"
#include "engine/resources/entry_loader.h"
#include "graphics/render/render_driver.h"
#include "graphics/surfaces/texture_format.h"

namespace {

// Negative until the variable is registered; plan ignores the limit until then.
i32 g_limit256Slot = -1;

// Registers the variable during static initialisation. g_limit256Slot has a constant initial
// value, so it is already -1 when this constructor runs, and later calls of ZXregisterLimit256
// change nothing.
struct Limit256Registration {
  Limit256Registration() { ZXregisterLimit256(); }
} g_limit256Registration;

// Assembled from single bytes, low byte first, because the fields of an entry need not be aligned.
u32 readU16(const u8* p) { return p[0] | (p[1] << 8); }
u32 readU32(const u8* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<u32>(p[3]) << 24); }

u32 roundUpPow2(u32 v) { return std::bit_ceil(std::max(v, 1u)); }

bool isOutOfMemory(PLddResult r) { return r == PLddOutOfMemory || r == PLddOutOfVideoMemory; }
// An invalid argument counts as a refused size too, so ZXcreateTexSurface goes on to a smaller
// level.
bool tooBig(PLddResult r) { return r == PLddTooBigSize || r == PLddInvalidArgument; }

// first and limit are source levels, both included: 2 and 4 mean three levels.
struct Plan {
  PLsurfaceDesc desc;
  i32 first;
  i32 limit;
};

// Steps 1 to 3: the first level that fits and the surface description.
Plan plan(const ZXtextureEntryView& e, u32 textureCaps, const PLpixelFormat& format, i32 first, i32 limit,
          bool palettised) {
  // Levels are skipped while their longer side exceeds the largest size: 1024 x 512 with a largest
  // side of 256 starts at level 2. The skipping stops at limit, even if that level is still too
  // big.
  limit = std::max(limit, first);
  i32 largest = ZXrenderGetCaps()->maxTextureSide;
  if (largest <= 0) largest = 1 << 30;  // no limit known
  if (palettised && g_limit256Slot >= 0 && ZXvarGet(g_limit256Slot) != 0) largest = std::min(largest, 256);
  while (first < limit && static_cast<i32>(std::max(e.width >> first, e.height >> first)) > largest) ++first;
  Plan p{};
  p.desc.flags = PLsdCaps | PLsdHeight | PLsdWidth | PLsdPixelFormat;
  p.desc.caps = PLcapsTexture;
  p.desc.caps2 = PLcaps2TextureManage | PLcaps2DoNotPersist | (palettised ? PLcaps2Opaque : PLcaps2HintStatic);
  p.desc.format = format;
  // The entry may have fewer levels than asked for: with 5 levels and limit 9 the last level is 4,
  // and first is pulled back to it if needed.
  if (static_cast<i32>(e.levelCount) <= limit) {
    limit = static_cast<i32>(e.levelCount) - 1;
    first = std::min(first, limit);
  }
  first = std::max(first, 0);
  u32 w = std::max(e.width >> first, 1u), h = std::max(e.height >> first, 1u);
  if (textureCaps & ZXtexCapsSquareOnly) w = h = std::max(w, h);
  w = std::max(w, 8u), h = std::max(h, 8u);
  // A mip chain gets power-of-two sides even if the device does not ask for them, since each level
  // halves the one before. A single 100 x 60 level becomes 128 x 64 only with ZXtexCapsPow2.
  if ((textureCaps & ZXtexCapsPow2) || first < limit) w = roundUpPow2(w), h = roundUpPow2(h);
  if (first < limit) {
    p.desc.flags |= PLsdMipMapCount;
    p.desc.caps |= PLcapsMipMap | PLcapsComplex;
    p.desc.mipMapCount = static_cast<u32>(limit - first + 1);
  }
  p.desc.width = w;
  p.desc.height = h;
  p.first = first;
  p.limit = limit;
  return p;
}

void traceDescription(const PLsurfaceDesc& d) {
  ZXtrace("surface descriptor:\n  flags 0x%08x\n  caps  0x%08x/0x%08x\n  size  %i x %i\n  mip   %i\n", d.flags, d.caps,
          d.caps2, static_cast<int>(d.width), static_cast<int>(d.height), static_cast<int>(d.mipMapCount));
}

// Step 5: each level of the surface from the first source level on.
template <class WriteLevel>
void writeLevels(PLsurface* surface, i32 first, WriteLevel&& write) {
  // Each round owns one reference to its level. The addRef supplies it for the top level and
  // getAttachedSurface for the others, so the release in the loop leaves the caller's own
  // reference intact.
  PLsurface* level = surface;
  level->addRef();
  for (i32 source = first; level; ++source) {
    PLsurfaceDesc locked;
    // A level that cannot be locked is skipped, but the walk goes on to the next.
    if (level->lock(nullptr, &locked, PLlockWait) == PLddOk) {
      write(source, locked);
      level->unlock();
    }
    // Stays null when no further level is attached, which ends the loop.
    PLsurface* next = nullptr;
    level->getAttachedSurface(PLcapsTexture | PLcapsMipMap, &next);
    level->release();
    level = next;
  }
}

// A side that is shifted out stays 1: level 3 of 8 x 2 is 1 x 1.
u32 sourceWidth(const ZXtextureEntryView& e, i32 level) { return std::max(e.width >> level, 1u); }
u32 sourceHeight(const ZXtextureEntryView& e, i32 level) { return std::max(e.height >> level, 1u); }

// Nearest-neighbour scaling of palette indices, row by row.
void copyIndices(const PLsurfaceDesc& d, const u8* src, u32 sw, u32 sh) {
  // Indices can only be copied, not blended, as the mean of two indices names an unrelated colour.
  // With 4 source and 8 target rows, target row 5 reads source row 5 * 4 / 8 = 2.
  auto* dst = static_cast<u8*>(d.pixels);
  for (u32 y = 0; y < d.height; ++y) {
    const u8* row = src + static_cast<size_t>(y * sh / d.height) * sw;
    for (u32 x = 0; x < d.width; ++x) dst[static_cast<size_t>(y) * d.pitch + x] = row[x * sw / d.width];
  }
}

// Direct-colour texels by class and target green mask; other pairs stay unwritten.
void convertDirect(i32 cls, const PLsurfaceDesc& d, const u8* src, u32 sw, u32 sh) {
  // The green mask is enough to tell the target layouts apart: 0xFF00 is 8-8-8-8, 0xF0 is 4-4-4-4,
  // 0x3E0 is 1-5-5-5 and 0x7E0 is 5-6-5.
  const u32 green = d.format.greenMask;
  const u32 srcBytes = cls == 6 ? 4 : 2;
  const u32 dstBytes = (d.format.bitCount + 7) / 8;
  auto convert = [&](u32 t, bool* known) -> u32 {
    *known = true;
    if (cls == 6 && green == 0xFF00) return t;
    // Keeps the top four bits of each channel: 0x80FF4020 becomes 0x8F42.
    if (cls == 6 && green == 0xF0)
      return ((t >> 28) & 0xF) << 12 | ((t >> 20) & 0xF) << 8 | ((t >> 12) & 0xF) << 4 | ((t >> 4) & 0xF);
    // One alpha bit is left: alpha 0x80 and above turns opaque, 0x7F and below transparent.
    if (cls == 6 && green == 0x3E0)
      return ((t >> 31) & 1) << 15 | ((t >> 19) & 0x1F) << 10 | ((t >> 11) & 0x1F) << 5 | ((t >> 3) & 0x1F);
    if (cls == 5 && green == 0xF0) return t;
    if (cls == 4 && green == 0x3E0) return t;
    // The single alpha bit is spread over all four, so opaque stays fully opaque: 0xFC00 becomes
    // 0xFF00.
    if (cls == 4 && green == 0xF0)
      return ((t & 0x8000) ? 0xF000u : 0u) | ((t >> 11) & 0xF) << 8 | ((t >> 6) & 0xF) << 4 | ((t >> 1) & 0xF);
    if (cls == 3 && green == 0x7E0) return t;
    // The source has no alpha, so the alpha bit is set; green drops its lowest bit.
    if (cls == 3 && green == 0x3E0) return 0x8000 | ((t >> 11) & 0x1F) << 10 | ((t >> 6) & 0x1F) << 5 | (t & 0x1F);
    *known = false;
    return 0;
  };
  // Nothing is scaled here: the part common to source and target is copied texel for texel.
  const u32 w = std::min(sw, d.width), h = std::min(sh, d.height);
  for (u32 y = 0; y < h; ++y) {
    for (u32 x = 0; x < w; ++x) {
      const u8* s = src + (static_cast<size_t>(y) * sw + x) * srcBytes;
      u32 t = srcBytes == 4 ? readU32(s) : readU16(s);
      bool known;
      u32 v = convert(t, &known);
      // The answer depends on class and mask, not on the texel, so an unknown pair already returns
      // at the first one.
      if (!known) return;
      u8* p = static_cast<u8*>(d.pixels) + static_cast<size_t>(y) * d.pitch + static_cast<size_t>(x) * dstBytes;
      for (u32 i = 0; i < dstBytes; ++i) p[i] = static_cast<u8>(v >> (8 * i));
    }
  }
}

// Nearest-neighbour scaling shared by the two palette converters; pixelOf turns a source row and
// column into a finished pixel. Pixels are 2 or 4 bytes wide by the palette's format, which
// therefore has to match the surface's.
template <class PixelOf>
void scaleTexels(const ZXconvertedPalette* palette, i32 dpitch, u8* dst, i32 sw, i32 sh, i32 dw, i32 dh,
                 i32 rowSize, const u8* src, PixelOf&& pixelOf) {
  const bool wide = palette->bytesPerPixel != 2;
  const u8* row = src;
  // Rows advance by an integer error term. With sh = 4 and dh = 8 it runs 2, 6, then 10, which
  // steps to the next row and leaves 2, so each source row is used twice. When shrinking, one
  // target row can pass several source rows.
  i32 error = sh / 2;
  for (i32 y = 0; y < dh; ++y) {
    u8* out = dst + static_cast<i64>(y) * dpitch;
    for (i32 x = 0; x < dw; ++x) {
      // The exact quotient is a multiple of 1 / dw, so adding half such a step absorbs rounding
      // errors without reaching the next column. With sw = 4 and dw = 8, x = 5 gives 2.56 and so
      // column 2.
      i32 column = dw == sw ? x : static_cast<i32>(0.5 / dw + static_cast<double>(x) * sw / dw);
      u32 v = pixelOf(row, column);
      if (wide) std::memcpy(out + x * 4, &v, 4);
      else {
        u16 v16 = static_cast<u16>(v);
        std::memcpy(out + x * 2, &v16, 2);
      }
    }
    error += sh;
    while (error >= dh) row += rowSize, error -= dh;
  }
}

}  // namespace

// Finds a level through the offset table behind the ten fixed header bytes. Null means that the
// level does not exist or would run past the entry.
const u8* ZXtextureEntryView::levelTexels(u32 level, u32 bytes) const {
  if (level >= levelCount) return nullptr;
  const u32 offset = readU32(header + 10 + 4 * level);
  // Size 0 means unknown and turns the check off. Testing offset first keeps the unsigned
  // subtraction from wrapping around.
  if (entrySize != 0 && (offset > entrySize || bytes > entrySize - offset)) return nullptr;
  return header + offset;
}

bool ZXreadTextureEntry(const u8* entry, ZXtextureEntryView* out) {
  if (entry == nullptr) return false;
  *out = {};
  // The entry's first byte is the distance to the header; level offsets count from the header as
  // well.
  out->header = entry + entry[0];
  out->paletteIndex = entry[3];
  out->width = readU16(out->header);
  out->height = readU16(out->header + 2);
  out->levelCount = readU16(out->header + 4);
  out->flags = readU32(out->header + 6);
  const u32 size = ZXmemSize(entry);
  if (size != 0) {
    // The offset table has to fit too: with entry[0] = 8 and 5 levels that takes 8 + 10 + 20 = 38
    // bytes.
    const u32 headerBytes = entry[0] + 10 + 4 * out->levelCount;
    if (size < headerBytes) return false;
    out->entrySize = size - entry[0];
  }
  // Refusing zeros here lets the creators rely on at least one level and on sides of at least 1.
  return out->width != 0 && out->height != 0 && out->levelCount != 0;
}

i32 ZXtextureClass(u32 flags) {
  // Tested from the highest class down, so with several flags the highest wins: 0x30000 is class
  // 4.
  if (flags & 0x80000) return 6;
  if (flags & 0x40000) return 5;
  if (flags & 0x20000) return 4;
  if (flags & 0x10000) return 3;
  if (flags & (0x02 | 0x04)) return 2;
  if (flags & 0x01) return 1;
  return 0;
}

void ZXregisterLimit256() {
  if (g_limit256Slot < 0) g_limit256Slot = ZXvarRegister("render_limit_256");
}

void ZXscaleTexels(const ZXconvertedPalette* palette, i32 dpitch, u8* dst, i32 sw, i32 sh, i32 dw, i32 dh,
                   i32 rowSize, const u8* src) {
  scaleTexels(palette, dpitch, dst, sw, sh, dw, dh, rowSize, src,
              [&](const u8* row, i32 x) { return palette->pixels[row[x]]; });
}

void ZXscaleTexelsAlpha(const ZXconvertedPalette* palette, i32 dpitch, u8* dst, i32 sw, i32 sh, i32 dw, i32 dh,
                        i32 rowSize, const u8* src) {
  // The alpha mask of the target: loss 4 and shift 12 give 15 << 12 = 0xF000, and a texel alpha of
  // 0x80 becomes 0x8000. Without alpha bits the mask is 0 and the palette colour passes unchanged.
  i32 alphaBits = 8 - palette->loss[3];
  const u32 fullAlpha = alphaBits > 0 ? ((1u << alphaBits) - 1) << palette->shift[3] : 0;
  scaleTexels(palette, dpitch, dst, sw, sh, dw, dh, rowSize, src, [&](const u8* row, i32 x) {
    // The texel's own alpha replaces the palette's. Index 0 converts to 0
    // (it carries no alpha), so the alpha bits are cleared, not flipped: a
    // flip would make every transparent index-0 texel opaque.
    const u8 index = row[2 * x], alpha = row[2 * x + 1];
    return (palette->pixels[index] & ~fullAlpha) | (static_cast<u32>(alpha >> palette->loss[3]) << palette->shift[3]);
  });
}

// Creates and fills a surface for a palettised entry, moving to smaller levels while the device
// refuses the size. The caller owns the returned reference; null means a bad entry, no memory or
// no level that can be created.
PLsurface* ZXcreateTexSurface(ZXcomHolder* dd, u32 textureCaps, const PLpixelFormat& format,
                              const ZXconvertedPalette* palette, const u8* entry, i32* outFirstLevel, i32 firstLevel,
                              i32 levelLimit, bool* outOfMemory) {
  if (outOfMemory) *outOfMemory = false;
  ZXtextureEntryView e;
  if (!ZXreadTextureEntry(entry, &e)) return nullptr;
  PLsurface* surface = nullptr;
  Plan p{};
  for (;;) {
    p = plan(e, textureCaps, format, firstLevel, levelLimit, true);
    PLddResult r = ZXddCreateSurface(dd, p.desc, &surface);
    if (r == PLddOk) break;
    // Reported apart from other failures, and no smaller level is tried.
    if (isOutOfMemory(r)) {
      if (outOfMemory) *outOfMemory = true;
      return nullptr;
    }
    // A size the device refuses: one level smaller, until there is none.
    if (!tooBig(r) || p.first >= static_cast<i32>(e.levelCount) - 1) {
      traceDescription(p.desc);
      ZXtrace("$$$ ZXcreateTexSurface: no level of the texture can be created\n");
      return nullptr;
    }
    // A single level moves as a whole: 0 to 0 becomes 1 to 1. A longer range loses its first
    // level: 0 to 3 becomes 1 to 3.
    if (p.first >= p.limit) levelLimit = p.limit + 1;
    firstLevel = p.first + 1;
  }
  *outFirstLevel = p.first;
  const bool withAlpha = (e.flags & ZXtexFlagAlphaPairs) != 0;
  if (format.flags & PLpfPalette8) {
    // The entry stays locked while another one is loaded, because its texels are still read below.
    ZXmemLock(entry);
    const u8* pal = ZXbitLoad(ZXpaletteEntryBase + e.paletteIndex, 0, 1, 0);
    if (pal) {
      PLpaletteEntry colours[256];
      // The colours start pal[0] bytes in, as 256 triples of red, green and blue.
      const u8* rgb = pal + pal[0];
      for (int i = 0; i < 256; ++i) colours[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 0};
      PLpalette* palette8 = nullptr;
      if (ZXddCreatePalette(dd, 0, colours, &palette8) == PLddOk) {
        surface->setPalette(palette8);
        // The surface holds its own reference to the palette, so the one from the creation is
        // given back.
        palette8->release();
      }
    }
    ZXmemUnlock(entry);
  }
  writeLevels(surface, p.first, [&](i32 level, const PLsurfaceDesc& d) {
    const u32 sw = sourceWidth(e, level), sh = sourceHeight(e, level);
    // With alpha each texel is an index byte and an alpha byte, so a row of 64 takes 128 bytes.
    const u32 rowSize = sw * (withAlpha ? 2 : 1);
    const u8* src = e.levelTexels(static_cast<u32>(level), rowSize * sh);
    if (src == nullptr) return;
    auto* dst = static_cast<u8*>(d.pixels);
    const i32 dw = static_cast<i32>(d.width), dh = static_cast<i32>(d.height);
    // Palettised targets take the indices themselves, so the converted palette may be null for
    // them; for other formats a null palette leaves the levels unwritten.
    if (format.flags & PLpfPalette8) copyIndices(d, src, sw, sh);
    else if (palette == nullptr) return;
    else if (withAlpha)
      ZXscaleTexelsAlpha(palette, d.pitch, dst, static_cast<i32>(sw), static_cast<i32>(sh), dw, dh,
                         static_cast<i32>(rowSize), src);
    else
      ZXscaleTexels(palette, d.pitch, dst, static_cast<i32>(sw), static_cast<i32>(sh), dw, dh,
                    static_cast<i32>(rowSize), src);
  });
  return surface;
}

// Creates and fills a surface for a direct-colour entry. It makes one attempt: lack of memory
// returns null with the flag set, while other failures, a refused size included, are fatal.
PLsurface* ZXcreateSurface(ZXcomHolder* dd, u32 textureCaps, const PLpixelFormat& format, const u8* entry,
                           i32* outFirstLevel, i32 firstLevel, i32 levelLimit, bool* outOfMemory) {
  if (outOfMemory) *outOfMemory = false;
  ZXtextureEntryView e;
  if (!ZXreadTextureEntry(entry, &e)) return nullptr;
  // With palettised false the 256 limit of render_limit_256 does not apply.
  const Plan p = plan(e, textureCaps, format, firstLevel, levelLimit, false);
  PLsurface* surface = nullptr;
  PLddResult r = ZXddCreateSurface(dd, p.desc, &surface);
  if (isOutOfMemory(r)) {
    if (outOfMemory) *outOfMemory = true;
    return nullptr;
  }
  if (r != PLddOk) {
    traceDescription(p.desc);
    ZXfatal("lpDD->CreateSurface failed");
  }
  *outFirstLevel = p.first;
  const i32 cls = ZXtextureClass(e.flags);
  // Must agree with the texel size in convertDirect, since levelTexels checks the level's length
  // with it.
  const u32 srcBytes = cls == 6 ? 4 : 2;
  writeLevels(surface, p.first, [&](i32 level, const PLsurfaceDesc& d) {
    const u32 sw = sourceWidth(e, level), sh = sourceHeight(e, level);
    if (const u8* src = e.levelTexels(static_cast<u32>(level), sw * sh * srcBytes)) convertDirect(cls, d, src, sw, sh);
  });
  return surface;
}
