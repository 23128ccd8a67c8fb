// Key tracks: the values of a type-12 layer's channels at a time.
//
// A track is a list of keys in time order, each with a time (whose two low
// bits give its interpolation mode), the same number of values and, for
// cubic keys, four tangent weights. The evaluation reads a track through
// four members, so that the entry's keys and plain arrays are read alike:
//   u32 keyCount() const;
//   f32 keyTime(u32 k) const;            // as stored, mode bits included
//   f32 keyValue(u32 k, u32 i) const;
//   f32 keyTangent(u32 k, u32 j) const;  // 0 when the key has none
// Keys 0 and count - 1 are guards: the search never lands on key 0 and the
// cubic mode reads the keys before and after. Neighbours beyond either end
// are read as the end key, so nothing outside the track is ever read. A
// track needs at least one key to be evaluated; one without keys poses nothing.
#pragma once

#include <algorithm>
#include <bit>

#include "base/types.h"
#include "graphics/entries/sprite_v2.h"  // the mode bits ZXkeyHold and ZXkeyLinear (neither: cubic)

// The last index in 0 .. count - 1 whose time is not after t, by the binary
// search the timelines use; 0 when t lies before the first. A time that
// compares with nothing (not a number) counts as before every entry, so the
// search always ends.
template <class TimeOf>
u32 ZXsearchTimeline(u32 count, f32 t, TimeOf timeOf) {
  i32 lo = 0, hi = static_cast<i32>(count) - 1;
  while (lo <= hi) {
    const i32 mid = (lo + hi) / 2;
    const f32 time = timeOf(static_cast<u32>(mid));
    const bool notAfter = time <= t;
    if (!notAfter || time >= t) hi = mid - 1;
    if (notAfter) lo = mid + 1;
  }
  return static_cast<u32>(std::max((lo + hi) / 2, 0));
}

// The key of a track at a time: key 0 for fewer than two keys, else the
// last of keys 0 .. count - 2 not after t, at least key 1.
template <class Track>
u32 ZXtrackFindKey(const Track& track, f32 t) {
  const u32 n = track.keyCount();
  if (n < 2) return 0;
  return std::max(ZXsearchTimeline(n - 1, t, [&](u32 k) { return track.keyTime(k); }), 1u);
}

// Where a time falls on a track: key k, the fraction u towards key k + 1
// and key k's mode bits.
struct ZXkeySpan {
  u32 key;
  f32 u;
  u32 mode;
};

template <class Track>
ZXkeySpan ZXtrackLocate(const Track& track, f32 t) {
  const u32 k = ZXtrackFindKey(track, t);
  const u32 last = track.keyCount() - 1;
  const f32 tk = track.keyTime(k);
  const f32 tNext = track.keyTime(std::min(k + 1, last));
  f32 u = 1.0f;  // keys at one time, or the last key: the next key's values
  if (tNext > tk) u = std::clamp((std::max(t, tk) - tk) / (tNext - tk), 0.0f, 1.0f);
  if (!(u == u)) u = 0.0f;
  return {k, u, std::bit_cast<u32>(tk) & (ZXkeyHold | ZXkeyLinear)};
}

// Value i of the track at the located span: hold, linear or cubic (Hermite
// with tangents m0 = w0 (Pk - Pk-1) + w1 (Pk+1 - Pk) and
// m1 = w2 (Pk+2 - Pk+1) + w3 (Pk+1 - Pk)).
template <class Track>
f32 ZXtrackValue(const Track& track, const ZXkeySpan& span, u32 i) {
  const u32 k = span.key, last = track.keyCount() - 1;
  const f32 pk = track.keyValue(k, i);
  if (span.mode & ZXkeyHold) return pk;
  const f32 pNext = track.keyValue(std::min(k + 1, last), i);
  const f32 u = span.u;
  if (span.mode & ZXkeyLinear) return (1.0f - u) * pk + u * pNext;
  const f32 pBefore = track.keyValue(k == 0 ? 0 : k - 1, i);
  const f32 pAfter = track.keyValue(std::min(k + 2, last), i);
  const f32 m0 = track.keyTangent(k, 0) * (pk - pBefore) + track.keyTangent(k, 1) * (pNext - pk);
  const f32 m1 = track.keyTangent(k, 2) * (pAfter - pNext) + track.keyTangent(k, 3) * (pNext - pk);
  const f32 u2 = u * u, u3 = u2 * u;
  return (1.0f - 3.0f * u2 + 2.0f * u3) * pk + (3.0f * u2 - 2.0f * u3) * pNext + (u3 - 2.0f * u2 + u) * m0 +
         (u3 - u2) * m1;
}
