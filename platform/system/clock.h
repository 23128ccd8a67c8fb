// The millisecond clock and the fine performance counter.
//
// Both are process-relative and start at a fixed offset, so that 0 and 1,
// which the engine uses as markers, are never a reading. A test clock can
// replace the real one; it starts at the same offset and moves only when told.
#pragma once

#include "base/types.h"

constexpr u32 PLclockStartMs = 10000;

u32 PLclockMs();      // wraps as u32
f64 PLclockMsFine();  // the same reading with sub-millisecond precision

// Performance counter: ticks and ticks per second.
u64 PLperfCounter();
u64 PLperfFrequency();

// Test clock: while installed, every reading comes from it.
void PLtestClockInstall();
void PLtestClockAdvance(f64 ms);
void PLtestClockRemove();
