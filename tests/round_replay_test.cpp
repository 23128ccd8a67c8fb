// A round is a function of its seed and its inputs: the network game and
// every whole-game test rely on it. A test program (round_replay) plays a
// scripted round through the real start-up and frame loop, single player on
// a shipped level with its monsters and a four-player match on a shipped
// arena with ten monsters, both with bombs going off, and prints a digest of
// every object's fields by value for every frame. Played twice in one
// process, the second round must give the first's digests frame by frame and
// the same final picture; played in two processes, the same.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game_program.h"

namespace {

struct Mode {
  const char* name;
  const char* arenaFile;
  std::vector<const char*> classes;  // what the round must have had
};
const Mode kModes[] = {
    {"single", "sp-1-3.txt", {"timed_bomb", "explosion_flame", "destructible_block", "g_ameise", "g_baer"}},
    {"local", "mp-3.txt", {"timed_bomb", "explosion_flame", "upgrade_item", "g_ameise", "g_kanone"}},
};

void PrintTo(const Mode& mode, std::ostream* os) { *os << mode.name; }

kftest::GameProgramRun play(const kftest::ArchiveFolder& dir, const Mode& mode, bool twice) {
  std::filesystem::copy_file(std::string(KF_BINARY_DIR "/") + mode.arenaFile, dir.file(mode.arenaFile));
  std::vector<std::string> args = {mode.name};
  if (twice) args.push_back("twice");
  return kftest::runGameProgram(dir, "round_replay", 110000, args);
}

void expectAFullRound(const Mode& mode, const std::string& out) {
  const size_t at = out.find("classes ");
  ASSERT_NE(at, std::string::npos) << out;
  const std::string classes = out.substr(at, out.find('\n', at) - at) + " ";
  for (const char* name : mode.classes)
    EXPECT_NE(classes.find(std::string(" ") + name + " "), std::string::npos)
        << "no " << name << " in the round: " << classes;
}

std::string frameLines(const std::string& out) {
  std::istringstream lines(out);
  std::string line, frames;
  while (std::getline(lines, line))
    if (line.starts_with("frame ")) frames += line + "\n";
  return frames;
}

class RoundReplay : public ::testing::TestWithParam<Mode> {};

TEST_P(RoundReplay, TheSameRoundTwiceInOneProcess) {
  kftest::ArchiveFolder dir;
  const kftest::GameProgramRun run = play(dir, GetParam(), true);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("round done"), std::string::npos) << run.out;
  expectAFullRound(GetParam(), run.out);
  EXPECT_NE(dir.read("dump001.tga"), "<missing>");
  EXPECT_TRUE(dir.read("dump001.tga") == dir.read("dump002.tga")) << "the final pictures differ";
}

TEST_P(RoundReplay, TheSameRoundInTwoProcesses) {
  kftest::ArchiveFolder first;
  const kftest::GameProgramRun a = play(first, GetParam(), false);
  kftest::ArchiveFolder second;
  const kftest::GameProgramRun b = play(second, GetParam(), false);
  ASSERT_EQ(a.exitCode, 0) << a.err;
  ASSERT_EQ(b.exitCode, 0) << b.err;
  expectAFullRound(GetParam(), a.out);
  const std::string framesA = frameLines(a.out), framesB = frameLines(b.out);
  EXPECT_GT(framesA.size(), 0u);
  EXPECT_EQ(framesA, framesB);
  EXPECT_TRUE(first.read("dump001.tga") == second.read("dump001.tga")) << "the final pictures differ";
}

INSTANTIATE_TEST_SUITE_P(Modes, RoundReplay, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace
