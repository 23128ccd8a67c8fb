// The shell: the cache size, activation and the game time base, the first
// physics step, and the real start-up, frame loop and exit sequence in a
// process of its own (ending normally, by SIGINT, by a fatal script error and
// by a failed mode set).

#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <string>
#include <vector>

#include "engine/stats/clock.h"
#include "platform/system/clock.h"
#include "platform/video/window_sdl.h"
#include "program/shell.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_driver.h"
#include "tests/support/test_world.h"

namespace {

// Tests the shell on two levels. In this process, a test clock, test driver and test world stand
// behind the real start-up, and frames and messages are run one by one so that exact times can be
// checked. The other tests start the shell_run program with a mode word and judge it by its exit
// code and the text it prints. ZXshell is global, so the in-process test resets it before and
// after.
constexpr u64 MiB = 1024 * 1024;

const std::string kShellRun = std::string(KF_TEST_PROGRAM_DIR) + "/shell_run";

size_t countOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  // The search resumes one character further on, so overlapping matches count too: "aa" is found
  // twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

void pushWindowEvent(SDL_WindowEventID event) {
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = static_cast<Uint8>(event);
  // The event carries the main window's id, so that window must exist; nothing happens until
  // ZXpumpMessages takes it from the queue.
  ev.window.windowID = SDL_GetWindowID(PLwindowSdl(ZXmainWindow));
  SDL_PushEvent(&ev);
}

}  // namespace

TEST(CacheSize, FollowsPhysicalMemory) {
  // The result never falls below 8 MiB in these cases: a quarter of 31 MiB would be 7.75. From 32
  // MiB a quarter is used, but at 384 MiB the size drops to a fixed 24 MiB. The low memory flag
  // gives 8 MiB even with 256 MiB.
  struct Case {
    u64 physical;
    bool lowMemory;
    u32 cache;
  } cases[] = {
      {31 * MiB, false, 8 * MiB},
      {32 * MiB, false, 8 * MiB},  // a quarter of 32 MiB
      {256 * MiB, true, 8 * MiB},  // SIM_LOW_MEMORY set
      {383 * MiB, false, static_cast<u32>(383 * MiB / 4)},  // 95.75 MiB
      {384 * MiB, false, 24 * MiB},
      {16384 * MiB, false, 24 * MiB},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZXcacheSize(c.physical, c.lowMemory), c.cache) << c.physical / MiB << " MiB";
  // The same case as a literal: 401604608 / 4 = 100401152, so the check does not lean on the
  // table's own formula.
  EXPECT_EQ(ZXcacheSize(383 * MiB, false), 0x5FC0000u);
}

// The real start-up in this process, frames run by hand under the test clock.
TEST(ShellClock, InactiveSpanDoesNotAdvanceGameTime) {
  ZXshell = ZXshellState{};  // as a new process has it, whatever start-ups ran before in this one
  // Installed before the start-up, so that times taken during it come from the test clock as well.
  PLtestClockInstall();
  testDriverRegister(true);
  // This has to follow the reset above, which would clear it, and precede the start-up.
  ZXshell.worldClass = &test_world_class();
  ASSERT_TRUE(ZXstartup(nullptr));
  ZXinitDisplay();
  ZXstartObjects();
  auto* world = static_cast<test_world*>(ZS_obj_by_index(1));
  // Game time counts from this base, so it starts at zero here.
  ZXgameTimeBase = ZXtimeMs();

  PLtestClockAdvance(16);
  ZXrunFrame();
  // The first step is a fixed 0.001 s although 16 ms have passed, and the world gets a step of 0.
  // From the second frame on the real 20 ms arrive.
  EXPECT_EQ(ZXshell.physicsElapsed, 0.001f) << "the first physics step";
  EXPECT_EQ(world->lastDt, 0.0f);
  PLtestClockAdvance(20);
  ZXrunFrame();
  EXPECT_FLOAT_EQ(ZXshell.physicsElapsed, 0.02f);
  EXPECT_FLOAT_EQ(world->lastDt, 0.02f);

  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  ASSERT_TRUE(ZXpumpMessages(false));
  EXPECT_EQ(ZXshell.active, 0);
  EXPECT_EQ(testDriverCalls().evictions, 1);
  u32 base = ZXgameTimeBase;
  PLtestClockAdvance(10000);
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_TRUE(ZXpumpMessages(true));  // the one message that wakes the inactive loop
  EXPECT_EQ(ZXshell.active, 1);
  // The base moves by the whole inactive span, so the clock minus the base is the same as before
  // the pause.
  EXPECT_EQ(ZXgameTimeBase, base + 10000);
  EXPECT_EQ(testDriverCalls().reactivations, 1);

  PLtestClockAdvance(20);
  ZXrunFrame();
  // 20 ms and not 10.02 s: the pause is absent from the physics step too.
  EXPECT_FLOAT_EQ(ZXshell.physicsElapsed, 0.02f);
  EXPECT_FLOAT_EQ(world->lastDt, 0.02f);
  // 0 + 0.02 + 0.02 from the three frames.
  EXPECT_FLOAT_EQ(world->timeInState, 0.04f);

  ZXexitSequence();
  EXPECT_EQ(ZS_obj_count(), 0);
  EXPECT_EQ(testDriverCalls().closes, 1);
  PLtestClockRemove();
  ZXshell = ZXshellState{};
}

