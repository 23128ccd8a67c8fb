#include "setup/start_up.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/debug/hooks.h"
#include "platform/system/shell_folders.h"
#include "setup/backdrop.h"
#include "setup/command_runner.h"
#include "setup/commands.h"
#include "setup/fatal_error.h"
#include "setup/manifest.h"
#include "setup/setup_paths.h"
#include "setup/setup_session.h"
#include "setup/string_table.h"
#include "setup/uninstall_entry.h"
#include "setup/variables.h"

namespace {

// Assignments and jumps in a row without any other command: a script that
// loops without end is stopped after this many.
constexpr u64 kMaxStepsWithoutProgress = 1'000'000;

bool readPipeNumber(const std::string& text, int* fd) {
  if (text.empty() || text.size() > 6) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  *fd = value;
  return true;
}

bool doesNothingOutside(SetupCommandType type) {
  return type == SetupCommandType::assign || type == SetupCommandType::jump ||
         type == SetupCommandType::languageJump;
}

}  // namespace

SetupStart ClassifySetupArguments(const std::vector<std::string>& arguments) {
  auto only = [](SetupStartKind kind) { return SetupStart{kind, {}, -1}; };
  if (arguments.empty()) return only(SetupStartKind::install);
  if (arguments.size() == 1 && arguments[0] == "/AUTORUN") return only(SetupStartKind::autorun);
  if (arguments.size() == 1 && arguments[0] == "-u") return only(SetupStartKind::uninstallStart);
  SetupStart copy = only(SetupStartKind::uninstallCopy);
  if (arguments.size() == 3 && arguments[0] == kUninstallCopyMarker && arguments[1].size() > 1 &&
      arguments[1][0] == '/' && readPipeNumber(arguments[2], &copy.pipe)) {
    copy.originalPath = arguments[1];
    return copy;
  }
  return only(SetupStartKind::usage);
}

void PrintSetupUsage() {
  std::fprintf(stderr,
               "usage: setup             install\n"
               "       setup /AUTORUN    start the installed game, or install it\n"
               "       setup -u          uninstall\n");
}

void InitDefaultPaths() {
  SetTextVariable('P', PathText(PLuserHomeFolder()) + "/Games/" + getString(2));
  SetTextVariable('M', std::string("\\") + getString(7) + "\\" + getString(2));
  SetTextVariable('C', PathText(Session().baseFolder));
  SetTextVariable('W', "");
  SetTextVariable('S', "");
}

void RunInstalledProgram() {
  std::string installed;
  if (!ReadUninstallValue("stringP", &installed, kSetupVariableSize - 1)) return;
  if (std::string(getString(6)) == "?") std::exit(0);
  std::string program = DiskPath(installed + "/" + getString(6));
  // The game runs in its own folder, as its links start it.
  if (chdir(FolderOf(program).c_str()) == 0) {
    char* const argv[] = {program.data(), nullptr};
    execv(program.c_str(), argv);
  }
  ZXfatal("Can't execute '%s'. Reinstall program", PathText(program).c_str());
}

void PrepareInstall() { ManifestLoadInstalled(); }

void PrepareUninstall() {
  Session().uninstall = true;
  IntVariable('u') = 1;
  std::string value;
  if (ReadUninstallValue("stringP", &value, kSetupVariableSize - 1)) SetTextVariable('P', value);
  if (ReadUninstallValue("stringM", &value, kSetupVariableSize - 1)) SetTextVariable('M', value);
  ManifestLoadInstalled();
  // Never inside what is being removed, and never "/".
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp && tmp[0] == '/' ? tmp : "/tmp";
  if (chdir(folder.c_str()) != 0) ZXtrace("$$$ setup: can't change to %s\n", folder.c_str());
}

int RunSetupCommands() {
  size_t next = 0;
  u64 idle = 0;
  for (;;) {
    const std::vector<SetupCommand>& commands = SetupCommands();
    // The backdrop's window closed ends setup.
    if (!PumpBackdropMessages()) return 0;
    if (next >= commands.size()) FatalError("WinMain", "unexpected exit");
    idle = doesNothingOutside(commands[next].type) ? idle + 1 : 0;
    if (idle > kMaxStepsWithoutProgress)
      ZXfatal("setup.inf runs without end near label %i", NearestLabel(next));
    SetupStepResult step = RunCommand(next);
    if (step.kind == SetupStepResult::Kind::exit) return step.exitCode;
    next = step.next;
  }
}
