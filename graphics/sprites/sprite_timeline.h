// A sprite's time line: the time wrapped into its duration and the picture
// shown at a time.
#pragma once

#include "base/types.h"
#include "graphics/sprites/pose_keys.h"

// Durations up to this do not wrap the time (a duration of 0 among them).
constexpr f32 ZXsprWrapMinDuration = 0.001f;

// t - floor(t / duration) x duration when the duration exceeds 0.001, else t
// as it is; a negative result, or one that is not a number, becomes 0.
f32 ZXsprWrapTime(f32 t, f32 duration);

// The picture of a time line of `count` pictures whose start times timeOf
// gives, ascending: the last of pictures 0 .. count - 2 that does not start
// after t. The last picture only closes the time line; one or no picture
// gives 0.
template <class TimeOf>
u32 ZXsprFindPicture(u32 count, f32 t, TimeOf timeOf) {
  if (count <= 1) return 0;
  return ZXsearchTimeline(count - 1, t, timeOf);
}

// How far t lies from the start of picture `index` towards the next one's.
f32 ZXsprPictureBlend(f32 t, f32 start, f32 nextStart);
