/*
 * Checks the steps before and around a script run: sorting the command line into a start kind,
 * filling the path variables from strings and HOME, and stopping a script that never ends. The
 * argument test needs no setup state, while the StartUp tests parse a small script first because
 * paths and commands come from it.
 */
#include <gtest/gtest.h>

#include "setup/command_runner.h"
#include "setup/setup_inf.h"
#include "setup/setup_session.h"
#include "setup/start_up.h"
#include "setup_test_support.h"

namespace {

using K = SetupStartKind;

TEST(SetupArguments, OnlyTheForms) {
  struct Case {
    std::vector<std::string> arguments;
    K kind;
  };
  const Case cases[] = {
      {{}, K::install},
      {{"/AUTORUN"}, K::autorun},
      {{"/autorun"}, K::usage},
      {{"/AUTORUN", "x"}, K::usage},
      {{"-u"}, K::uninstallStart},
      {{"-uninstall"}, K::usage},
      {{"-u", "-u"}, K::usage},
      {{"/?"}, K::usage},
      {{""}, K::usage},
      {{"--uninstall-copy", "/opt/kf/setup", "5"}, K::uninstallCopy},
      {{"--uninstall-copy", "/opt/kf/setup"}, K::usage},
      {{"--uninstall-copy", "setup", "5"}, K::usage},
      {{"--uninstall-copy", "/opt/kf/setup", "-1"}, K::usage},
      {{"--uninstall-copy", "/opt/kf/setup", "5", "/etc/passwd"}, K::usage},
  };
  for (const Case& c : cases) {
    SetupStart start = ClassifySetupArguments(c.arguments);
    EXPECT_EQ(start.kind, c.kind) << (c.arguments.empty() ? "(none)" : c.arguments[0]);
    // Only this form carries a path and a pipe number, here "/opt/kf/setup" and "5" turned into
    // the number 5.
    if (start.kind == K::uninstallCopy) {
      EXPECT_EQ(start.originalPath, "/opt/kf/setup");
      EXPECT_EQ(start.pipe, 5);
    }
  }
}

class StartUp : public SetupTest {};

TEST_F(StartUp, DefaultPaths) {
  ParseSetupInfText(InfLines({"s2:*=\"Knallfix\"", "s7:*=\"Maker\""}));
  Session().baseFolder = "/media/cd";
  setenv("HOME", "/home/player", 1);
  InitDefaultPaths();
  // P is HOME, "Games" and string 2; M joins string 7 and string 2 with backslashes.
  EXPECT_EQ(TextVariable('P'), "/home/player/Games/Knallfix");
  EXPECT_EQ(TextVariable('M'), "\\Maker\\Knallfix");
  EXPECT_EQ(TextVariable('C'), "/media/cd");
  EXPECT_EQ(TextVariable('W'), "");
  EXPECT_EQ(TextVariable('S'), "");
  // HOME belongs to the whole process, so later tests would otherwise see /home/player.
  setenv("HOME", KF_BINARY_DIR "/tests/home", 1);
}

TEST_F(StartUp, AScriptThatMakesNoProgressIsStopped) {
  ParseSetupInfText(InfLines({"c4:ea=a+1", "cj0:4,4,4"}));
  // The jump goes back to label 4 rather than to itself, and a grows by 1 each round, so this is a
  // different error from "Jump to itself".
  EXPECT_EQ(FatalText([] { RunSetupCommands(); }), "setup.inf runs without end near label 4");
}

}  // namespace
