/*
 * Guards the sound state with one recursive mutex, so a thread that holds the lock can take it
 * again in a nested call, and each guard releases only what it got.
 */
#include "engine/sound/sound_lock.h"

#include <atomic>
#include <chrono>
#include <mutex>

#include "engine/debug/hooks.h"

namespace {
std::recursive_timed_mutex g_soundMutex;
std::atomic<u32> g_timeoutMs{ZXsoundLockTimeoutMs};
}  // namespace

ZXsoundLock::ZXsoundLock(i32 place) {
  held_ = g_soundMutex.try_lock_for(std::chrono::milliseconds(g_timeoutMs.load()));
  if (!held_) ZXtrace("xsound: timeout (#%i)\n", place);
}

ZXsoundLock::~ZXsoundLock() {
  // Unlocking a mutex that this thread does not own is undefined behaviour.
  if (held_) g_soundMutex.unlock();
}

void ZXsoundSetLockTimeout(u32 ms) { g_timeoutMs = ms ? ms : ZXsoundLockTimeoutMs; }
