// Texture animations: which texture a material shows now.
//
// A material's texture id 0x8000ssff names global slot ss at frame offset
// ff. Slot s owns the texture ids 0x8000ss00 to 0x8000ssff; on its first use
// it finds the run of frames that exist and from then on steps through them,
// one per tenth of a second of game time. An id inside the local range
// R .. R + 0xFFF of the sprite being drawn names local animation
// k = (id - R) >> 8, which the caller steps by a time of its own per animation.
// An animation without frames binds no texture (id 0).
#pragma once

#include "base/types.h"
#include "graphics/entries/sprite_motion.h"
#include "graphics/sprites/texture_resolve.h"

// A global slot, as scripts read and write it (five 32-bit words).
struct ZXtexAnimSlot {
  f32 clock;       // tenths of a second, set every frame once the slot is set up
  f32 rate;        // 10.0 from the first use on (not read by the engine)
  u32 first;       // offset of the first frame that exists
  u32 frameCount;  // 0: not set up yet
  u32 flag;        // 1 from the first use on (not read by the engine)
};
static_assert(sizeof(ZXtexAnimSlot) == 20, "a slot is five words");

constexpr u32 ZXtexAnimSlotCount = 256;
constexpr u32 ZXtexAnimGlobalTag = 0x8000;  // upper half of a global slot's ids
constexpr u32 ZXtexAnimGlobalBase = 0x80000000u;
constexpr u32 ZXtexAnimLocalSpan = 0x1000;  // 16 local animations of 256 ids

extern ZXtexAnimSlot ZXtexAnimSlots[ZXtexAnimSlotCount];

// ZXtexAnimUpdate (graphics/sprites/sprite_draw.h), once per frame with the
// game time in whole tenths of a second, sets the clock of every slot that
// is set up.

// The local animations of the sprite being drawn: its range base R (0: none),
// the caller's time per animation (none: local ids are not resolved) and each
// animation's frame count and flags from the sprite's records.
struct ZXtexAnimSprite {
  u32 base;
  const f32* times;
  ZXtexAnimRange ranges[ZXtexAnimRecordCount];
};
// Remembers the sprite being drawn (null: none) for the resolution.
void ZXtexAnimSetSprite(const ZXtexAnimSprite* sprite);

// ZXtexResolve (graphics/sprites/texture_resolve.h) gives the texture to
// bind for a material's texture id: the current frame of a global or local
// animation, 0 for an animation without frames, else the id.
