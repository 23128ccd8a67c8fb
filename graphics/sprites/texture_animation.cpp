#include "graphics/sprites/texture_animation.h"

#include <cmath>

#include "engine/resources/archives.h"
#include "graphics/sprites/sprite_draw.h"

ZXtexAnimSlot ZXtexAnimSlots[ZXtexAnimSlotCount];

namespace {

constexpr u32 kFramesPerSlot = 256;
constexpr f32 kDefaultRate = 10.0f;

const ZXtexAnimSprite* g_sprite = nullptr;

// n modulo count into 0 .. count - 1 for any whole n, also negative ones
// (the frame steps backwards); a value that is not finite counts as 0.
u32 frameOf(f64 n, u32 count) {
  if (!std::isfinite(n)) n = 0.0;
  f64 r = std::fmod(n, static_cast<f64>(count));
  if (r < 0.0) r += count;
  return static_cast<u32>(r);
}

// Finds the run of frames of a slot that exist: from the first existing one
// on, as long as they follow each other.
void setUp(ZXtexAnimSlot& slot, u32 base) {
  u32 i = 0;
  while (i < kFramesPerSlot && !ZXbitExists(base + i, 0)) ++i;
  slot.first = i;
  while (i < kFramesPerSlot && ZXbitExists(base + i, 0)) ++i;
  slot.frameCount = i - slot.first;
  if (slot.rate == 0.0f) slot.rate = kDefaultRate, slot.flag = 1;
}

u32 resolveGlobal(u32 id) {
  const u32 s = (id >> 8) & 0xFF, offset = id & 0xFF;
  const u32 base = ZXtexAnimGlobalBase + s * kFramesPerSlot;
  ZXtexAnimSlot& slot = ZXtexAnimSlots[s];
  if (slot.frameCount == 0) setUp(slot, base);
  if (slot.frameCount == 0) return 0;
  const f64 n = std::trunc(static_cast<f64>(offset) + slot.clock - static_cast<f64>(slot.first));
  return base + slot.first + frameOf(n, slot.frameCount);
}

u32 resolveLocal(u32 id) {
  const u32 rel = id - g_sprite->base;
  const u32 k = rel >> 8, offset = rel & 0xFF;
  const ZXtexAnimRange& range = g_sprite->ranges[k];
  if (range.frameCount == 0) return 0;
  f64 n = std::trunc(static_cast<f64>(g_sprite->times[k]));
  if (!(range.flags & ZXtexAnimForward)) n = -n;
  return g_sprite->base + k * kFramesPerSlot + frameOf(n + offset, range.frameCount);
}

}  // namespace

void ZXtexAnimUpdate(u32 tenths) {
  for (ZXtexAnimSlot& slot : ZXtexAnimSlots)
    if (slot.frameCount != 0) slot.clock = static_cast<f32>(tenths);
}

void ZXtexAnimSetSprite(const ZXtexAnimSprite* sprite) { g_sprite = sprite; }

u32 ZXtexResolve(u32 textureId) {
  if (textureId >> 16 == ZXtexAnimGlobalTag) return resolveGlobal(textureId);
  if (g_sprite && g_sprite->times && g_sprite->base != 0 && textureId >= g_sprite->base &&
      textureId - g_sprite->base < ZXtexAnimLocalSpan)
    return resolveLocal(textureId);
  return textureId;
}
