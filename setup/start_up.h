// How setup is started, and what it sets up before the commands run.
//
//   setup                  installation: runs setup.inf
//   setup /AUTORUN         runs the installed game when the uninstall entry
//                          exists (unless string 6 is "*"), else installs
//   setup -u               the uninstall start (uninstall_start.h)
//   setup --uninstall-copy <setup's path> <pipe>
//                          the uninstall copy that the start runs
// Anything else prints the usage and ends with exit code 2.
#pragma once

#include <string>
#include <vector>

constexpr int kSetupExitUsage = 2;
constexpr const char* kUninstallCopyMarker = "--uninstall-copy";

enum class SetupStartKind { install, autorun, uninstallStart, uninstallCopy, usage };

struct SetupStart {
  SetupStartKind kind;
  std::string originalPath;  // uninstall copy: the installed setup
  int pipe = -1;             // uninstall copy: read end of the start's pipe
};

// The arguments after the program name.
SetupStart ClassifySetupArguments(const std::vector<std::string>& arguments);
void PrintSetupUsage();

// P := ~/Games/<string 2>, M := "\<string 7>\<string 2>", C := setup's
// folder, W and S empty.
void InitDefaultPaths();
// The autorun check: when the uninstall entry names the installed folder,
// string 6 "?" ends setup and any other program replaces setup (fatal "Can't
// execute '%s'. Reinstall program" when it cannot).
void RunInstalledProgram();
// An installation keeps the manifest of the one before it (into this or
// another folder), so that one uninstall removes what both made.
void PrepareInstall();
// The uninstall in this process: u := 1, P and M from the uninstall entry,
// its manifest, and the temporary folder as the current folder.
void PrepareUninstall();
// Runs the commands from the first one until one ends setup; its exit code.
int RunSetupCommands();
