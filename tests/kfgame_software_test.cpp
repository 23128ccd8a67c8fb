// The game program itself, started headless: it registers the software
// driver, the interim driver choice picks it, and the frame loop runs until
// the process is told to end. It runs from a copy in a temporary folder
// without the publisher video, so it reaches the main menu at once, and
// writes its options.txt there.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/registry.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

// The game copied into the folder without the publisher video, with the
// tests' debug library beside it (its trace lines on standard output),
// started with the arguments, and ended by SIGTERM once it has announced the
// state the test waits for.
int runCopy(const kftest::TempFolder& home, const std::vector<std::string>& args, const std::string& until,
            std::string* err = nullptr) {
  std::filesystem::copy_file(KF_BINARY_DIR "/kfgame", home / "kfgame");
  std::filesystem::copy_file(KF_BINARY_DIR "/knallfix.bit", home / "knallfix.bit");
  std::filesystem::copy_file(KF_TEST_DEBUG_LIBRARY, home / "debug.so");
  ChildProcess game(home / "kfgame", args);
  const bool reached = game.waitForOutput(until, 50000);
  game.signal(SIGTERM);
  int rc = game.finish();
  EXPECT_TRUE(reached) << "never came: " << until << "\n" << game.out();
  if (err) *err = game.err();
  return rc;
}

// Runs the game with the driver stored as the default choice (its id with
// '-' for '/'), and checks the stored choice and the frames counted.
void runWith(const char* defaultId, const char* chosen) {
  kftest::TempFolder home;
  kftest::ScopedEnv config("XDG_CONFIG_HOME", (home / "config").c_str());
  kftest::ScopedEnv data("XDG_DATA_HOME", (home / "data").c_str());
  kftest::ScopedEnv options("ZXOPTIONS", "stat nosound nonet");
  PLregKey key;
  ASSERT_EQ(PLregCreateKey(PLregRootKey(PLregRoot::currentUser), "SOFTWARE\\Halmberg\\Knallfix\\renderInit", &key),
            PLregOk);
  PLregSetValue(key, "default", PLregText, defaultId, static_cast<u32>(std::strlen(defaultId) + 1));
  const std::string renderer = home / "config/knallfix-registry/HKEY_CURRENT_USER/SOFTWARE/Halmberg/Knallfix/Renderer.value";

  std::string err;
  EXPECT_EQ(runCopy(home, {}, "$$$ world: main menu\n", &err), 0) << err;

  EXPECT_NE(kftest::readFile(renderer).find(chosen), std::string::npos);
  // The statistics log written at exit counts the frames: "N frames, ...".
  int frames = 0;
  for (const std::string& file : kftest::listTree(home / "data/knallfix/stats")) {
    if (!file.ends_with(".log")) continue;
    const std::string log = kftest::readFile(home / ("data/knallfix/stats/" + file));
    const size_t at = log.find(" frames, ");
    if (at == std::string::npos) continue;
    frames = std::atoi(log.c_str() + log.rfind('\n', at) + 1);
  }
  EXPECT_GT(frames, 1);
  EXPECT_NE(kftest::readFile(home / "options.txt").find("game_power            5\n"), std::string::npos);
}

TEST(KfgameSoftware, RunsItsFrameLoopThroughTheSoftwareDriverUntilTerminated) { runWith("KF3", "KF3"); }

TEST(KfgameOpenGl, RunsItsFrameLoopThroughTheOpenGlDeviceWhenItIsChosen) {
  runWith("display-OpenGL HAL", "display/OpenGL HAL");
}

// The command-line modes: the "-player:" name is kept as its first seven
// characters in the name field of the mode, which options.txt keeps. The mode
// starts once the title scene has played.
TEST(KfgameModes, TheCommandLineNameGoesIntoOptionsCutToSevenCharacters) {
  struct Case {
    std::vector<std::string> args;
    const char* line;
  };
  const Case cases[] = {
      {{"-mode:1", "-player:ABCDEFGHIJ"}, "dxplay_spiel_name     ABCDEFG\n"},
      {{"-mode:2", "-serverip:10.0.0.5", "-player:XY"}, "dxplay_mitspiel_name  XY\n"},
  };
  for (const Case& c : cases) {
    kftest::TempFolder home;
    kftest::ScopedEnv config("XDG_CONFIG_HOME", (home / "config").c_str());
    kftest::ScopedEnv data("XDG_DATA_HOME", (home / "data").c_str());
    kftest::ScopedEnv options("ZXOPTIONS", "nosound nonet");
    // What counts is the file the exit wrote: the leak check at the end of
    // a sanitizer build (whose tracer may fail to stop the game's threads)
    // plays no part in it.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    kftest::ScopedEnv noLeakCheck("ASAN_OPTIONS", (std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0").c_str());
    std::string err;
    EXPECT_EQ(runCopy(home, c.args, "$$$ world: the command-line game starts\n", &err), 0) << err;
    EXPECT_NE(kftest::readFile(home / "options.txt").find(c.line), std::string::npos) << c.line;
  }
}

}  // namespace

namespace {

TEST(WorldModes, EveryEntryOfTheMainMenuGoesToTheModeAgain) {
  ChildProcess host(KF_TEST_PROGRAM_DIR "/world_modes", {"-mode:1", "-player:P"});
  EXPECT_EQ(host.finish(), 0) << host.err();
  EXPECT_EQ(host.out(), "cmd_host, addresses 0\ncmd_host, addresses 0\ncmd_host, addresses 0\n");
  // The server's address goes to the network layer once, not at each entry.
  ChildProcess join(KF_TEST_PROGRAM_DIR "/world_modes", {"-mode:2", "-serverip:10.0.0.5"});
  EXPECT_EQ(join.finish(), 0) << join.err();
  EXPECT_EQ(join.out(), "cmd_join, addresses 1\ncmd_join, addresses 1\ncmd_join, addresses 1\n");
}

}  // namespace
