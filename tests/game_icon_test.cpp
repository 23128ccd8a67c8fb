// The game's icon drawn by our texture tool: clear around the bomb, opaque
// on it, written as a PNG of its side, and the two icons the build puts next
// to the game (knallfix-48.png, knallfix-256.png) are PNG files of their sides.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_folder.h"
#include "tools/texgen/game_icon.h"

namespace {

// The side a PNG file's header gives, width and height alike; 0 otherwise.
u32 pngSide(const std::string& file) {
  if (file.size() < 24 || file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || file.compare(12, 4, "IHDR") != 0) return 0;
  auto at = [&](size_t i) {
    return static_cast<u32>(static_cast<u8>(file[i])) << 24 | static_cast<u32>(static_cast<u8>(file[i + 1])) << 16 |
           static_cast<u32>(static_cast<u8>(file[i + 2])) << 8 | static_cast<u32>(static_cast<u8>(file[i + 3]));
  };
  return at(16) == at(20) ? at(16) : 0;
}

TEST(GameIcon, ClearAroundOpaqueOnTheBombAtEverySide) {
  for (int side : {48, 256}) {
    SCOPED_TRACE(side);
    const std::vector<u8> rgba = texgen::gameIcon(side);
    ASSERT_EQ(rgba.size(), static_cast<size_t>(side) * side * 4);
    auto alpha = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * side + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0) << "top left";
    EXPECT_EQ(alpha(0, side - 1), 0) << "bottom left";
    EXPECT_EQ(alpha(side / 2, side * 5 / 8), 255) << "the bomb's body";
    const u8* body = &rgba[(static_cast<size_t>(side * 5 / 8) * side + side / 2) * 4];
    EXPECT_LT(body[0], 128) << "a dark bomb";
    const u8* spark = &rgba[(static_cast<size_t>(side * 11 / 64) * side + side * 51 / 64) * 4];
    EXPECT_GT(spark[0], 200) << "a bright spark";
  }
  kftest::TempFolder dir;
  std::string error;
  ASSERT_TRUE(texgen::writeGameIcon(48, dir / "icon.png", error)) << error;
  EXPECT_EQ(pngSide(kftest::readFile(dir / "icon.png")), 48u);
  EXPECT_FALSE(texgen::writeGameIcon(48, dir / "missing/icon.png", error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

TEST(GameIcon, TheBuildPutsBothSidesNextToTheGame) {
  EXPECT_EQ(pngSide(kftest::readFile(KF_BINARY_DIR "/knallfix-48.png")), 48u);
  EXPECT_EQ(pngSide(kftest::readFile(KF_BINARY_DIR "/knallfix-256.png")), 256u);
  const std::string notice = kftest::readFile(KF_BINARY_DIR "/licences.txt");
  for (const char* name : {"SDL2", "OpenAL Soft", "ENet", "FFmpeg", "GTK", "FreeType", "zlib", "minizip", "DejaVu",
                           "Bitstream Vera"})
    EXPECT_NE(notice.find(name), std::string::npos) << name;
}

}  // namespace
