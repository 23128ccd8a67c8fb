// The monsters in the real game program: a test program (monsters_scene) puts
// one monster of each kind into an arena with a player figure under injected
// keys, through the real start-up and frame loop with the software driver.
// Every kind is there after six seconds, the walking kinds have walked, and
// the screenshots show the scene.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/game_program.h"
#include "tests/support/tga_image.h"

namespace {

constexpr int kKinds = 15;

TEST(MonstersScene, EveryKindLivesAndWalksInTheRealFrameLoop) {
  kftest::ArchiveFolder dir;
  const kftest::GameProgramRun game = kftest::runGameProgram(dir, "monsters_scene", 60000);
  ASSERT_EQ(game.exitCode, 0) << game.err;
  std::istringstream lines(game.out);
  std::string line, word;
  int kind = 0, seen = 0, walked = 0;
  double distance = 0;
  unsigned state = 0;
  while (std::getline(lines, line)) {
    if (!line.starts_with("kind ")) continue;  // the driver's state lines
    ASSERT_TRUE(std::istringstream(line) >> word >> kind >> distance >> state) << line;
    EXPECT_EQ(kind, seen) << game.out;
    EXPECT_GE(distance, 0.0) << "kind " << kind << " is gone";
    walked += distance > 0.1;
    ++seen;
  }
  EXPECT_EQ(seen, kKinds);
  EXPECT_GE(walked, kKinds - 3) << game.out;
  for (const char* name : {"dump001.tga", "dump002.tga"}) {
    const kftest::TgaImage shot = kftest::readTga(dir.read(name));
    ASSERT_EQ(shot.width, 640) << name;
    size_t lit = 0;
    for (u32 p : shot.pixels) lit += p != 0;
    EXPECT_GT(lit, 640u * 480u / 20) << name;
  }
}

}  // namespace
