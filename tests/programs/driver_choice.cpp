// The game's real start-up choosing its render driver in the driver dialog,
// headless, with the test driver and a second driver ("display/second"); the
// world deletes itself in its first frame; the start-up adds the software
// driver. Without an argument the default button answers (the last hardware
// driver, the test driver); with "second" the user clicks the second driver
// and OK, with "cancel" Cancel. The second argument is the folder of
// the option store (XDG_CONFIG_HOME), so that every run starts afresh. Prints
// the choice and the stored "Renderer".

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/options/option_store.h"
#include "graphics/driver_dialog/driver_dialog.h"
#include "platform/system/clock.h"
#include "program/shell.h"
#include "tests/support/recording_driver.h"
#include "tests/support/test_driver.h"
#include "tests/support/test_world.h"

int main(int argc, char** argv) {
  const std::string click = argc > 1 ? argv[1] : "";
  if (argc > 2) setenv("XDG_CONFIG_HOME", argv[2], 1);
  testDriverRegister(true);
  recordingDriver().add("Second card", "display/second", {{800, 600, ZXdepth16, 0}});
  PLdialogSetHeadlessUser([click](PLdialog* d) {
    if (click == "second") PLdialogClick(d, ZXdriverButtonFirst + 1);
    if (click == "cancel") PLdialogClick(d, PLidCancel);
  });
  ZXshell.worldClass = &test_world_class();
  PLtestClockInstall();  // frames of 20 ms, whatever the machine's load
  g_testWorldPlan.clockStepMs = 20;
  g_testWorldPlan.deleteAtFrame = 1;
  int rc = ZXwinMain(argc, argv);
  char renderer[64] = "<none>";
  u32 size = sizeof renderer - 1;
  ZXregOpen("Knallfix", 1);
  ZXregRead(nullptr, "Renderer", renderer, &size);
  std::printf("exit code %i, frames %i, driver %i, mode %i, renderer %s\n", rc, g_testWorldFrames,
              ZXshell.driverIndex, ZXshell.modeIndex, renderer);
  return rc;
}
