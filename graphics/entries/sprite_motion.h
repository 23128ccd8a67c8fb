// What both kinds of sprite carry besides their drawing: animation sequences,
// shot times, animation events and the local texture-animation records.
#pragma once

#include "base/types.h"
#include "graphics/entries/entry_view.h"

constexpr u32 ZXsprSequenceSize = 64;
constexpr u32 ZXsprEventSize = 16;
constexpr u32 ZXsprShotSize = 4;
constexpr u32 ZXsequenceLoops = 0x1;  // bit 0 of a sequence's flags
constexpr u32 ZXeventSilent = 0x1;    // bit 0 of an event's flags: no sound
constexpr u32 ZXtexAnimRecordCount = 16;
constexpr u32 ZXtexAnimRecordSize = 24;
constexpr u32 ZXtexAnimForward = 0x1;  // bit 0 of a record's flags

struct ZXsprSequence {
  u32 id;
  f32 firstFrame;
  f32 lastFrame;
  u32 flags;
};

// An animation event of a sprite's timeline.
struct animationEvent {
  f32 time;
  u32 soundId;
  f32 volume;  // 1/100 dB
  u32 flags;
};

// Counts and offsets of the three lists.
struct ZXsprMotion {
  ZXentryView r;
  u32 sequenceCount = 0, sequenceAt = 0;
  u32 shotCount = 0, shotAt = 0;
  u32 eventCount = 0, eventAt = 0;

  ZXsprSequence sequence(u32 i) const {
    const u64 at = sequenceAt + u64{ZXsprSequenceSize} * i;
    return {r.u32At(at), r.f32At(at + 4), r.f32At(at + 8), r.u32At(at + 12)};
  }
  f32 shot(u32 i) const { return r.f32At(shotAt + u64{ZXsprShotSize} * i); }
  animationEvent event(u32 i) const {
    const u64 at = eventAt + u64{ZXsprEventSize} * i;
    return {r.f32At(at), r.u32At(at + 4), r.f32At(at + 8), r.u32At(at + 12)};
  }
  // True when the three lists lie inside the entry.
  bool fits() const {
    return r.fits(sequenceAt, u64{sequenceCount} * ZXsprSequenceSize) && r.fits(shotAt, u64{shotCount} * ZXsprShotSize) &&
           r.fits(eventAt, u64{eventCount} * ZXsprEventSize);
  }
};

// A local texture-animation record: its frame count and flags.
struct ZXtexAnimRange {
  u32 frameCount;
  u32 flags;
};
inline ZXtexAnimRange ZXtexAnimRecord(const ZXentryView& r, u32 firstRecordAt, u32 k) {
  const u64 at = firstRecordAt + u64{ZXtexAnimRecordSize} * k;
  return {r.u32At(at + 12), r.u32At(at + 20)};
}
