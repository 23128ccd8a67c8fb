// The game's real start-up with the test driver and a world that deletes
// itself in its first frame, with trace lines let out: without a display the
// progress dialog's lines are traced. Prints whether the dialog was still
// open when the world ran.

#include <cstdio>

#include "engine/debug/hooks.h"
#include "engine/shell/progress_dialog.h"
#include "platform/system/clock.h"
#include "program/shell.h"
#include "tests/support/test_driver.h"
#include "tests/support/test_world.h"

int main(int argc, char** argv) {
  ZXdebugHooks.ctrl(ZXdebugTraceToOutput, 0);
  testDriverRegister(true);
  ZXshell.worldClass = &test_world_class();
  PLtestClockInstall();  // frames of 20 ms, whatever the machine's load
  g_testWorldPlan.clockStepMs = 20;
  g_testWorldPlan.deleteAtFrame = 1;
  int rc = ZXwinMain(argc, argv);
  std::printf("exit code %i, frames %i, dialog %s\n", rc, g_testWorldFrames, ZXprogressDialog() ? "open" : "closed");
  return rc;
}
