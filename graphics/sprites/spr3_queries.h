// Questions to sprite and object entries that need no drawing.
#pragma once

#include "engine/core/types.h"

// An event of a sprite's animation timeline, as the entry stores it.
struct animationEvent {
  f32 time;     // seconds on the timeline
  u32 soundId;  // resource id of the sound
  f32 volume;   // in 1/100 dB
  u32 flags;    // animationEventNoSound
};
static_assert(sizeof(animationEvent) == 16, "an animation event is 16 bytes");
constexpr u32 animationEventNoSound = 0x1;

// The first sequence record with the id in the entry's motion data: its
// first frame, last frame and flags (bit 0: the sequence loops). False when
// the entry has no such sequence.
bool ZXspr3GetSequence(u32 entryId, u32 sequenceId, f32* firstFrame, f32* lastFrame, u32* flags);
// The entry's animation events whose time t satisfies t0 <= t < t1, in
// timeline order, at most maximum of them; none when t0 >= t1. Returns the
// number copied.
i32 ZXspr3GetAnimEvents(u32 entryId, f32 t0, f32 t1, animationEvent* events, i32 maximum);

// The box of the vertex block of the object's frame in detail level 0.
void ZXobj3GetPartBox(u32 objectId, u32 frame, f32* min, f32* max);
