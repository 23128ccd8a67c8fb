// The content in play: tests/programs/content_arena (plain "base" objects of
// the game's archive in a world-0 arena, through the real start-up and frame
// loop with the software driver and with the OpenGL device) takes its
// screenshot; the software driver's is kept in the build tree
// (content_arena.tga) for looking at. What it must show: the
// forest's green floor and walls, the figures' colours, and the fire.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/program_folder.h"
#include "tests/support/resource_test_env.h"
#include "tests/support/tga_image.h"

namespace {

// Through the software driver and through the OpenGL device: the arena is
// seen from the local game's overview, where most of its textured faces are
// small on the screen, so the device draws them from the smaller levels of
// the textures' mip chains.
TEST(ContentArena, AWorldZeroArenaWithFiguresFireAndItems) {
  for (const char* driver : {"KF3", "display-OpenGL HAL"}) {
    SCOPED_TRACE(driver);
    kftest::ArchiveFolder dir;
    const std::string config = dir.path() + "/config";
    kftest::ScopedEnv home("XDG_CONFIG_HOME", config.c_str());
    kftest::ScopedEnv options("ZXOPTIONS", "nosound nonet");
    const std::string program = kftest::prepareProgramFolder(dir, "content_arena");
    ASSERT_FALSE(program.empty());
    PLregKey key;
    ASSERT_EQ(PLregCreateKey(PLregRootKey(PLregRoot::currentUser), "SOFTWARE\\Halmberg\\Knallfix\\renderInit", &key),
              PLregOk);
    PLregSetValue(key, "default", PLregText, driver, static_cast<u32>(std::strlen(driver) + 1));

    ChildProcess game(program, {});
    ASSERT_EQ(game.finish(), 0) << game.err();
    const std::string shot = dir.read("dump001.tga");
    if (std::strcmp(driver, "KF3") == 0) kftest::writeFile(KF_BINARY_DIR "/content_arena.tga", shot);
    const kftest::TgaImage image = kftest::readTga(shot);
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);

    size_t green = 0, fire = 0, red = 0, blue = 0;
    std::set<u32> colours;
    for (u32 p : image.pixels) {
      const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
      colours.insert(p);
      green += g > r + 25 && g > b + 25;
      fire += r > 200 && g > 60 && g < 215 && b < 90;
      red += r > 150 && g < 70 && b < 70;
      blue += b > 150 && r < 90 && g < 120;
    }
    const size_t all = image.pixels.size();
    EXPECT_GT(green, all / 4) << "the forest's floor and walls";
    EXPECT_GT(fire, 150u) << "the explosion and its flames";
    EXPECT_GT(red, 30u) << "figure 0";
    EXPECT_GT(blue, 30u) << "figure 1";
    EXPECT_GT(colours.size(), 100u) << "lit and textured, not flat";
  }
}

}  // namespace

namespace {

// The contact sheet (tests/programs/contact_sheet) of the built archive,
// written into the build tree for looking at: every tile it lists shows its
// model, that is, every model draws something.
TEST(ContactSheet, EveryModelDrawsInItsTile) {
  kftest::TempFolder dir;
  kftest::ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").c_str());
  const std::string sheet = KF_BINARY_DIR "/contact_sheet.tga";
  ChildProcess program(KF_TEST_PROGRAM_DIR "/contact_sheet", {KF_BINARY_DIR "/knallfix.bit", sheet});
  ASSERT_EQ(program.finish(60000), 0) << program.err();
  const kftest::TgaImage image = kftest::readTga(kftest::readFile(sheet));
  ASSERT_GT(image.width, 0);
  constexpr int kTileW = 128, kTileH = 96;
  std::istringstream rows(kftest::readFile(sheet + ".txt"));
  int row = 0, tiles = 0;
  for (std::string line; std::getline(rows, line); ++row) {
    std::istringstream words(line.substr(line.find(':') + 1));
    int column = 0;
    for (std::string tile; words >> tile; ++column) {
      int drawn = 0;
      for (int y = row * kTileH; y < (row + 1) * kTileH; ++y)
        for (int x = column * kTileW; x < (column + 1) * kTileW; ++x)
          drawn += image.pixels[static_cast<size_t>(y) * image.width + x] != 0;
      EXPECT_GT(drawn, 20) << tile;
      ++tiles;
    }
  }
  EXPECT_GT(tiles, 250);
}

}  // namespace
