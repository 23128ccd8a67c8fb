// The sound lock: one recursive mutex that every sound operation of the main
// thread and the sound worker take before they touch sources, the sample
// cache or the voices. A wait never blocks the game for good: after the time
// limit (10 s) the place is traced and the operation goes on without the lock.
#pragma once

#include "base/types.h"

// The places that wait, as the time-out trace names them.
constexpr i32 ZXsoundLockPlaceGetSource = 106;
constexpr i32 ZXsoundLockPlacePlay = 269;
constexpr i32 ZXsoundLockPlaceIsPlaying = 392;
constexpr i32 ZXsoundLockPlaceWorker = 994;
constexpr i32 ZXsoundLockPlaceUpdate = 1414;

constexpr u32 ZXsoundLockTimeoutMs = 10000;

// Holds the sound lock for its scope. A wait that timed out holds nothing and
// releases nothing.
class ZXsoundLock {
 public:
  explicit ZXsoundLock(i32 place);
  ~ZXsoundLock();
  ZXsoundLock(const ZXsoundLock&) = delete;
  ZXsoundLock& operator=(const ZXsoundLock&) = delete;

  bool held() const { return held_; }

 private:
  bool held_;
};

// Tests shorten the time limit; 0 restores ZXsoundLockTimeoutMs.
void ZXsoundSetLockTimeout(u32 ms);
