// The setup program itself, started as a process from a medium folder of its
// own in a sandboxed home.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "setup_sandbox.h"
#include "tools/infscramble/inf_scrambler.h"

namespace {

const std::string kOurSetupInf = std::string(KF_SOURCE_DIR) + "/data/setup/setup.inf";

TEST(SetupProgram, RunsOurSetupInfPlainAndScrambled) {
  for (bool scrambled : {false, true}) {
    SetupSandbox box;
    std::string inf = ReadBytes(kOurSetupInf);
    box.makeMedium(scrambled ? ScrambleSetupInf(inf) : inf);
    // A stand-in game that the last page starts.
    std::ofstream(box.path("kfgame")) << "#!/bin/sh\necho started > started.txt\n";
    // A new file has no execute permission, and the system starts a script only with it. zip
    // records the mode together with the file, so it must be set before packing.
    std::filesystem::permissions(box.path("kfgame"), std::filesystem::perms::owner_all);
    std::string zip = "cd '" + box.path("") + "' && zip -q medium/knallfix.kfz kfgame";
    ASSERT_EQ(std::system(zip.c_str()), 0);
    // Each line holds a page number and the answer given on that page. Page 191 is listed twice,
    // once after 150 and once after 140.
    std::ofstream(box.path("answers.txt")) << "100 5\n120 5\n150 5\n191 5\n140 5\n191 5\n";
    box.env()["KF_SETUP_ANSWERS"] = box.path("answers.txt");
    ProgramRun run = box.setup();
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // The script writes to a relative path, so finding the file here shows that the game was
    // started with its install folder as the current one.
    EXPECT_EQ(ReadBytes(box.home() + "/Games/Knallfix/started.txt"), "started\n") << run.errors;
  }
}

TEST(SetupProgram, WithoutADisplayNorAnswersItAsksNothingAndInstallsNothing) {
  // No display named, and one named that cannot be reached.
  for (const char* display : {"", ":4711"}) {
    SetupSandbox box;
    box.makeMedium(ReadBytes(kOurSetupInf));
    std::ofstream(box.medium() + "/kfgame") << "#!/bin/sh\n";
    ASSERT_EQ(std::system(("cd '" + box.medium() + "' && zip -q knallfix.kfz kfgame").c_str()), 0);
    // The sandbox drops variables with an empty value from the child's environment. A video driver
    // or Wayland display that the test run itself has is thus not inherited, and the round with an
    // empty DISPLAY has none at all.
    box.env()["SDL_VIDEODRIVER"] = "";
    box.env()["DISPLAY"] = display;
    box.env()["WAYLAND_DISPLAY"] = "";
    ProgramRun run = box.setup();
    EXPECT_EQ(run.exitCode, 250) << display;
    EXPECT_NE(run.errors.find("No display to show page 100 on"), std::string::npos) << run.errors;
    EXPECT_FALSE(Exists(box.home() + "/Games")) << display;
    // With answers it runs where the display can't be reached.
    std::ofstream(box.path("answers.txt")) << "100 2\n114 2\n";
    // The same sandbox runs again with the display still out of reach, so the answers alone make
    // the difference between 250 and 0.
    box.env()["KF_SETUP_ANSWERS"] = box.path("answers.txt");
    EXPECT_EQ(box.setup().exitCode, 0) << display;
  }
}

TEST(SetupProgram, FatalErrorsEndItWithTheCrashCode) {
  struct Case {
    std::string inf;  // empty: no setup.inf at all
    const char* message;
  };
  // In the two jump cases all three targets are equal, so the value of the variable doesn't
  // matter. The last jump has no label of its own, and the message names the nearest one above it,
  // 3.
  const Case cases[] = {
      {"", "ParseSetupInf: SETUP.INF not found"},
      {InfLines({"ced=1", "cju:1,2,3", "c2:ea=1"}), "WinMain: unexpected exit"},
      {InfLines({"s1:*=\"Setup\"", "junk"}), "SETUP.INF invalid: junk"},
      {InfLines({"cea=1", "c7:ja:7,7,7"}), "Jump to itself near label 7"},
      {InfLines({"c3:ea=1", "cja:0,0,0"}), "Jump to itself near label 3"},
  };
  for (const Case& c : cases) {
    SetupSandbox box;
    box.makeMedium(c.inf);
    // makeMedium writes a setup.inf even from empty text, so the case without a file has to remove
    // it.
    if (c.inf.empty()) std::filesystem::remove(box.medium() + "/setup.inf");
    ProgramRun run = box.setup();
    EXPECT_EQ(run.exitCode, 250) << c.message;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
  }
}

TEST(SetupProgram, ASetupInfThatIsAFifoIsRefusedWithoutWaiting) {
  SetupSandbox box;
  box.makeMedium("");
  std::filesystem::remove(box.medium() + "/setup.inf");
  // Opening a FIFO for reading normally blocks until someone opens it for writing, which nobody
  // does here. The sandbox waits for setup without a time limit, so a blocked setup would hang the
  // test.
  ASSERT_EQ(mkfifo((box.medium() + "/setup.inf").c_str(), 0600), 0);
  ProgramRun run = box.setup();
  EXPECT_EQ(run.exitCode, 250);
  EXPECT_NE(run.errors.find("SETUP.INF not found"), std::string::npos) << run.errors;
}

TEST(SetupProgram, OnlyItsOwnFormsStartAnything) {
  SetupSandbox box;
  // Each form that runs the script says so in a value of its own.
  box.makeMedium(InfLines({"cju:1,1,2", "c1:r\"Ran\"=\"install\"", "cX\"\",\"\"", "c2:r\"Ran\"=\"uninstall\"",
                           "ccs"}));
  // The near misses cover wrong case, extra or missing arguments, a relative path, a pipe number
  // in letters and empty arguments.
  const std::vector<std::string> usage[] = {
      {"/autorun"}, {"/?"}, {"-u", "x"}, {"-uninstall"}, {"--uninstall-copy"},
      {"--uninstall-copy", "relative/setup", "3"}, {"--uninstall-copy", "/x/setup", "three"}, {"", ""},
  };
  for (const auto& arguments : usage) {
    ProgramRun run = box.setup(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments[0];
    EXPECT_NE(run.errors.find("usage: setup"), std::string::npos) << run.errors;
  }
  // Both branches of the script write a value, so a missing key shows that neither ran. This has
  // to be checked before the real install below creates the key.
  EXPECT_FALSE(Exists(box.registryKey("HKEY_CURRENT_USER", "Software")));
  ProgramRun install = box.setup();
  EXPECT_EQ(install.exitCode, 0) << install.errors;
  // The first 12 bytes of the value file come before the data. The length 8 takes in the
  // terminating zero after the seven letters. A missing file reads as empty, and substr then
  // throws.
  EXPECT_EQ(ReadBytes(box.registryKey("HKEY_CURRENT_USER", "Software/Halmberg/Setup/Ran.value")).substr(12),
            std::string("install", 8));
}

TEST(SetupProgram, AutorunStartsTheInstalledProgramInItsFolder) {
  SetupSandbox box;
  std::string folder = box.home() + "/Games/Knallfix";
  box.makeMedium(InfLines({"s2:*=\"Knallfix\"", "s6:*=\"game.sh\"", "cX\"\",\"\""}));
  EXPECT_EQ(box.setup({"/AUTORUN"}).exitCode, 0);  // not installed yet: installs
  std::filesystem::create_directories(folder);
  // The unusual code 7 shows that setup hands on the exit code of the program it started.
  std::ofstream(folder + "/game.sh") << "#!/bin/sh\necho ran > ran.txt\nexit 7\n";
  std::filesystem::permissions(folder + "/game.sh", std::filesystem::perms::owner_all);
  ProgramRun run = box.setup({"/AUTORUN"});
  EXPECT_EQ(run.exitCode, 7) << run.errors;
  EXPECT_EQ(ReadBytes(folder + "/ran.txt"), "ran\n");

  std::filesystem::remove(folder + "/game.sh");
  // The install folder is still there but the program is gone, which is fatal; with neither
  // present, the first call installed instead.
  EXPECT_EQ(box.setup({"/AUTORUN"}).exitCode, 250);

  box.makeMedium(InfLines({"s2:*=\"Knallfix\"", "s6:*=\"?\"", "c1:r\"Ran\"=\"install\"", "cX\"\",\"\""}));
  EXPECT_EQ(box.setup({"/AUTORUN"}).exitCode, 0);
  // With "?" as string 6 setup ends well without running the script, or Ran would exist. The key
  // is named Knallfix after string 2.
  EXPECT_FALSE(Exists(box.registryKey("HKEY_CURRENT_USER", "Software/Halmberg/Knallfix/Ran.value")));
}

TEST(SetupProgram, UninstallStartRunsACopyThatRemovesItself) {
  SetupSandbox box;
  box.makeMedium(InfLines({"cju:1,1,2", "c1:r\"Ran\"=\"install\"", "cX\"\",\"\"", "c2:cr", "ccs"}));
  ASSERT_EQ(box.setup().exitCode, 0);
  std::string entry = box.registryKey("HKEY_LOCAL_MACHINE", "Software/Microsoft/Windows/CurrentVersion/Uninstall/Setup");
  ASSERT_TRUE(Exists(entry + "/UninstallString.value"));
  EXPECT_NE(ReadBytes(entry + "/UninstallString.value").find("\"" + box.home() + "/Games/Setup/setup\" -u"),
            std::string::npos);

  ProgramRun start = box.setup({"-u"});
  EXPECT_EQ(start.exitCode, 0) << start.errors;
  // setup -u returns while its copy is still at work, so the results are polled for. The entry
  // goes first, and an empty temporary folder then shows that the copy has deleted itself too.
  EXPECT_TRUE(WaitFor([&] { return !Exists(entry); }));
  EXPECT_FALSE(Exists(box.registryKey("HKEY_CURRENT_USER", "Software/Halmberg/Setup")));
  EXPECT_TRUE(WaitFor([&] { return std::filesystem::is_empty(box.tmp()); }));
  EXPECT_TRUE(Exists(box.medium() + "/setup"));

  // A start that cannot make its copy says so and fails.
  box.env()["TMPDIR"] = box.path("missing");
  ProgramRun failed = box.setup({"-u"});
  EXPECT_EQ(failed.exitCode, 250);
  // The text is compared only as far as "/Del", which leaves the rest of the copy's name open.
  EXPECT_NE(failed.errors.find("UninstallStart: can't create '" + box.path("missing") + "/Del"),
            std::string::npos)
      << failed.errors;
}

}  // namespace
