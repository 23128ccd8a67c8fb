// The game's real start-up, frame loop and exit sequence with the test driver
// and the test world, as a process of its own. The first argument says what
// the world does:
//   frames N    deletes itself in frame N
//   signal      runs until the process is signalled ("running" after frame 1)
//   crash       a fatal script error in frame 3, with the crash path observed
//   no-display  the driver cannot set its mode
// A further argument "run-seed" lets the start-up seed the random generator
// as the game does, instead of with the tests' fixed seed.
// After ZXwinMain the program prints what the exit sequence left behind and
// the generator's next draws.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/random.h"
#include "engine/debug/hooks.h"
#include "platform/dialog/message_box.h"
#include "platform/system/clock.h"
#include "platform/system/system.h"
#include "platform/video/window.h"
#include "program/shell.h"
#include "tests/support/test_driver.h"
#include "tests/support/test_world.h"

namespace {

void crashCallback() { std::fputs("callback ran\n", stderr); }

// The crash box: by now "hideWindow" has hidden the window, and trace lines
// are let out.
void crashBox(const char* text, const char* caption, PLboxIcon) {
  bool hidden = !PLwindowVisible(ZXmainWindow) && ZXshell.displayUp == 0;
  std::fprintf(stderr, "box %s: %s; window hidden: %i\n", caption, text, hidden ? 1 : 0);
  ZXtrace("trace after the crash");
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  testDriverRegister(mode != "no-display");
  ZXshell.worldClass = &test_world_class();
  PLtestClockInstall();  // frames of 20 ms, whatever the machine's load
  g_testWorldPlan.clockStepMs = 20;
  if (mode == "frames" && argc > 2) g_testWorldPlan.deleteAtFrame = std::atoi(argv[2]);
  if (mode == "signal") g_testWorldPlan.announceFirst = true;
  if (mode == "crash") {
    g_testWorldPlan.crashAtFrame = 3;
    g_testWorldPlan.traceEachFrame = true;
    ZXdebugHooks.addCrash(crashCallback, "test", true);
    ZXdebugHooks.addCrash(crashCallback, "test", true);
    PLsetMessageBoxHook(crashBox);
  }

  for (int i = 2; i < argc; ++i)
    if (std::string(argv[i]) == "run-seed") PLrunSeedUnfix();

  int rc = ZXwinMain(argc, argv);
  const TestDriverCalls calls = testDriverCalls();
  std::printf("exit code %i, frames %i, objects %i, opens %i, presents %i, closes %i, window %s, display %i\n", rc,
              g_testWorldFrames, ZS_obj_count(), calls.opens, calls.presents, calls.closes, ZXmainWindow ? "open" : "gone", ZXshell.displayUp);
  std::printf("draws");
  for (int i = 0; i < 4; ++i) std::printf(" %i", ZXrandom());
  std::printf("\n");
  return rc;
}
