// The sound worker thread: wakes every 50 ms and services the ambient sounds
// under the sound lock. No ambient sound is ever started, so each wake-up
// takes the lock and releases it.
#pragma once

#include "base/types.h"

constexpr u32 ZXsoundWorkerPeriodMs = 50;

// Starts the worker at time-critical priority; stopping it wakes and joins it.
void ZXsoundWorkerStart();
void ZXsoundWorkerStop();
// The thread's function.
void ZXsoundThread();
// How many times the worker has taken and released the lock.
u32 ZXsoundWorkerCycles();
