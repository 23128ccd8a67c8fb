// The texture cache of the Direct3D 7 back end: device surfaces made from
// texture entries on first use, found by (entry id, variant) through a hash,
// evicted least recently used first; the converted palettes of the
// palettised classes.

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/debug/hooks.h"
#include "engine/memory/cache.h"
#include "engine/resources/archives.h"
#include "engine/resources/entry_loader.h"
#include "engine/script/engine_vars.h"
#include "graphics/d3d7/dx7_backend.h"
#include "graphics/d3d7/dx7_texture_cache.h"
#include "graphics/surfaces/texture_surface.h"

namespace {

constexpr u32 kEntries = 4096;
// With all 4096 entries in use a chain averages under three links (4096 / 1511 is about 2.7).
constexpr u32 kChains = 1511;
constexpr u32 kNone = 0xFFFFFFFF;
constexpr u32 kAllTextures = 0xFFFFFFFF;
constexpr u32 kVariant16 = 0x2000000;
constexpr u32 kVariant32 = 0x4000000;
constexpr u32 kOwnEntryFrom = 0x90000000;
constexpr i32 kTextureType = 4;
constexpr u32 kTextureVersion = 12;
constexpr i32 kPaletteType = 1;
constexpr u32 kPalettisedClasses = 3;
constexpr u32 kTexFlagsKeyed = 0x01 | 0x02;  // colour-keyed, alpha pairs

// Sized once to kEntries and not resized after that, so chain links can be plain indices and entry
// addresses stay valid. An empty vector means the cache is not allocated yet.
std::vector<ZXtexCacheEntry> g_cache;
u32 g_chains[kChains];
u32 g_rover = 0;
// Filled on first use and owned here. ZXdx7EvictTextures keeps these tables;
// ZXdx7ReleaseAllTextures drops them.
std::unique_ptr<ZXconvertedPalette> g_palettes[kPalettisedClasses][256];

// Pairs with equal sums share a chain: (16, 2) and (17, 1) both land in chain 18. Every walk
// therefore compares both id and variant.
u32 chainOf(u32 id, u32 variant) { return (id + variant) % kChains; }

// Walks the links themselves rather than the entries, so removing the head and removing a later
// entry are the same write. The id and variant pick the chain, so the entry may be cleared only at
// the end; clearing it also marks it free.
void unlink(u32 index) {
  ZXtexCacheEntry& e = g_cache[index];
  for (u32* link = &g_chains[chainOf(e.id, e.variant)]; *link != kNone; link = &g_cache[*link].next) {
    if (*link == index) {
      *link = e.next;
      break;
    }
  }
  if (e.surface) e.surface->release();
  e = ZXtexCacheEntry{};
}

// Releases the least recently used surface; false when there is none.
bool evictOldest() {
  u32 oldest = kNone;
  // Uses within one frame tie on lastUse, and the strict comparison then keeps the lowest index:
  // for stamps 7, 5, 5 the second entry goes.
  for (u32 i = 0; i < g_cache.size(); ++i)
    if (g_cache[i].surface && (oldest == kNone || g_cache[i].lastUse < g_cache[oldest].lastUse)) oldest = i;
  if (oldest == kNone) return false;
  // Traced before unlink, which wipes the id and variant.
  ZXtrace("$$$ DX7: texture %08x/%x evicted\n", static_cast<unsigned>(g_cache[oldest].id),
          static_cast<unsigned>(g_cache[oldest].variant));
  unlink(oldest);
  return true;
}

// Accepts 8x8 up to 1024x1024: 256x256 passes, while 256x128 and 4x4 do not.
bool squarePow2(const u8* entry) {
  ZXtextureEntryView v;
  if (!ZXreadTextureEntry(entry, &v) || v.width != v.height) return false;
  for (u32 side = 8; side <= 1024; side *= 2)
    if (v.width == side) return true;
  return false;
}

// Step 3: the 32-bit or 16-bit variant where they are wanted and usable,
// else the entry itself.
u8* loadSource(u32 id, u32 variant) {
  if (id < kOwnEntryFrom) {
    // With a setting of 2 and true colour on, id 0x1000 is tried as 0x4001000, then 0x2001000,
    // then 0x1000. A setting of 1 skips the first. A candidate that is absent, fails to load or
    // has an unsuitable size falls through to the next.
    const u32 bits = ZXvarGet(ZXdx7TexBitsSlot());
    for (u32 offset : {kVariant32, kVariant16}) {
      const bool wanted = offset == kVariant32 ? bits >= 2 && ZXdx7.trueColour : bits >= 1;
      if (!wanted || !ZXbitExists(id + offset, 0)) continue;
      u8* e = ZXbitLoad(id + offset, variant, kTextureType, kTextureVersion);
      if (e && squarePow2(e)) return e;
    }
  }
  return ZXbitLoad(id, variant, kTextureType, kTextureVersion);
}

// cls must be below kPalettisedClasses; only the low eight bits of index count. The pointer
// belongs to g_palettes and dies when that slot is reset.
const ZXconvertedPalette* convertedPalette(i32 cls, u32 index) {
  std::unique_ptr<ZXconvertedPalette>& p = g_palettes[cls][index & 0xFF];
  if (p) return p.get();
  const PLpixelFormat& f = ZXdx7.texFormats[cls];
  p = std::make_unique<ZXconvertedPalette>();
  p->setChannel(ZXchannelRed, f.redMask);
  p->setChannel(ZXchannelGreen, f.greenMask);
  p->setChannel(ZXchannelBlue, f.blueMask);
  p->setChannel(ZXchannelAlpha, (f.flags & PLpfAlphaPixels) ? f.alphaMask : 0);
  i32 bytes = 0;
  // Finds the highest bit any channel reaches and rounds up to whole bytes: shift 11 with loss 3
  // gives (11 + 5 + 7) / 8 = 2.
  for (int c = 0; c < 4; ++c) bytes = std::max(bytes, (p->shift[c] + (8 - p->loss[c]) + 7) / 8);
  p->bytesPerPixel = bytes;
  const u32 paletteId = ZXpaletteEntryBase + (index & 0xFF);
  const u8* pal = ZXbitExists(paletteId, 0) ? ZXbitLoad(paletteId, 0, kPaletteType, 0) : nullptr;
  // The first byte of the palette block is the offset of its colour triples.
  const u8* rgb = pal ? pal + pal[0] : nullptr;
  const u32 alpha = (f.flags & PLpfAlphaPixels) ? f.alphaMask : 0;
  // Index 0 stays zero, alpha included, while the others get the full alpha mask, which makes
  // index 0 the transparent one where the format has alpha. Without a palette block the others
  // hold alpha alone, and that table is kept until its slot is reset.
  p->pixels[0] = 0;
  for (int i = 1; i < 256; ++i)
    p->pixels[i] = rgb ? p->pixelOf(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]) | alpha : alpha;
  return p.get();
}

