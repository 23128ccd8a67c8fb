// The installer's entry: how it was started decides what it reads and runs.

#include <unistd.h>

#include <string>
#include <vector>

#include "engine/debug/hooks.h"
#include "platform/dialog/dialog.h"
#include "platform/system/system.h"
#include "setup/backdrop.h"
#include "setup/languages.h"
#include "setup/setup_inf.h"
#include "setup/setup_paths.h"
#include "setup/setup_session.h"
#include "setup/start_up.h"
#include "setup/string_table.h"
#include "setup/uninstall_start.h"
#include "setup/variables.h"
#include "setup/wizard_user.h"

int main(int argc, char** argv) {
  ZXdebugInit();
  ZXdebugCtrl(ZXdebugTraceToOutput, 0);

  SetupStart start = ClassifySetupArguments(std::vector<std::string>(argv + 1, argv + argc));
  SetupSession& session = Session();
  session.baseFolder = PLprogramDir();
  switch (start.kind) {
    case SetupStartKind::usage:
      PrintSetupUsage();
      return kSetupExitUsage;
    case SetupStartKind::uninstallStart:
      if (StartUninstallCopy() == UninstallStartResult::copyStarted) return 0;
      session.uninstall = true;
      break;
    case SetupStartKind::uninstallCopy:
      // The copy's file goes at once (the running program needs no name); a
      // setup started with the marker by hand keeps its file.
      if (NameOf(PLprogramPath()).rfind("Del", 0) == 0) unlink(PLprogramPath().c_str());
      session.uninstall = true;
      session.startPipe = start.pipe;
      session.baseFolder = FolderOf(start.originalPath);
      break;
    case SetupStartKind::install:
    case SetupStartKind::autorun:
      break;
  }

  ParseSetupInf(session.baseFolder);
  InitDefaultPaths();
  IntVariable('l') = static_cast<i32>(SetupLanguage());
  if (session.uninstall) PrepareUninstall();
  else PrepareInstall();
  if (start.kind == SetupStartKind::autorun && std::string(getString(6)) != "*") RunInstalledProgram();
  // Without a display the default answers are for tests, never for a user.
  session.nobodyToAsk = !InstallAnswersFromEnvironment() && !PLdialogDisplayReachable();
  OpenBackdrop();
  return RunSetupCommands();
}