TEST(ShellProcess, WorldDeletingItselfEndsThroughTheExitSequence) {
  ChildProcess child(kShellRun, {"frames", "5"});
  EXPECT_EQ(child.finish(), 0) << child.err();
  EXPECT_NE(child.out().find("exit code 0, frames 5, objects 0, opens 1, presents 5, closes 1, window gone, display 0"),
            std::string::npos)
      << child.out();
}

TEST(ShellProcess, EveryRunDealsOtherDiceUnlessATestFixedTheSeed) {
  auto draws = [](std::vector<std::string> args) {
    ChildProcess child(kShellRun, std::move(args));
    EXPECT_EQ(child.finish(), 0) << child.err();
    // Everything from the mark to the end of the output is compared, so the exact draws must
    // match.
    const size_t at = child.out().find("draws ");
    return at == std::string::npos ? std::string() : child.out().substr(at);
  };
  const std::string fixed = draws({"frames", "1"});
  // Two runs without any draws would both give an empty text and pass as equal.
  ASSERT_FALSE(fixed.empty());
  EXPECT_EQ(draws({"frames", "1"}), fixed) << "the tests' fixed seed";
  const std::string run1 = draws({"frames", "1", "run-seed"});
  const std::string run2 = draws({"frames", "1", "run-seed"});
  EXPECT_NE(run1, run2) << "four draws of 15 bits alike in two runs";
  EXPECT_NE(run1, fixed);
}

TEST(ShellProcess, SigintEndsThroughTheExitSequence) {
  ChildProcess child(kShellRun, {"signal"});
  // The signal must wait until the child reports that it is running; sent earlier, it could hit
  // the start-up instead of the frame loop.
  ASSERT_TRUE(child.waitForOutput("running", 20000)) << child.err();
  child.signal(SIGINT);
  // An unhandled SIGINT would kill the process, so code 0 shows that the shell caught it and ended
  // normally.
  EXPECT_EQ(child.finish(), 0) << child.err();
  EXPECT_NE(child.out().find("objects 0, opens 1"), std::string::npos) << child.out();
  EXPECT_NE(child.out().find("closes 1, window gone"), std::string::npos) << child.out();
}

TEST(ShellProcess, FatalScriptErrorGoesThroughTheCrashPath) {
  ChildProcess child(kShellRun, {"crash"});
  EXPECT_EQ(child.finish(), 250);
  const std::string& err = child.err();
  EXPECT_NE(err.find("CRASH:\ntest world failed in frame 3"), std::string::npos) << err;
  EXPECT_NE(err.find("box CRASH: test world failed in frame 3; window hidden: 1"), std::string::npos) << err;
  EXPECT_NE(err.find("trace after the crash"), std::string::npos) << err;
  EXPECT_EQ(countOf(err, "callback ran"), 1u) << "registered twice, listed once";
  EXPECT_LT(err.find("callback ran"), err.find("box CRASH")) << "callbacks before the box";
  EXPECT_EQ(err.find("quiet trace"), std::string::npos) << "no trace output before the crash";
  // The report of a normal end must be missing, since a crash does not return to it.
  EXPECT_EQ(child.out().find("exit code"), std::string::npos);
}

TEST(ShellProcess, WithoutAVideoDriverTheBoxSaysWhatIsMissing) {
  // Set before the child starts, so that the child inherits it.
  kftest::ScopedEnv video("SDL_VIDEODRIVER", "no_such_driver");
  ChildProcess child(kShellRun, {"frames", "1"});
  EXPECT_EQ(child.finish(), 10) << "DirectX too old";
  const std::string& err = child.err();
  const size_t box = err.find("Please install DirectX 3 or higher (0. 0)\n\n");
  ASSERT_NE(box, std::string::npos) << err;
  // Searching from the box's position on proves the order of the two texts.
  EXPECT_NE(err.find("no_such_driver", box), std::string::npos) << "SDL's reason after the text: " << err;
}

TEST(ShellProcess, FailedModeSetIsFatal) {
  ChildProcess child(kShellRun, {"no-display"});
  // The same exit code as after a fatal script error.
  EXPECT_EQ(child.finish(), 250);
  EXPECT_NE(child.err().find("The display mode could not be set (test driver, mode 0)"), std::string::npos)
      << child.err();
}