// Null when the texture cannot be made; *outOfMemory tells whether for want of memory.
PLsurface* createSurface(i32 cls, const u8* entry, bool* outOfMemory) {
  // Signed arithmetic, as the result can drop below zero. With a reduction of 1, a size setting of
  // 2 gives 1 and a setting of 3 gives 0.
  const i32 first = ZXdx7.sizeReduction - static_cast<i32>(ZXvarGet(ZXdx7TexSizeSlot())) + 2;
  i32 firstOut = 0;
  if (cls < static_cast<i32>(kPalettisedClasses)) {
    ZXtextureEntryView v;
    ZXreadTextureEntry(entry, &v);
    // Converting the palette may load another block while entry is still needed for the surface,
    // hence the lock.
    ZXmemLock(entry);
    const ZXconvertedPalette* palette = convertedPalette(cls, v.paletteIndex);
    ZXmemUnlock(entry);
    return ZXcreateTexSurface(&ZXdx7.dd, ZXdx7.textureCaps, ZXdx7.texFormats[cls], palette, entry, &firstOut, first,
                              ZXdx7.levelLimit, outOfMemory);
  }
  return ZXcreateSurface(&ZXdx7.dd, ZXdx7.textureCaps, ZXdx7.texFormats[cls], entry, &firstOut, first,
                         ZXdx7.levelLimit, outOfMemory);
}

