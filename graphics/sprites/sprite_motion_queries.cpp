// Sequences, shots, animation events and the move vector of a sprite.

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/debug/hooks.h"
#include "engine/script/engine_vars.h"
#include "engine/resources/entry_types.h"
#include "graphics/entries/sprite_v1.h"
#include "graphics/entries/sprite_v2.h"
#include "graphics/sprites/object_pose.h"
#include "graphics/sprites/spr3_entry.h"
#include "graphics/sprites/spr3_queries.h"
#include "graphics/sprites/sprite_timeline.h"

namespace {

// The blitter's engine variable, registered by the geometry queries as well
// as by CD audio: both have always set it to 1.
const bool g_alphaBlitRegistered = [] {
  ZXvarSetByIndex(ZXvarRegister("alpha_blit"), 1);
  return true;
}();

// The motion lists of either kind of sprite; none for other types.
ZXsprMotion motionOf(const ZXspr3Entry& e) {
  if (e.kind() == ZXbitTypeSprite) return ZXspriteV1(e.view()).motion();
  if (e.kind() == ZXbitTypeLayeredSprite) return ZXspriteV2(e.view()).motion();
  return {e.view()};
}

// The move marker's position at a time: (0, 0, 0) and false when there is none.
bool movePosition(const ZXspr3Entry& e, f32 t, f32* out) {
  out[0] = out[1] = out[2] = 0.0f;
  if (e.kind() == ZXbitTypeLayeredSprite) {
    CMatrix m;
    m.setIdentity();
    if (!ZXobjComputePoseAt(ZXspriteV2(e.view()), t, 0, 0, &m)) return false;
    out[0] = m.m[3], out[1] = m.m[7], out[2] = m.m[11];
    return true;
  }
  const ZXspriteV1 s(e.view());
  if (s.pictureCount() == 0) return false;
  const ZXsprPicture picture = s.picture(ZXspr1PictureAt(s, t));
  ZXsprPart part = picture.firstPart();
  for (u32 i = 0; i < picture.partCount(); ++i, part = part.next()) {
    if (!part.isMarker() || part.uvSetOrKind() != 0 || part.frameOrId() != 0) continue;
    // Each op word sets the component of its axis to its value.
    for (u32 k = 0; k < part.opCount(); ++k) {
      const u32 op = part.opWord(k), axis = (op >> 1) & 3;
      if (axis < 3) out[axis] = std::bit_cast<f32>(op);
    }
    return true;
  }
  return false;
}

f32 durationOf(const ZXspr3Entry& e) {
  return e.kind() == ZXbitTypeSprite ? ZXspriteV1(e.view()).duration() : ZXspriteV2(e.view()).duration();
}

}  // namespace

bool ZXspr3GetSequence(u32 entryId, u32 sequenceId, f32* firstFrame, f32* lastFrame, u32* flags) {
  const ZXspr3Entry e(entryId);
  const ZXsprMotion motion = motionOf(e);
  for (u32 i = 0; i < motion.sequenceCount; ++i) {
    const ZXsprSequence q = motion.sequence(i);
    if (q.id != sequenceId) continue;
    *firstFrame = q.firstFrame;
    *lastFrame = q.lastFrame;
    *flags = q.flags;
    return true;
  }
  return false;
}

i32 ZXspr3CountShots(u32 entryId, f32 t0, f32 t1) {
  if (!(t0 < t1)) return 0;
  const ZXspr3Entry e(entryId);
  const ZXsprMotion motion = motionOf(e);
  i32 count = 0;
  for (u32 i = 0; i < motion.shotCount; ++i) {
    const f32 t = motion.shot(i);
    if (t >= t0 && t < t1) ++count;
  }
  return count;
}

i32 ZXspr3GetAnimEvents(u32 entryId, f32 t0, f32 t1, animationEvent* events, i32 maximum) {
  if (!(t0 < t1)) return 0;
  const ZXspr3Entry e(entryId);
  const ZXsprMotion motion = motionOf(e);
  i32 copied = 0;
  for (u32 i = 0; i < motion.eventCount && copied < maximum; ++i) {
    const animationEvent event = motion.event(i);
    if (event.time < t0) continue;
    if (!(event.time < t1)) break;
    events[copied++] = event;
  }
  return copied;
}

bool ZXspr3GetMoveVector(u32 entryId, f32 t0, f32 t1, f32 ta, f32 tb, f32* vector) {
  vector[0] = vector[1] = vector[2] = 0.0f;
  const ZXspr3Entry e(entryId);
  if (e.kind() != ZXbitTypeSprite && e.kind() != ZXbitTypeLayeredSprite) return false;
  const f32 duration = durationOf(e);
  t0 = ZXsprWrapTime(t0, duration);
  t1 = ZXsprWrapTime(t1, duration);
  if (!(t0 >= ta && t0 <= tb && t1 >= ta && t1 <= tb)) {
    ZXtrace("getmovevector: bit %08x, range %1.3f to %1.3f, ta %1.3f, tb %1.3f\n", entryId, ta, tb, t0, t1);
    return false;
  }
  // Every position is taken, found or not, so that the vector is whole.
  f32 a[3], b[3];
  const bool foundEnds[2] = {movePosition(e, t1, b), movePosition(e, t0, a)};
  bool found = foundEnds[0] && foundEnds[1];
  for (int i = 0; i < 3; ++i) vector[i] = b[i] - a[i];
  if (t1 < t0) {
    // Past the end of the range and round again from its start.
    f32 start[3], end[3];
    const bool foundRange[2] = {movePosition(e, ta, start), movePosition(e, tb, end)};
    found = found && foundRange[0] && foundRange[1];
    for (int i = 0; i < 3; ++i) vector[i] = (b[i] - start[i]) + (end[i] - a[i]);
  }
  return found;
}
