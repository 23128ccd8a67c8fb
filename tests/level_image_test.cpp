// A level through the real start-up and frame loop: the arena file read,
// set up with two players and run for 90 frames headless through the
// software driver, then a screenshot of it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/registry.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tga_image.h"

namespace {

TEST(LevelImage, AnArenaFileBuildsAFieldThatIsDrawn) {
  kftest::TempFolder dir;
  kftest::ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").c_str());
  kftest::ScopedEnv options("ZXOPTIONS", "nosound nonet");
  PLregKey key;
  ASSERT_EQ(PLregCreateKey(PLregRootKey(PLregRoot::currentUser), "SOFTWARE\\Halmberg\\Knallfix\\renderInit", &key),
            PLregOk);
  PLregSetValue(key, "default", PLregText, "KF3", 4);  // the software driver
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
  EXPECT_TRUE(kftest::fileExists(dir / "options.txt")) << "the settings wrote their file at the end";
}

}  // namespace
