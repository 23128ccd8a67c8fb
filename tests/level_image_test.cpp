// A level through the real start-up and frame loop: the arena file read,
// set up with two players and run for 90 frames headless through each
// driver, then a screenshot of it.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/system/registry.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tga_image.h"

namespace {

struct LevelDriver {
  const char* test;
  const char* defaultId;  // the stored default choice: the id with '-' for '/'
};
const LevelDriver kLevelDrivers[] = {
    {"SoftwareDriver", "KF3"},
    {"OpenGlDevice", "display-OpenGL HAL"},
};

// The hedge green of the world's floor and walls: green well above red and blue.
bool isGreen(u32 p) {
  const int r = p >> 16 & 0xff, g = p >> 8 & 0xff, b = p & 0xff;
  return g > 0x50 && g > r + 0x10 && g > b + 0x10;
}

class LevelImage : public testing::TestWithParam<LevelDriver> {};

TEST_P(LevelImage, AnArenaFileBuildsAFieldThatIsDrawn) {
  kftest::TempFolder dir;
  kftest::ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").c_str());
  kftest::ScopedEnv options("ZXOPTIONS", "nosound nonet");
  PLregKey key;
  ASSERT_EQ(PLregCreateKey(PLregRootKey(PLregRoot::currentUser), "SOFTWARE\\Halmberg\\Knallfix\\renderInit", &key),
            PLregOk);
  const char* driver = GetParam().defaultId;
  PLregSetValue(key, "default", PLregText, driver, static_cast<u32>(std::strlen(driver) + 1));
  std::filesystem::copy_file(KF_TEST_PROGRAM_DIR "/level_render", dir / "level_render");
  std::filesystem::copy_file(KF_BINARY_DIR "/knallfix.bit", dir / "knallfix.bit");
  std::filesystem::copy_file(KF_SOURCE_DIR "/data/levels/mp-1.txt", dir / "mp-1.txt");

  ChildProcess game(dir / "level_render", {"mp-1.txt"});
  ASSERT_EQ(game.finish(), 0) << game.err();
  const kftest::TgaImage shot = kftest::readTga(kftest::readFile(dir / "dump001.tga"));
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480);
  // The field seen from above: its lit walls, floor and surroundings (in the
  // world's own colours) cover a good part of the picture.
  size_t lit = 0;
  for (u32 p : shot.pixels) lit += (p & 0xff) > 0x60 || (p >> 8 & 0xff) > 0x60 || (p >> 16 & 0xff) > 0x60;
  EXPECT_GT(lit, shot.pixels.size() / 10);
  // A dark corridor runs between two pillar rows in the middle of the picture.
  size_t darkInRow = 0;
  for (int x = 150; x < 490; ++x) darkInRow += (shot.pixels[static_cast<size_t>(240 * 640 + x)] & 0xff) < 0x40;
  EXPECT_GT(darkInRow, 0u);
  // The overview camera sees the textured floor and hedges from afar and at a
  // slant, where the smaller levels of their textures are sampled: inside the
  // field's border they show the floor's green almost everywhere (blocks,
  // figures and shaded sides take the rest).
  size_t green = 0, inside = 0;
  for (int y = 90; y < 400; ++y)
    for (int x = 180; x < 460; ++x, ++inside) green += isGreen(shot.pixels[static_cast<size_t>(y * 640 + x)]);
  EXPECT_GT(green, inside * 3 / 4) << green << " of " << inside << " pixels inside the field are green";
  EXPECT_TRUE(kftest::fileExists(dir / "options.txt")) << "the settings wrote their file at the end";
}

INSTANTIATE_TEST_SUITE_P(Drivers, LevelImage, testing::ValuesIn(kLevelDrivers),
                         [](const testing::TestParamInfo<LevelDriver>& info) { return std::string(info.param.test); });

}  // namespace