// The search starts at the rover, just past the last filled slot. If a whole round finds nothing,
// every entry has a surface, so evictOldest is sure to free one for the next round.
u32 freeEntry() {
  for (;;) {
    for (u32 n = 0; n < kEntries; ++n) {
      const u32 i = (g_rover + n) % kEntries;
      if (g_cache[i].surface == nullptr) return i;
    }
    ZXtrace("$$$ tex count limit reached\n");
    evictOldest();
  }
}

}  // namespace

void ZXdx7AllocateTextureCache() {
  if (!g_cache.empty()) return;
  g_cache.assign(kEntries, ZXtexCacheEntry{});
  std::fill(std::begin(g_chains), std::end(g_chains), kNone);
}

PLsurface* ZXdx7GetTexture(u32 id, u32 variant, ZXtexCacheEntry** out) {
  if (out) *out = nullptr;
  // Id 0 with variant 0 means no texture. Before allocation the chain heads are zero, not kNone,
  // so a walk would index an empty vector.
  if ((id == 0 && variant == 0) || g_cache.empty()) return nullptr;
  for (u32 i = g_chains[chainOf(id, variant)]; i != kNone; i = g_cache[i].next) {
    ZXtexCacheEntry& e = g_cache[i];
    if (e.id == id && e.variant == variant) {
      // This stamp is what evictOldest goes by.
      e.lastUse = ZXdx7.frame;
      ZXdx7CountTextureUse(id, variant, e.width, e.height);
      if (out) *out = &e;
      return e.surface;
    }
  }
  // The loader may substitute a deeper variant, but the surface is cached under the id that was
  // asked for.
  u8* entry = loadSource(id, variant);
  ZXtextureEntryView view;
  if (entry == nullptr || !ZXreadTextureEntry(entry, &view)) return nullptr;
  const i32 cls = ZXtextureClass(view.flags);
  ZXdx7CountTextureUpload(id, variant, view.width, view.height);
  // Held across the retries below, since each of them reads the entry again.
  ZXmemLock(entry);
  bool outOfMemory = false;
  PLsurface* surface = createSurface(cls, entry, &outOfMemory);
  // Out of memory: the least recently used go until it fits; with nothing
  // left to evict the geometry is drawn without a texture. A texture that
  // cannot be created at all costs the others nothing.
  while (surface == nullptr && outOfMemory && evictOldest()) surface = createSurface(cls, entry, &outOfMemory);
  ZXmemUnlock(entry);
  if (surface == nullptr) {
    ZXtrace(outOfMemory ? "$$$ DX7: no memory for texture %08x/%x\n" : "$$$ DX7: texture %08x/%x cannot be created\n",
            static_cast<unsigned>(id), static_cast<unsigned>(variant));
    return nullptr;
  }
  const u32 index = freeEntry();
  ZXtexCacheEntry& e = g_cache[index];
  e.id = id;
  e.variant = variant;
  e.width = view.width;
  e.height = view.height;
  e.textureClass = static_cast<u32>(cls);
  e.keyed = (view.flags & kTexFlagsKeyed) != 0;
  e.surface = surface;
  e.lastUse = ZXdx7.frame;
  e.sourceSize = ZXmemSize(entry);
  // The head is read only after freeEntry, because an eviction there may change this very chain.
  u32& head = g_chains[chainOf(id, variant)];
  e.next = head;
  head = index;
  g_rover = (index + 1) % kEntries;
  if (out) {
    *out = &e;
    ZXmemTouch(entry);
  }
  return surface;
}

void ZXdx7SetMipLevels(i32 reduction, i32 limit) {
  ZXdx7.sizeReduction = reduction;
  // Without mipmapping the limit equals the reduction: (1, 3) is stored as 1 and 1. Surfaces
  // already cached keep the levels they were made with.
  ZXdx7.levelLimit = ZXrenderGetCaps()->mipmapping ? limit : reduction;
}

void ZXdx7ReleaseAllTextures() {
  // No unlinking one by one: all chains are reset together below, but the surfaces must be
  // released before the fill wipes their pointers.
  for (u32 i = 0; i < g_cache.size(); ++i)
    if (g_cache[i].surface) g_cache[i].surface->release();
  std::fill(g_cache.begin(), g_cache.end(), ZXtexCacheEntry{});
  std::fill(std::begin(g_chains), std::end(g_chains), kNone);
  for (auto& byClass : g_palettes)
    for (auto& p : byClass) p.reset();
}

