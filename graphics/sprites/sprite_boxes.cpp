// The boxes of sprites and of object frames.

#include <cmath>

#include "engine/resources/entry_types.h"
#include "graphics/entries/object3d.h"
#include "graphics/entries/sprite_v1.h"
#include "graphics/entries/sprite_v2.h"
#include "graphics/sprites/spr3_entry.h"
#include "graphics/sprites/spr3_queries.h"

namespace {

// False is returned in the first pass, before anything is written, so the outputs are untouched
// for other kinds. ZXspr3GetBoundingBox relies on that when it goes on to objects.
bool spriteBox(const ZXspr3Entry& e, f32* min, f32* max) {
  for (int a = 0; a < 3; ++a) {
    if (e.kind() == ZXbitTypeSprite) {
      min[a] = ZXspriteV1(e.view()).boxMin(a), max[a] = ZXspriteV1(e.view()).boxMax(a);
    } else if (e.kind() == ZXbitTypeLayeredSprite) {
      min[a] = ZXspriteV2(e.view()).boxMin(a), max[a] = ZXspriteV2(e.view()).boxMax(a);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

// The time is unused: the stored box serves the whole sprite.
void ZXspr3GetSize(u32 entryId, f32, f32* min, f32* max) {
  const ZXspr3Entry e(entryId);
  spriteBox(e, min, max);
}

void ZXobj3GetPartBox(u32 objectId, u32 frame, f32* min, f32* max) {
  const ZXspr3Entry e(objectId);
  if (e.kind() != ZXbitTypeObject) return;
  const ZXobject3D o(e.view());
  // Also covers an object without frames, where even frame 0 is refused and the outputs stay as
  // they were.
  if (frame >= o.framesPerLevel()) return;
  const ZXvertexBlock vb = o.level(0).frame(frame).vertices();
  for (int a = 0; a < 3; ++a) min[a] = vb.boxMin(a), max[a] = vb.boxMax(a);
}

void ZXspr3GetBoundingBox(u32 entryId, f32* min, f32* max) {
  const ZXspr3Entry e(entryId);
  if (spriteBox(e, min, max) || e.kind() != ZXbitTypeObject) return;
  const ZXobject3D o(e.view());
  if (o.framesPerLevel() == 0) return;
  // The range that the vertex codes of level 0, frame 0 can reach.
  const ZXvertexBlock vb = o.level(0).frame(0).vertices();
  const u32 encoding = vb.encoding();
  // A non-float encoding serves as a bit count, and its largest code is 2^encoding - 1: encoding 8
  // gives 255 steps, so max is offset + 255 x scale. Float vertices give 0 steps, hence min equals
  // max.
  const f32 steps = encoding == ZXvertexFloat32 ? 0.0f : std::ldexp(1.0f, static_cast<int>(encoding)) - 1.0f;
  for (int a = 0; a < 3; ++a) {
    min[a] = vb.offset(a);
    max[a] = vb.offset(a) + steps * vb.scale(a);
  }
}
