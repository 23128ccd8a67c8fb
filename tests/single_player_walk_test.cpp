// The single-player campaign through the real start-up and frame loop of the
// game's own world, archive and level files (tests/programs/
// single_player_walk.cpp): profile, the first world's scene, sp-1-1 to
// sp-1-5 each ended by walking the figure into the opened exit with the
// arrow keys, the tally and "Save and continue" (once with an item moved in
// the inventory panel), the profile record saved after each level, and the
// second world's scene at the end; nothing frozen from level to level and
// the music asked for again after its track, also after a game over.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

// A folder of the walk's own: the program, the archive and the levels, and
// the user folders below it.
struct WalkHome {
  WalkHome() {
    std::filesystem::copy_file(KF_TEST_PROGRAM_DIR "/single_player_walk", home / "single_player_walk");
    std::filesystem::copy_file(KF_BINARY_DIR "/knallfix.bit", home / "knallfix.bit");
    for (const char* name : {"sp-1-1.txt", "sp-1-2.txt", "sp-1-3.txt", "sp-1-4.txt", "sp-1-5.txt", "sp-2-1.txt",
                             "sp-2-2.txt"})
      std::filesystem::copy_file(std::string(KF_BINARY_DIR) + "/" + name, home / name);
  }
  kftest::TempFolder home;
  kftest::ScopedEnv config{"XDG_CONFIG_HOME", (home / "config").c_str()};
  kftest::ScopedEnv data{"XDG_DATA_HOME", (home / "data").c_str()};
  kftest::ScopedEnv options{"ZXOPTIONS", "nosound nonet"};
};

TEST(SinglePlayerWalk, FiveLevelsOfTheFirstWorldIntoTheSecond) {
  WalkHome walkHome;
  const kftest::TempFolder& home = walkHome.home;
  ChildProcess walk(home / "single_player_walk", {});
  ASSERT_EQ(walk.finish(900000), 0) << walk.out() << walk.err();
  const std::string& out = walk.out();
  // After each level the saved profile holds the next level of world 0.
  // The figure walks into each exit; the item moved with the keys in the
  // first level's inventory panel is in the saved game.
  // Nothing stays frozen from one level to the next, and the world's track
  // is asked for again after its end on the save choice of the first two.
  const char* expected[] = {"playing sp-1-1", "frozen: none", "reached the exit", "music: track 3 again",
                            "record 1 0 1 ", "panel: stock 0 -1, items of kind 2 +1",
                            "playing sp-1-2", "frozen: none", "reached the exit", "music: track 3 again",
                            "record 1 0 2 ",
                            "playing sp-1-3", "frozen: none", "reached the exit", "record 1 0 3 ",
                            "playing sp-1-4", "frozen: none", "reached the exit", "record 1 0 4 ",
                            "playing sp-1-5", "frozen: none", "reached the exit", "record 1 1 0 ",
                            "second world intro", "walked: yes"};
  size_t at = 0;
  for (const char* line : expected) {
    const size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing, in order: " << line << "\n" << out;
    at = found + std::strlen(line);
  }

  // A second start: the profile goes on in the second world with its lives,
  // points and items; "Save and exit" saves the next level and returns to the menu.
  const size_t recordAt = out.find("record 1 1 0 ");
  const std::string saved = out.substr(recordAt + 13, out.find('\n', recordAt) - recordAt - 13);
  ChildProcess again(home / "single_player_walk", {"resume"});
  ASSERT_EQ(again.finish(300000), 0) << again.out() << again.err();
  const std::string& out2 = again.out();
  EXPECT_NE(out2.find("continued 1 0 " + saved), std::string::npos) << saved << "\n" << out2;
  EXPECT_NE(out2.find("record 1 1 1 "), std::string::npos) << out2;
  EXPECT_NE(out2.find("main menu, 0 records"), std::string::npos) << out2;
  // The menu's track repeats in the main menu, also after a game over, and
  // nothing of the ended game stays frozen.
  const char* expected2[] = {"main menu, 0 records", "music: track 2 again", "game over",
                             "main menu after the game over", "frozen: none", "music: track 2 again", "walked: yes"};
  at = 0;
  for (const char* line : expected2) {
    const size_t found = out2.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing, in order: " << line << "\n" << out2;
    at = found + std::strlen(line);
  }
}

// Killed right after "Save and continue" (no clean exit): the next start
// goes on at the saved level with the saved lives, points and items.
TEST(SinglePlayerWalk, KilledRightAfterASaveResumesWhereItSaved) {
  WalkHome walkHome;
  const kftest::TempFolder& home = walkHome.home;
  ChildProcess walk(home / "single_player_walk", {"killed"});
  ASSERT_TRUE(walk.waitForOutput("waiting to be killed", 300000)) << walk.out() << walk.err();
  walk.signal(SIGKILL);
  ASSERT_EQ(walk.finish(30000), 128 + SIGKILL) << walk.out() << walk.err();
  const std::string& out = walk.out();
  const size_t recordAt = out.find("record 1 0 1 ");
  ASSERT_NE(recordAt, std::string::npos) << out;
  const std::string saved = out.substr(recordAt + 13, out.find('\n', recordAt) - recordAt - 13);

  ChildProcess again(home / "single_player_walk", {"resume"});
  ASSERT_EQ(again.finish(300000), 0) << again.out() << again.err();
  EXPECT_NE(again.out().find("continued 0 1 " + saved), std::string::npos) << saved << "\n" << again.out();
  EXPECT_NE(again.out().find("record 1 0 2 "), std::string::npos) << again.out();
}

}  // namespace