void ZXdx7EvictTextures() {
  // Textures set on the device go with the surfaces; the next apply sets them anew.
  for (u32 s = 0; s < 2; ++s) {
    if (ZXdx7.device) ZXdx7.device->setTexture(s, nullptr);
    ZXdx7.deviceState.textureId[s] = ZXdx7.deviceState.variant[s] = 0xAAAAAAAA;
  }
  for (u32 i = 0; i < g_cache.size(); ++i)
    if (g_cache[i].surface) g_cache[i].surface->release();
  std::fill(g_cache.begin(), g_cache.end(), ZXtexCacheEntry{});
  std::fill(std::begin(g_chains), std::end(g_chains), kNone);
  if (ZXdx7.device) ZXdx7.device->evictManagedTextures();
}

void ZXdx7ReleaseTexture(u32 id, u32 variant) {
  // The memory block is dropped even when no surface was made from it.
  if (u8* block = ZXmemFind(id, variant)) ZXmemFree(block);
  if (id == kAllTextures) {
    ZXdx7EvictTextures();
    return;
  }
  // A palette has no surface of its own; ZXpaletteEntryBase + 5 resets slot 5 in each class, and
  // it is converted again on next use.
  if (id >= ZXpaletteEntryBase && id <= ZXpaletteEntryBase + 0xFF && variant == 0) {
    for (auto& byClass : g_palettes) byClass[id - ZXpaletteEntryBase].reset();
    return;
  }
  if (g_cache.empty()) return;
  for (u32 i = g_chains[chainOf(id, variant)]; i != kNone; i = g_cache[i].next) {
    if (g_cache[i].id == id && g_cache[i].variant == variant) {
      unlink(i);
      return;
    }
  }
}

u32 ZXdx7PreloadTexture(u32 id, u32 variant) {
  if (ZXdx7.device == nullptr) return 0;
  // The scene is closed at the end only if it was opened here.
  const bool outside = !ZXdx7.inScene;
  if (outside) ZXdx7.device->beginScene();
  ZXtexCacheEntry* entry = nullptr;
  PLsurface* surface = ZXdx7GetTexture(id, variant, &entry);
  // Geometry already batched must go out before the texture of stage 0 changes under it.
  ZXdx7FlushBatch();
  ZXdx7.device->setTexture(0, surface);
  const ZXrenderVertex v[3] = {{0, 0, 0.5f, 0.5f, 0, 0, 0, 0}, {1, 0, 0.5f, 0.5f, 0, 0, 0, 0},
                               {0, 1, 0.5f, 0.5f, 0, 0, 0, 0}};
  // Drawing a tiny triangle makes the device use the texture now instead of at its first real
  // draw.
  ZXdx7.device->drawPrimitive(ZXprimTriangleList, ZXrenderVertexFormat, v, 3, 0);
  ZXdx7.device->setTexture(0, nullptr);
  // Matches the null texture just set, so the recorded state agrees with the device.
  ZXdx7.deviceState.textureId[0] = ZXdx7.deviceState.variant[0] = 0;
  if (outside) ZXdx7.device->endScene();
  return entry ? entry->sourceSize : 0;
}

u32 ZXdx7TextureCacheCount() {
  u32 n = 0;
  for (const ZXtexCacheEntry& e : g_cache) n += e.surface != nullptr;
  return n;
}

// Only looks: it neither loads nor stamps lastUse, so the eviction order is unaffected.
const ZXtexCacheEntry* ZXdx7FindCached(u32 id, u32 variant) {
  if (g_cache.empty()) return nullptr;
  for (u32 i = g_chains[chainOf(id, variant)]; i != kNone; i = g_cache[i].next)
    if (g_cache[i].id == id && g_cache[i].variant == variant) return &g_cache[i];
  return nullptr;
}

// Null also for a palette not converted yet; nothing is built here.
const ZXconvertedPalette* ZXdx7ConvertedPalette(u32 cls, u32 index) {
  return cls < kPalettisedClasses ? g_palettes[cls][index & 0xFF].get() : nullptr;
}
