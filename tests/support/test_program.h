// The game program's real start-up in the test process: the test driver, the
// test world and the test clock; frames of the real loop one at a time.
#pragma once

#include "engine/stats/clock.h"
#include "platform/system/clock.h"
#include "program/shell.h"
#include "tests/support/test_driver.h"
#include "tests/support/test_world.h"

namespace kftest {

// False when the start-up chose no driver.
inline bool startTestProgram() {
  PLtestClockInstall();
  testDriverRegister(true);
  ZXshell.worldClass = &test_world_class();
  if (!ZXstartup(nullptr)) return false;
  ZXinitDisplay();
  ZXstartObjects();
  ZXgameTimeBase = ZXtimeMs();
  return true;
}

// One frame after ms of the test clock; false once the program was told to quit.
inline bool runTestFrame(f64 ms = 20) {
  PLtestClockAdvance(ms);
  if (!ZXpumpMessages(false)) return false;
  ZXrunFrame();
  return true;
}

inline void endTestProgram() {
  ZXexitSequence();
  PLtestClockRemove();
}

}  // namespace kftest
