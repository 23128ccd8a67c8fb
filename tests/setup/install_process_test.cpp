// The whole road: the medium as the `medium` target makes it, an
// installation answered from a file in a sandboxed home, the installed game
// started, and the uninstall.

#include <gtest/gtest.h>
#include <signal.h>

#include "platform/system/desktop_entry.h"
#include "setup_sandbox.h"

namespace {

// The text is taken from byte 12 up to the first zero byte, since it passes through c_str(). A
// file of 12 bytes or fewer gives an empty string, which also keeps the offset inside the buffer.
std::string valueText(const std::string& file) {
  std::string bytes = ReadBytes(file);
  return bytes.size() > 12 ? std::string(bytes.c_str() + 12) : "";
}

// Returns the rest of the first line that begins with the key and "=", so "Path" does not match
// inside a longer key. Groups are not told apart, and a key that is absent gives an empty string.
std::string desktopField(const std::string& file, const std::string& key) {
  std::istringstream in(ReadBytes(file));
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return "";
}

TEST(InstallProcess, InstallsStartsAndUninstallsTheGame) {
  SetupSandbox box;
  std::string medium = box.path("cd");
  // The definitions stand before -P because cmake reads them for the script only in that order.
  std::string make = "cmake -DKF_BUILD=" KF_BINARY_DIR " -DKF_SOURCE=" KF_SOURCE_DIR " -DKF_ZIP=zip -DKF_MEDIUM=" +
                     medium + " -P " KF_SOURCE_DIR "/setup/make_medium.cmake >/dev/null";
  ASSERT_EQ(std::system(make.c_str()), 0);
  for (const char* f : {"setup", "setup.inf", "knallfix.kfz", "knallfix-48.png", "knallfix-256.png", "licences.txt"})
    ASSERT_TRUE(Exists(medium + "/" + f)) << f;

  // The stream is a temporary, closed at the end of this statement, so the answers are on disk
  // before setup starts.
  std::ofstream(box.path("install.txt")) << "# welcome, folder, menu folder, desktop link\n"
                                            "100 5\n120 5\n150 5\n191 +191 5\n140 5\n"
                                            "# the copy runs; the last page: don't start the game\n"
                                            "191 -191 5\n";
  box.env()["KF_SETUP_ANSWERS"] = box.path("install.txt");
  ProgramRun install = box.run(medium + "/setup", {}, medium);
  ASSERT_EQ(install.exitCode, 0) << install.errors;

  const std::string game = box.home() + "/Games/Knallfix";
  for (const char* f : {"kfgame", "knallfix.bit", "setup", "setup.inf", "knallfix-48.png", "knallfix-256.png", "licences.txt"})
    EXPECT_TRUE(Exists(game + "/" + f)) << f;
  // The level files that data/levels holds come along.
  std::error_code ec;
  // With the error code, a folder that is missing gives an empty loop instead of an exception.
  for (const auto& level : std::filesystem::directory_iterator(KF_SOURCE_DIR "/data/levels", ec)) {
    if (level.path().extension() != ".txt") continue;
    EXPECT_EQ(ReadBytes(game + "/" + level.path().filename().string()), ReadBytes(level.path().string()))
        << level.path();
  }
  const std::string entry =
      box.registryKey("HKEY_LOCAL_MACHINE", "Software/Microsoft/Windows/CurrentVersion/Uninstall/Knallfix");
  EXPECT_EQ(valueText(entry + "/UninstallString.value"), "\"" + game + "/setup\" -u");
  EXPECT_EQ(valueText(entry + "/stringP.value"), game);
  EXPECT_EQ(valueText(entry + "/stringM.value"), "\\Halmberg\\Knallfix");
  // A manifest line is a kind letter, a tab, the path and a newline; searching for all of it keeps
  // a longer path from matching.
  EXPECT_NE(valueText(entry + "/Manifest.value").find("F\t" + game + "/kfgame\n"), std::string::npos);
  EXPECT_EQ(valueText(box.registryKey("HKEY_CURRENT_USER", "Software/Halmberg/Knallfix/InstallDir.value")), game);

  const std::string menuLink = box.home() + "/.local/share/applications/Halmberg/Knallfix/Knallfix.desktop";
  const std::string desktopLink = box.home() + "/Desktop/Knallfix.desktop";
  for (const std::string& link : {menuLink, desktopLink}) {
    ASSERT_TRUE(Exists(link));
    EXPECT_EQ(std::system(("desktop-file-validate '" + link + "'").c_str()), 0) << link;
    std::vector<std::string> exec;
    ASSERT_TRUE(PLdesktopExecSplit(desktopField(link, "Exec"), &exec));
    EXPECT_EQ(exec, std::vector<std::string>{game + "/kfgame"});
    EXPECT_EQ(desktopField(link, "Path"), game);
    // The mask drops the set-id and sticky bits, leaving the nine permission bits to compare with
    // 0755.
    EXPECT_EQ(std::filesystem::status(link).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0755));
  }

