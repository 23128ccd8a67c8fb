// The sound lock and the worker thread that takes it every 50 ms.

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/debug/hooks.h"
#include "engine/sound/sound.h"
#include "engine/sound/sound_lock.h"
#include "engine/sound/sound_worker.h"
#include "tests/support/sound_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

// Trace lines, from whichever thread writes them.
class SoundLock : public KFsoundTest {
 protected:
  static std::mutex& linesLock() {
    static std::mutex m;
    return m;
  }
  static std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
  }
  void SetUp() override {
    KFsoundTest::SetUp();
    lines().clear();
    ZXdebugSetTraceSink([](const char* line) {
      std::lock_guard<std::mutex> hold(linesLock());
      lines().emplace_back(line);
    });
    ZXdebugCtrl(ZXdebugTraceToOutput, 0);
  }
  void TearDown() override {
    ZXsoundSetLockTimeout(0);
    ZXdebugSetTraceSink(nullptr);
    KFsoundTest::TearDown();
  }
  static size_t count(const std::string& line) {
    std::lock_guard<std::mutex> hold(linesLock());
    size_t n = 0;
    for (const std::string& l : lines()) n += l == line;
    return n;
  }
  // Waits until the trace holds the line.
  static bool traced(const std::string& line, std::chrono::milliseconds within) {
    const auto end = std::chrono::steady_clock::now() + within;
    while (count(line) == 0) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }
  // Waits until the worker has come round `cycles` more times.
  static bool workerCycles(u32 cycles, std::chrono::milliseconds within) {
    const u32 start = ZXsoundWorkerCycles();
    const auto end = std::chrono::steady_clock::now() + within;
    while (ZXsoundWorkerCycles() - start < cycles) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }
};

}  // namespace

TEST_F(SoundLock, WorkerTakesTheLockEveryFiftyMilliseconds) {
  ASSERT_TRUE(workerCycles(1, 1s));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(workerCycles(4, 2s));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 3 * 45ms);  // not faster than its period

  EXPECT_EQ(count("xsound: timeout (#994)\n"), 0u);

  {
    // While the test holds the lock the worker waits for it: it comes to the
    // end of its (shortened) limit at its own place.
    ZXsoundSetLockTimeout(100);
    ZXsoundLock hold(1);
    ASSERT_TRUE(hold.held());
    ASSERT_TRUE(traced("xsound: timeout (#994)\n", 5s)) << "the worker never waited for the lock";
  }
  ZXsoundSetLockTimeout(0);
  EXPECT_TRUE(workerCycles(2, 2s)) << "the worker goes on once the lock is free";
}

TEST_F(SoundLock, SameThreadTakesTheLockAgain) {
  ZXsoundLock outer(1);
  ZXsoundLock inner(2);
  EXPECT_TRUE(outer.held());
  EXPECT_TRUE(inner.held());
  EXPECT_FALSE(ZXsoundIsPlaying(5));  // a sound operation inside takes it a third time
  EXPECT_EQ(count("xsound: timeout (#392)\n"), 0u);
}

TEST_F(SoundLock, TimedOutWaitIsTracedAndReleasesNothing) {
  ZXsoundSetLockTimeout(100);
  std::atomic<bool> taken{false}, release{false};
  std::thread holder([&] {
    ZXsoundLock hold(1);
    taken = true;
    while (!release) std::this_thread::sleep_for(5ms);
  });
  while (!taken) std::this_thread::sleep_for(1ms);

  // A sound operation waits for the time limit, traces its place and goes on.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ZXsoundIsPlaying(5));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 90ms);
  EXPECT_EQ(count("xsound: timeout (#392)\n"), 1u);

  // The operation released nothing on its way out: the holder still holds.
  bool third = true;
  std::thread([&] { third = ZXsoundLock(3).held(); }).join();
  EXPECT_FALSE(third);

  // The worker times out too, with its own place.
  EXPECT_TRUE(traced("xsound: timeout (#994)\n", 5s)) << "the worker never timed out";
  release = true;
  holder.join();
  EXPECT_TRUE(ZXsoundLock(4).held());
}

namespace {

// Every thread of the process by its scheduling policy (field 41 of its stat).
std::vector<int> threadPolicies() {
  std::vector<int> policies;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    const std::string stat = kftest::readFile((task.path() / "stat").string());
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 41 && rest >> field; ++i) {
      if (i == 41) policies.push_back(std::stoi(field));
    }
  }
  return policies;
}

}  // namespace

TEST_F(SoundLock, TheWorkerRunsAtAnOrdinaryPriority) {
  ASSERT_TRUE(workerCycles(1, 2s));
  for (int policy : threadPolicies())
    EXPECT_TRUE(policy != SCHED_FIFO && policy != SCHED_RR) << "a real-time thread, policy " << policy;
}
