/*
 * Splits a command argument into program and arguments, turns them into a disk path and UTF-8
 * text, and starts the program. FinishSetup replaces the setup process, so nothing after a
 * successful execv runs; RunAndWait starts a child and blocks until it ends.
 */
#include "setup/program_runs.h"

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "engine/debug/hooks.h"
#include "platform/system/text_encoding.h"
#include "setup/backdrop.h"
#include "setup/expressions.h"
#include "setup/setup_paths.h"
#include "setup/uninstall_entry.h"
#include "setup/variables.h"

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace {

struct ProgramRun {
  std::string program, arguments;
};

ProgramRun parse(const std::string& argument) {
  // Skips the command letter; an empty argument has none, and substr(1) would throw on it.
  std::string_view text = std::string_view(argument).substr(argument.empty() ? 0 : 1);
  ProgramRun run;
  size_t end = EvalExpression(text, &run.program, kSetupArgumentSize, nullptr);
  // The second expression is read only when the first stopped at a comma; otherwise the arguments
  // stay empty.
  if (end < text.size() && text[end] == ',')
    EvalExpression(text.substr(end + 1), &run.arguments, kSetupArgumentSize, nullptr);
  return run;
}

}  // namespace

int FinishSetup(const std::string& argument) {
  ProgramRun run = parse(argument);
  // Has to come before execv, which does not return when it succeeds.
  WriteUninstallEntries();
  if (run.program.empty() || strcasecmp(run.program.c_str(), "reboot") == 0) return 0;
  std::string program = DiskPath(run.program);
  std::string arguments = PLcp1252ToUtf8(run.arguments);
  // The whole text is one argument and is not split at spaces: "/a /b" arrives as a single string.
  char* argv[] = {program.data(), arguments.empty() ? nullptr : arguments.data(), nullptr};
  if (chdir(FolderOf(program).c_str()) == 0) execv(program.c_str(), argv);
  ZXfatal("Can't execute %s %s", PathText(program).c_str(), run.arguments.c_str());
}

void RunAndWait(const std::string& argument) {
  ProgramRun run = parse(argument);
  if (strcasecmp(run.program.c_str(), "dx") == 0) {
    // The game needs no DirectX run-time here: there is nothing to install.
    IntVariable('c') = 1;
    return;
  }
  // The backdrop stays hidden for as long as the program runs.
  ShowBackdrop(false);
  std::string program = DiskPath(run.program);
  std::string arguments = PLcp1252ToUtf8(run.arguments);
  char* argv[] = {program.data(), arguments.empty() ? nullptr : arguments.data(), nullptr};
  pid_t pid;
  int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  // posix_spawn returns its error number instead of setting errno.
  if (rc != 0) ZXfatal("Can't spawn %s %s [%08x]", run.program.c_str(), run.arguments.c_str(), static_cast<unsigned>(rc));
  int status;
  // A signal can interrupt the wait, which is then repeated. The exit status is not looked at.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ShowBackdrop(true);
}
