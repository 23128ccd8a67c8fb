#include "engine/physics/animation_advance.h"

#include "engine/core/float_to_int.h"
#include "engine/sound/sound.h"
#include "graphics/sprites/spr3_queries.h"

namespace {

// A frame that runs out of its span more often than this in one step (an
// animation much shorter than the step) is left where it is.
constexpr int kOutsidePassLimit = 10;

constexpr i32 kEventPan = 0;
constexpr u32 kEventFrequency = 0;
constexpr u8 kEventFlag = 1;

// The events whose time lies in [from, to): each sound that is not already
// playing starts.
void playEvents(u32 model, f32 from, f32 to) {
  animationEvent events[ZXanimationEventsPerStep];
  i32 count = ZXspr3GetAnimEvents(model, from, to, events, ZXanimationEventsPerStep);
  for (i32 i = 0; i < count && i < ZXanimationEventsPerStep; ++i) {
    const animationEvent& e = events[i];
    if ((e.flags & animationEventNoSound) == 0 && !ZXsoundIsPlaying(e.soundId))
      ZXsoundPlay(e.soundId, ZXtruncToI32(e.volume), kEventPan, kEventFrequency, kEventFlag);
  }
}

}  // namespace

void ZXadvanceAnimation(base* obj, f32 elapsed) {
  const f32 first = obj->firstFrame;
  const f32 last = obj->lastFrame;
  f32 t = obj->frame;
  if (t < first) {
    t = first;
  } else if (t > last) {
    t = last;
  }

  f32 next = t + elapsed;
  obj->flags &= ~animationFinished;
  if (!(first < last)) {
    next = first;
    obj->flags |= animationFinished;
  } else {
    for (int outside = 0;;) {
      if (next >= first && next <= last) break;
      if (++outside == kOutsidePassLimit) break;
      if (next < first) {
        t = first;
        next = first;
      } else if (next > last) {
        obj->flags |= animationFinished;
        next = (obj->flags & holdAtEnd) ? last : next - last + first;
      }
    }
  }

  // After a wrap, a reset or a standstill the events from the first frame on.
  playEvents(obj->model, next > t ? t : first, next);
  obj->frame = next;
}
