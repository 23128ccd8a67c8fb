// The game program itself, started headless: it registers the software
// driver, the interim driver choice picks it, and the frame loop runs until
// the process is told to end. It runs from a copy in a temporary folder
// without the publisher video, so it reaches the main menu at once, and
// writes its options.txt there.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/registry.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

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

  std::filesystem::copy_file(KF_BINARY_DIR "/kfgame", home / "kfgame");
  std::filesystem::copy_file(KF_BINARY_DIR "/knallfix.bit", home / "knallfix.bit");
  ChildProcess game(home / "kfgame", {});
  // The choice is stored before the display opens; the frame loop follows.
  for (int i = 0; i < 200 && !kftest::fileExists(renderer); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  game.signal(SIGTERM);
  EXPECT_EQ(game.finish(), 0) << game.err();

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

}  // namespace
