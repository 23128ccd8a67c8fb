// Local multiplayer matches through the real start-up and frame loop of the
// game's own world, driven by injected keys (tests/programs/mp_match.cpp):
// a Match of two rounds and one round of every other mode, set up on the
// match options and Name/Team screens, each round ended by the point limit,
// then the round and final results and the high-score tables; scores.txt
// keeps the winners.
// The Match's screenshot of the set-up screen is held against the reference
// image tests/reference/mp_player_setup.tga (KF_UPDATE_REFERENCES=1 writes it
// anew): the portraits stand whole beside their own lines.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/system/registry.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tga_image.h"

namespace {

struct MatchFolder {
  kftest::TempFolder home;
  kftest::ScopedEnv config{"XDG_CONFIG_HOME", (home / "config").c_str()};
  kftest::ScopedEnv data{"XDG_DATA_HOME", (home / "data").c_str()};
  kftest::ScopedEnv options{"ZXOPTIONS", "nosound nonet"};

  MatchFolder() {
    PLregKey key;
    EXPECT_EQ(PLregCreateKey(PLregRootKey(PLregRoot::currentUser), "SOFTWARE\\Halmberg\\Knallfix\\renderInit", &key),
              PLregOk);
    PLregSetValue(key, "default", PLregText, "KF3", 4);
    std::filesystem::copy_file(KF_TEST_PROGRAM_DIR "/mp_match", home / "mp_match");
    std::filesystem::copy_file(KF_BINARY_DIR "/knallfix.bit", home / "knallfix.bit");
    for (int n = 1; n <= 20; ++n) {
      const std::string name = "mp-" + std::to_string(n) + ".txt";
      std::filesystem::copy_file(std::string(KF_BINARY_DIR) + "/" + name, home / name);
    }
  }
};

void expectInOrder(const std::string& out, std::initializer_list<const char*> lines) {
  size_t at = 0;
  for (const char* line : lines) {
    const size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing, in order: " << line << "\n" << out;
    at = found + std::strlen(line);
  }
}

TEST(MpMatch, AMatchOfTwoRoundsEntersTheWinnerAndTheLoser) {
  MatchFolder folder;
  ChildProcess run(folder.home / "mp_match", {"match"});
  ASSERT_EQ(run.finish(190000), 0) << run.out() << run.err();
  // match options, set-up, the game (start_local_mp), two rounds with their
  // results, the final table, the Match table, the announcement, the losers'.
  expectInOrder(run.out(), {"front end 09da0a3f", "front end 29b84cad", "world cef75c30", "world 110018b7",
                            "world ef2e23b5", "front end ddc8988f", "world 110018b7", "front end ddc8988f",
                            "front end 129cbee8", "front end eaea9232", "front end 129cbee8", "front end 9db608f1",
                            "walked: yes"});
  const std::string scores = kftest::readFile(folder.home / "scores.txt");
  // 2 x 100 points over two rounds; the loser with 0 points.
  EXPECT_NE(scores.find("\nmatch\nANNA:100\n"), std::string::npos) << scores;
  EXPECT_NE(scores.find("\nlooser\nBEN:0\n"), std::string::npos) << scores;
  const std::string options = kftest::readFile(folder.home / "options.txt");
  EXPECT_NE(options.find("ANNA"), std::string::npos);

  const kftest::TgaImage setup = kftest::readTga(kftest::readFile(folder.home / "dump001.tga"));
  ASSERT_GT(setup.width, 0) << "no screenshot of the set-up screen";
  const std::string path = std::string(KF_SOURCE_DIR) + "/tests/reference/mp_player_setup.tga";
  if (const char* update = std::getenv("KF_UPDATE_REFERENCES"); update && std::string(update) == "1") {
    kftest::writeFile(path, kftest::tgaBytes(setup));
    return;
  }
  ASSERT_TRUE(kftest::fileExists(path)) << path;
  EXPECT_LE(kftest::pixelsApart(setup, kftest::readTga(kftest::readFile(path)), 8), 200u);
}

TEST(MpMatch, ATeamMatchEntersTheWinnersTeam) {
  MatchFolder folder;
  ChildProcess run(folder.home / "mp_match", {"team"});
  ASSERT_EQ(run.finish(190000), 0) << run.out() << run.err();
  expectInOrder(run.out(), {"front end 29b84cad", "world cef75c30", "front end ddc8988f", "front end 129cbee8",
                            "walked: yes"});
  const std::string scores = kftest::readFile(folder.home / "scores.txt");
  EXPECT_NE(scores.find("\nmatch-team\nANNA:0:100\n"), std::string::npos) << scores;
  EXPECT_NE(scores.find("\nlooser\nBEN:0\n"), std::string::npos) << scores;
}

// One round of each of the other modes: the winner in the mode's table, the
// last of the ranking in the losers' (with three players in Hero of the day,
// the two without points rank in slot order).
struct ModeCase {
  const char* mode;
  const char* winner;
  const char* loser;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.mode; }

class MpMatchMode : public testing::TestWithParam<ModeCase> {};

TEST_P(MpMatchMode, OneRoundEntersTheWinnerAndTheLoser) {
  MatchFolder folder;
  ChildProcess run(folder.home / "mp_match", {GetParam().mode});
  ASSERT_EQ(run.finish(190000), 0) << run.out() << run.err();
  expectInOrder(run.out(), {"front end 29b84cad", "world cef75c30", "front end ddc8988f", "front end 129cbee8",
                            "walked: yes"});
  const std::string scores = kftest::readFile(folder.home / "scores.txt");
  EXPECT_NE(scores.find(GetParam().winner), std::string::npos) << scores;
  EXPECT_NE(scores.find(GetParam().loser), std::string::npos) << scores;
}

INSTANTIATE_TEST_SUITE_P(Modes, MpMatchMode,
                         testing::Values(ModeCase{"king", "\nking\nANNA:100\n", "\nlooser\nBEN:0\n"},
                                         ModeCase{"king-team", "\nking-team\nANNA:0:100\n", "\nlooser\nBEN:0\n"},
                                         ModeCase{"hero", "\nhero\nANNA:100\n", "\nlooser\nCARL:0\n"}),
                         [](const testing::TestParamInfo<ModeCase>& info) {
                           std::string name = info.param.mode;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
