/*
 * Maps times into a sprite's duration and measures how far a time lies between two pictures.
 */
#include "graphics/sprites/sprite_timeline.h"

#include <cmath>

f32 ZXsprWrapTime(f32 t, f32 duration) {
  // With duration 2, time 5 becomes 1 and -0.5 becomes 1.5.
  if (duration > ZXsprWrapMinDuration) t -= std::floor(t / duration) * duration;
  return t >= 0.0f ? t : 0.0f;
}

f32 ZXsprPictureBlend(f32 t, f32 start, f32 nextStart) {
  const f32 span = nextStart - start;
  return span > 0.0f ? (t - start) / span : 0.0f;
}
