// The installer's entry. Until its start-up, backdrop and pages exist, setup
// reads setup.inf from its own folder and runs the commands headless, as far
// as the interpreter goes; it reports on standard error where it stops.

#include <string>

#include "engine/debug/hooks.h"
#include "platform/system.h"
#include "setup/command_runner.h"
#include "setup/commands.h"
#include "setup/fatal_error.h"
#include "setup/languages.h"
#include "setup/setup_inf.h"
#include "setup/string_table.h"
#include "setup/variables.h"

int main(int argc, char** argv) {
  ZXdebugInit();
  ZXdebugCtrl(ZXdebugTraceToOutput, 0);

  std::string commandLine;
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
  if (!commandLine.empty() && commandLine != "/AUTORUN") {
    ZXtrace("$$$ setup: the uninstall start is not there yet\n");
    return kSetupExitNotThereYet;
  }

  std::string base = PLprogramDir();
  ParseSetupInf(base);
  IntVariable('l') = static_cast<i32>(SetupLanguage());
  SetTextVariable('C', base);
  if (commandLine == "/AUTORUN" && std::string(getString(6)) != "*") {
    ZXtrace("$$$ setup: the check for an installed program is not there yet\n");
    return kSetupExitNotThereYet;
  }

  size_t next = 0;
  for (;;) {
    if (next >= SetupCommands().size()) FatalError("WinMain", "unexpected exit");
    SetupStepResult step = RunCommand(next);
    if (step.kind != SetupStepResult::Kind::next) return step.exitCode;
    next = step.next;
  }
}
