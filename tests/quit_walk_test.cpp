// The quit dialog of a single-player level in the game's own world
// (tests/programs/quit_walk.cpp): Escape asks, and "yes, quit" confirmed
// with a key held as a player holds it leaves the game for the main menu,
// which stays up, with no player record left.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(QuitWalk, EscapeInALevelAsksAndYesLeavesForTheMainMenu) {
  kftest::TempFolder home;
  kftest::ScopedEnv config{"XDG_CONFIG_HOME", (home / "config").c_str()};
  kftest::ScopedEnv data{"XDG_DATA_HOME", (home / "data").c_str()};
  kftest::ScopedEnv options{"ZXOPTIONS", "nosound nonet"};
  std::filesystem::copy_file(KF_TEST_PROGRAM_DIR "/quit_walk", home / "quit_walk");
  std::filesystem::copy_file(KF_BINARY_DIR "/knallfix.bit", home / "knallfix.bit");
  std::filesystem::copy_file(KF_BINARY_DIR "/sp-1-1.txt", home / "sp-1-1.txt");
  ChildProcess walk(home / "quit_walk", {});
  ASSERT_EQ(walk.finish(100000), 0) << walk.out() << walk.err();
  const std::string& out = walk.out();
  const size_t dialog = out.find("dialog open\n");
  EXPECT_NE(dialog, std::string::npos) << out;
  EXPECT_NE(out.find("after quit: main menu, 0 records\n", dialog), std::string::npos) << out;
}

}  // namespace