  // The installed game runs from its folder, as its links start it, until
  // it is interrupted in its main menu; what it writes there is its own.
  // The tests' debug library beside it lets the game's trace lines out.
  std::filesystem::copy_file(KF_TEST_DEBUG_LIBRARY, game + "/debug.so");
  // start() leaves the game running while the test watches its output; finish() later collects the
  // exit code and errors.
  pid_t kfgame = box.start(game + "/kfgame", {}, game);
  ASSERT_GT(kfgame, 0);
  // The result is kept, not asserted at once: a failed ASSERT would leave the test here with the
  // game still running and debug.so in its folder.
  const bool inMenu = WaitFor(
      [&] { return ReadBytes(box.path("output.txt")).find("$$$ world: main menu\n") != std::string::npos; }, 60);
  kill(kfgame, SIGINT);
  ProgramRun played = box.finish(kfgame);
  std::filesystem::remove(game + "/debug.so");
  ASSERT_TRUE(inMenu) << ReadBytes(box.path("output.txt")) << played.errors;
  // An interrupt counts as a normal end of the game, so the exit code must be 0.
  EXPECT_EQ(played.exitCode, 0) << played.errors;
  // This file is not in setup's manifest, so the uninstall must leave it, and the game folder with
  // it.
  std::ofstream(game + "/scores.txt") << "written by the game\n";

  std::ofstream(box.path("uninstall.txt")) << "190 5\n192 5\n";
  box.env()["KF_SETUP_ANSWERS"] = box.path("uninstall.txt");
  ProgramRun start = box.run(game + "/setup", {"-u"}, box.home());
  EXPECT_EQ(start.exitCode, 0) << start.errors;
  // The process started above may exit before the removal is finished, since a copy of setup
  // carries it on. These conditions are therefore polled; the plain checks further down rely on
  // the waits having passed.
  EXPECT_TRUE(WaitFor([&] { return !Exists(entry); }));
  EXPECT_TRUE(WaitFor([&] { return std::filesystem::is_empty(box.tmp()); }));  // no Del* file is left
  EXPECT_TRUE(WaitFor([&] { return !Exists(game + "/setup"); }));
  for (const char* f : {"kfgame", "knallfix.bit", "setup.inf", "sp-1-1.txt"}) EXPECT_FALSE(Exists(game + "/" + f)) << f;
  EXPECT_EQ(ReadBytes(game + "/scores.txt"), "written by the game\n");
  EXPECT_FALSE(Exists(menuLink));
  // The maker's menu folder was made for the link, so it has to go once the link is gone.
  EXPECT_FALSE(Exists(box.home() + "/.local/share/applications/Halmberg"));
  EXPECT_FALSE(Exists(desktopLink));
  EXPECT_FALSE(Exists(box.registryKey("HKEY_CURRENT_USER", "Software/Halmberg/Knallfix")));
  // The copy reported what it left, on the report page.
  EXPECT_TRUE(WaitFor([&] { return ReadBytes(box.path("errors.txt")).find("setup: page 192:") != std::string::npos; }));
  // The game folder is named in the report because scores.txt kept it from being removed.
  EXPECT_NE(ReadBytes(box.path("errors.txt")).find(game), std::string::npos);
}

}  // namespace
