#include "engine/sound/sound_worker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/sound/sound_lock.h"

namespace {
std::thread g_worker;
std::atomic<bool> g_quit{false};
std::atomic<u32> g_cycles{0};
// Only for waking the sleeping worker at once when it is stopped.
std::mutex g_sleepLock;
std::condition_variable g_wake;
}  // namespace

// At the priority it was started with: it only takes and releases the lock,
// which needs no real-time scheduling (that, started as root, would let a
// busy worker starve the whole machine).
void ZXsoundThread() {
  while (!g_quit) {
    {
      std::unique_lock<std::mutex> sleep(g_sleepLock);
      g_wake.wait_for(sleep, std::chrono::milliseconds(ZXsoundWorkerPeriodMs), [] { return g_quit.load(); });
    }
    if (g_quit) break;
    ZXsoundLock lock(ZXsoundLockPlaceWorker);
    // The ambient sounds would be serviced here.
    ++g_cycles;
  }
}

void ZXsoundWorkerStart() {
  if (g_worker.joinable()) return;
  g_quit = false;
  g_worker = std::thread(ZXsoundThread);
}

void ZXsoundWorkerStop() {
  if (!g_worker.joinable()) return;
  {
    std::lock_guard<std::mutex> sleep(g_sleepLock);
    g_quit = true;
  }
  g_wake.notify_all();
  g_worker.join();
}

u32 ZXsoundWorkerCycles() { return g_cycles; }
