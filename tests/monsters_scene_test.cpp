// The monsters in the real game program: a test program (monsters_scene) puts
// one monster of each kind into an arena with a player figure under injected
// keys, through the real start-up and frame loop with the software driver.
// Every kind is there after six seconds and has walked, and the screenshots
// show the scene moving.

#include <gtest/gtest.h>

#include <set>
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
  int kind = 0, seen = 0;
  double distance = 0;
  unsigned state = 0;
  while (std::getline(lines, line)) {
    if (!line.starts_with("kind ")) continue;  // the driver's state lines
    ASSERT_TRUE(std::istringstream(line) >> word >> kind >> distance >> state) << line;
    EXPECT_EQ(kind, seen) << game.out;
    EXPECT_GE(distance, 0.0) << "kind " << kind << " is gone";
    EXPECT_GT(distance, 0.1) << "kind " << kind << " has not walked";
    ++seen;
  }
  EXPECT_EQ(seen, kKinds);
  // Both shots show a textured, lit scene, and it has moved between them
  // (the camera follows the walking figure, the monsters go their ways).
  kftest::TgaImage shots[2];
  for (int i = 0; i < 2; ++i) {
    const std::string name = "dump00" + std::to_string(i + 1) + ".tga";
    shots[i] = kftest::readTga(dir.read(name));
    ASSERT_EQ(shots[i].width, 640) << name;
    EXPECT_GT(std::set<u32>(shots[i].pixels.begin(), shots[i].pixels.end()).size(), 50u) << name;
  }
  size_t changed = 0;
  for (size_t i = 0; i < shots[0].pixels.size(); ++i) changed += shots[0].pixels[i] != shots[1].pixels[i];
  EXPECT_GT(changed, shots[0].pixels.size() / 8) << "the scene moved";
}

}  // namespace
