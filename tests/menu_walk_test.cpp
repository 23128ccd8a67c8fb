// The menus through the real start-up and frame loop of the game's own
// world, driven by injected keys (tests/programs/menu_walk.cpp): title scene,
// main menu, credits and back, a held Escape that a new screen does not see
// again, the multiplayer choice, and Exit with exit code 0.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>

#include "engine/resources/archives.h"
#include "platform/system/registry.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tga_image.h"

namespace {

// A folder with the program and the game's archive, the software driver as
// the stored choice; the program runs from there.
struct MenuWalkFolder {
  kftest::TempFolder home;
  kftest::ScopedEnv config{"XDG_CONFIG_HOME", (home / "config").c_str()};
  kftest::ScopedEnv data{"XDG_DATA_HOME", (home / "data").c_str()};
  kftest::ScopedEnv options{"ZXOPTIONS", "nosound nonet"};

  MenuWalkFolder() {
    PLregKey key;
    EXPECT_EQ(PLregCreateKey(PLregRootKey(PLregRoot::currentUser), "SOFTWARE\\Halmberg\\Knallfix\\renderInit", &key),
              PLregOk);
    PLregSetValue(key, "default", PLregText, "KF3", 4);
    std::filesystem::copy_file(KF_TEST_PROGRAM_DIR "/menu_walk", home / "menu_walk");
    std::filesystem::copy_file(KF_BINARY_DIR "/knallfix.bit", home / "knallfix.bit");
  }
};

TEST(MenuWalk, FromTheTitleThroughCreditsToExit) {
  MenuWalkFolder folder;
  ChildProcess walk(folder.home / "menu_walk", {});
  EXPECT_EQ(walk.finish(60000), 0) << walk.out() << walk.err();
  const std::string& out = walk.out();
  const char* expected[] = {"front end 9db608f1", "front end b12c91e6", "front end 9db608f1", "front end b92d517a",
                            "held escape: stays", "front end 9db608f1", "walked: yes", "exit code 0"};
  size_t at = 0;
  for (const char* line : expected) {
    const size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing, in order: " << line << "\n" << out;
    at = found + std::strlen(line);
  }
}

TEST(MenuWalk, ReturnThatEndsTheTitleDoesNotChooseAMainMenuItem) {
  MenuWalkFolder folder;
  ChildProcess walk(folder.home / "menu_walk", {"title-return"});
  ASSERT_EQ(walk.finish(60000), 0) << walk.out() << walk.err();
  EXPECT_NE(walk.out().find("menu stays"), std::string::npos) << walk.out();
}

TEST(MenuWalk, EveryOptionsScreenChangesASettingThatOptionsTxtKeeps) {
  MenuWalkFolder folder;
  ChildProcess walk(folder.home / "menu_walk", {"options"});
  ASSERT_EQ(walk.finish(60000), 0) << walk.out() << walk.err();
  EXPECT_NE(walk.out().find("walked: yes"), std::string::npos) << walk.out();
  const std::string options = kftest::readFile(folder.home / "options.txt");
  const char* expected[] = {"useGrid +1\n", "game_power +6\n", "polycount +1\n", "cd_off +1\n",
                            "schraeg_verboten +1\n", "eigene_sprache +1\n", "language +0\n"};
  for (const char* line : expected) EXPECT_TRUE(std::regex_search(options, std::regex(line))) << line << "\n" << options;
}

// A volume lowered on the sound screen comes back at the next start: the
// mixer keeps it (options.txt holds no volume).
TEST(MenuWalk, AVolumeChangedOnTheSoundScreenComesBackAtTheNextStart) {
  MenuWalkFolder folder;
  kftest::ScopedEnv withSound{"ZXOPTIONS", "nonet"};
  ChildProcess first(folder.home / "menu_walk", {"volume"});
  ASSERT_EQ(first.finish(60000), 0) << first.out() << first.err();
  EXPECT_NE(first.out().find("volumes 10 10 7\n"), std::string::npos) << first.out();
  ChildProcess again(folder.home / "menu_walk", {"volumes"});
  ASSERT_EQ(again.finish(60000), 0) << again.out() << again.err();
  EXPECT_NE(again.out().find("volumes 10 10 7\n"), std::string::npos) << again.out();
  EXPECT_EQ(kftest::readFile(folder.home / "options.txt").find("olume"), std::string::npos);
}

// The main menu over its backdrop through the software driver, against the
// reference image tests/reference/main_menu.tga (KF_UPDATE_REFERENCES=1
// writes it anew). It needs the backdrop's model in the game's archive.
TEST(MenuWalk, TheMainMenuMatchesItsReference) {
  ZXbitScan(KF_BINARY_DIR "/knallfix.bit");
  const bool hasBackdrop = ZXbitExists(0xa000fb60, 0);
  ZXbitReset();
  if (!hasBackdrop) GTEST_SKIP() << "no backdrop model in the archive yet";
  MenuWalkFolder folder;
  ChildProcess shot(folder.home / "menu_walk", {"screenshot"});
  ASSERT_EQ(shot.finish(60000), 0) << shot.out() << shot.err();
  const kftest::TgaImage frame = kftest::readTga(kftest::readFile(folder.home / "dump001.tga"));
  ASSERT_GT(frame.width, 0);
  const std::string path = std::string(KF_SOURCE_DIR) + "/tests/reference/main_menu.tga";
  if (const char* update = std::getenv("KF_UPDATE_REFERENCES"); update && std::string(update) == "1") {
    kftest::writeFile(path, kftest::tgaBytes(frame));
    return;
  }
  if (!kftest::fileExists(path)) GTEST_SKIP() << path << " not stored yet";
  const kftest::TgaImage reference = kftest::readTga(kftest::readFile(path));
  EXPECT_LE(kftest::pixelsApart(frame, reference, 8), 200u);
}

}  // namespace
