// Texture entries as an archive may hold them, broken or not: converted by
// the software driver's texture store and drawn, affine and perspective,
// keyed or not, into a memory surface.

#include <cstring>
#include <vector>

#include "engine/memory/cache.h"
#include "engine/resources/archive_format.h"
#include "engine/resources/entry_types.h"
#include "engine/resources/providers.h"
#include "engine/script/engine_vars.h"
#include "graphics/software/drawing_surface.h"
#include "graphics/software/polygon_pipeline.h"
#include "graphics/software/rasteriser.h"
#include "graphics/software/span_buffer.h"
#include "graphics/software/span_loops.h"
#include "graphics/software/texture_store.h"

namespace {

// Each input becomes one texture entry and is then drawn three times into g_pixels. The entry
// point stores the input's bytes in g_entry and g_palette, and provide() reads them back when the
// resource system loads kTextureId, so both must be set before the first draw. The set-up in
// start() runs once per process and stays for later inputs; what depends on the entry is dropped
// between them.
constexpr u32 kTextureId = 0x7000;
constexpr int kSide = 64;

std::vector<u8> g_entry;  // type header and texels, behind the cache head
u8 g_palette = 0;
std::vector<u16> g_pixels(kSide * kSide);

ZSword provide(ZXbitQuery& q) {
  if (q.operation != ZXbitOpLoad) return 0;
  const bool palette = q.id >= ZXbitPaletteBase && q.id < ZXbitPaletteBase + 256;
  if (q.id != kTextureId && !palette) return 0;
  const u32 size = palette ? 768 : static_cast<u32>(g_entry.size());
  u8* block = ZXmemAlloc(ZXbitCacheHeadSize + size, q.id, q.variant);
  std::memset(block, 0, ZXbitCacheHeadSize);
  block[0] = ZXbitCacheHeadSize;
  block[ZXbitCacheHeadType] = static_cast<u8>(palette ? ZXbitTypeText : ZXbitTypeTexture);
  block[ZXbitCacheHeadVersion] = static_cast<u8>(palette ? ZXbitVersionPalette : ZXbitVersionTexture);
  block[ZXbitCacheHeadPalette] = g_palette;
  // Palette bytes are made up but the same on each run: the product wraps at 256, so i = 7 gives
  // 259, stored as 3.
  for (u32 i = 0; i < size; ++i) block[ZXbitCacheHeadSize + i] = palette ? static_cast<u8>(i * 37) : g_entry[i];
  return reinterpret_cast<ZSword>(block);
}

bool lock(ZXswrLockedSurface* out) {
  *out = {g_pixels.data(), kSide * 2, kSide};
  return true;
}
void nothing() {}
const ZXswrSurfaceAccess kAccess = {lock, nothing, nothing};

bool start() {
  ZXmemInit(8u << 20);
  ZXbitAddProvider(0, provide);
  ZXswrScreen.access = &kAccess;
  ZXswrScreen.width = ZXswrScreen.height = kSide;
  ZXswrSetupRasterTables();
  ZXswrBuildColourTables();
  ZXswrInitPools();
  ZXswrResetRenderState();
  return true;
}

ZXrenderVertex at(f32 x, f32 y, f32 rhw, f32 u, f32 v) { return {x, y, 0.5f, rhw, 0xFFFFFFFF, 0xFF000000, u, v}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  static const bool on = start();
  // Two bytes are taken as settings, so an input of exactly two bytes still runs, with an empty
  // entry.
  if (!on || size < 2 || size > (1u << 16)) return 0;
  ZXvarSet("render_tex_size", data[0] & 3);
  g_palette = data[1];
  g_entry.assign(data + 2, data + size);
  // The texture id is the same for each input, so a block or converted texture kept from the last
  // one would be drawn in place of the new entry.
  ZXmemFlush();
  ZXswrFreeTextures();

  ZXswrBeginFrame();
  ZXswrSetTexture(kTextureId, 0);
  ZXrenderVertex quad[] = {at(0, 0, 1, 0, 0), at(kSide, 0, 1, 1, 0), at(kSide, kSide, 1, 1, 1), at(0, kSide, 1, 0, 1)};
  ZXswrDraw2D(ZXprimTriangleFan, quad, 4);
  // Unequal rhw values (0.2, 1.0, 0.6) make this one perspective, where the quad has 1 at each
  // corner. Corners at x = -5 and 73 leave the 64 pixel surface, and u and v leave 0 to 1.
  ZXrenderVertex slanted[] = {at(-5, 3, 0.2f, -1, 0), at(kSide + 9, 10, 1.0f, 2, 0.5f), at(7, kSide, 0.6f, 0.3f, 3)};
  ZXswrDraw2D(ZXprimTriangleList, slanted, 3);
  ZXrenderVertex tiny[] = {at(3, 3, 0.5f, 0.5f, 0.5f), at(4, 3, 0.5f, 0.6f, 0.5f), at(3, 4, 0.5f, 0.5f, 0.6f)};
  ZXswrDraw2D(ZXprimTriangleList, tiny, 3);
  ZXswrEndFrame();
  return 0;
}
