#include "platform/system/clock.h"

#include <atomic>
#include <chrono>

namespace {
using Clock = std::chrono::steady_clock;
// Taken at the first reading, so that readings from static initialisers of
// other files (the statistics log's start) are right too.
Clock::time_point start() {
  static const Clock::time_point t = Clock::now();
  return t;
}
std::atomic<bool> g_testClock{false};
std::atomic<f64> g_testMs{0.0};

f64 realMs() {
  Clock::time_point first = start();
  return std::chrono::duration<f64, std::milli>(Clock::now() - first).count() + PLclockStartMs;
}
}  // namespace

f64 PLclockMsFine() { return g_testClock ? g_testMs.load() : realMs(); }

u32 PLclockMs() {
  f64 ms = PLclockMsFine();
  return static_cast<u32>(static_cast<u64>(ms));
}

u64 PLperfCounter() { return static_cast<u64>(PLclockMsFine() * 1000.0); }
u64 PLperfFrequency() { return 1000000; }

void PLtestClockInstall() {
  g_testMs = PLclockStartMs;
  g_testClock = true;
}
void PLtestClockAdvance(f64 ms) { g_testMs = g_testMs.load() + ms; }
void PLtestClockRemove() { g_testClock = false; }
