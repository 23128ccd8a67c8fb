// The setup program itself, started as a process from a folder of its own
// with a setup.inf beside it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "setup_test_support.h"
#include "tools/infscramble/inf_scrambler.h"

namespace {

struct SetupRun {
  int exitCode;
  std::string errors;  // standard error
};

// Copies setup into folder and runs it there with the arguments.
SetupRun runSetup(const TempFolder& folder, const std::string& arguments = "") {
  std::filesystem::copy_file(std::string(KF_BINARY_DIR) + "/setup", folder.file("setup"),
                             std::filesystem::copy_options::overwrite_existing);
  std::string command = "cd '" + folder.path() + "' && ./setup " + arguments + " 2>errors.txt";
  int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(folder.file("errors.txt"))};
}

const std::string kOurSetupInf = std::string(KF_SOURCE_DIR) + "/data/setup/setup.inf";
const char kFirstPage[] =
    "$$$ setup: command 4 \"c10:d100:0=1,101=200:5=20,2=-1\" needs the wizard pages, which are "
    "not there yet";

TEST(SetupProgram, RunsOurSetupInfUpToTheFirstPage) {
  TempFolder plain, scrambled;
  plain.write("setup.inf", ReadBytes(kOurSetupInf));
  scrambled.write("setup.inf", ScrambleSetupInf(ReadBytes(kOurSetupInf)));
  for (const TempFolder* folder : {&plain, &scrambled}) {
    SetupRun run = runSetup(*folder);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.errors.find(kFirstPage), std::string::npos) << run.errors;
  }
}

TEST(SetupProgram, FatalErrorsEndItWithTheCrashCode) {
  TempFolder folder;
  SetupRun missing = runSetup(folder);
  EXPECT_EQ(missing.exitCode, 250);
  EXPECT_NE(missing.errors.find("ParseSetupInf: SETUP.INF not found"), std::string::npos);

  folder.write("setup.inf", InfLines({"ced=1", "cju:1,2,3", "c2:ea=1"}));
  SetupRun fallsThrough = runSetup(folder);
  EXPECT_EQ(fallsThrough.exitCode, 250);
  EXPECT_NE(fallsThrough.errors.find("WinMain: unexpected exit"), std::string::npos);

  folder.write("setup.inf", InfLines({"s1:*=\"Setup\"", "junk"}));
  SetupRun invalid = runSetup(folder);
  EXPECT_EQ(invalid.exitCode, 250);
  EXPECT_NE(invalid.errors.find("SETUP.INF invalid: junk"), std::string::npos);
}

TEST(SetupProgram, OtherStartsAreNotThereYet) {
  TempFolder folder;
  folder.write("setup.inf", ReadBytes(kOurSetupInf));
  for (const char* arguments : {"-u", "/AUTORUN", "/autorun"}) {
    SetupRun run = runSetup(folder, arguments);
    EXPECT_EQ(run.exitCode, 3) << arguments;
    EXPECT_NE(run.errors.find("not there yet"), std::string::npos) << arguments;
  }
}

}  // namespace
