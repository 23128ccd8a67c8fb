// The debug console over a display surface: wrapping, scrolling, drawing only
// what changed, and the screen put back when it closes.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/console/debug_console.h"
#include "graphics/surfaces/pixel_buffer.h"
#include "platform/video/pixel_formats.h"
#include "tests/support/dd_fixture.h"

namespace {

// Runs the console on a display larger than its text area, so tests can check both the character
// cells and the pixels around them. Setup hands over a pointer to the holder, and teardown closes
// and releases the console before the display goes. The close there also runs when a test never
// opened the console or has already closed it.
struct ConsoleFixture : testing::Test {
  DirectDrawFixture dd;
  PLsurface* display = dd.surface(400, 300, PLformat565());
  ZXcomHolder holder = {display, ZXkindSurface7};

  void SetUp() override { ZXconsoleSetup(&holder); }
  void TearDown() override {
    ZXconsoleClose();
    ZXconsoleRelease();
    display->release();
  }
  std::vector<u8> screenBytes() const {
    const u8* p = display->pixelsForReading();
    return std::vector<u8>(p, p + static_cast<size_t>(display->pitch()) * display->height());
  }
};

}  // namespace

TEST_F(ConsoleFixture, TheEightyFirstCharacterWrapsAndALineFeedOnTheLastRowScrolls) {
  ZXconsolePrint(std::string(81, 'x').c_str(), 15, 0);
  i32 column, row;
  ZXconsoleCursor(&column, &row);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(ZXconsoleCharAt(0, 1), 'x');
  // The foreground colour, 15, sits in the high four bits and the background, 0, in the low four.
  EXPECT_EQ(ZXconsoleAttributeAt(0, 1), 0xF0);

  ZXconsoleSetCursor(0, 0);
  ZXconsolePrint("top", 14, 1);
  ZXconsoleSetCursor(0, 23);
  ZXconsolePrint("last\nnext", 15, 0);
  EXPECT_EQ(ZXconsoleCharAt(0, 22), 'l') << "the last row moved up";
  EXPECT_EQ(ZXconsoleCharAt(0, 23), 'n');
  EXPECT_EQ(ZXconsoleCharAt(0, 0), 'x') << "row 1 became row 0";
  // "next" fills columns 0 to 3 only, so column 5 shows what scrolling leaves in a fresh row.
  EXPECT_EQ(ZXconsoleAttributeAt(5, 23), 0) << "the new last row";

  // Out-of-range positions are clamped to the grid, here to column 0 and row 23.
  ZXconsoleSetCursor(-5, 99);
  ZXconsoleCursor(&column, &row);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 23);
  ZXconsoleSetCursor(3, 0);
  // From column 3 the tab moves on to column 8.
  ZXconsolePrint("\tT", 15, 0);
  EXPECT_EQ(ZXconsoleCharAt(8, 0), 'T');
}

TEST_F(ConsoleFixture, OpenDrawsAndCloseRestoresTheScreen) {
  CXbuf screen;
  screen.fromSurface(display);
  screen.fill(nullptr, 0x5AA5);
  const std::vector<u8> before = screenBytes();
  ZXconsoleOpen();
  EXPECT_TRUE(ZXconsoleShown());
  EXPECT_NE(screenBytes(), before);
  ZXconsolePrint("Hallo", 10, 1);
  const u32 drawn = ZXconsoleCellsDrawn();
  ZXconsoleSetCursor(0, 0);
  ZXconsolePrint("Hallo", 10, 1);
  EXPECT_EQ(ZXconsoleCellsDrawn(), drawn) << "the same text at the same place draws nothing";
  // Bright green on blue: the text cell's colours in the display's format.
  screen.lock();
  bool sawGreen = false, sawBlue = false;
  // Five characters, each 4 pixels wide and 8 high, cover exactly these 20 by 8 pixels.
  for (i32 y = 0; y < 8; ++y)
    for (i32 x = 0; x < 20; ++x) {
      u32 v = PLreadPixel(screen.pixels + y * screen.pitch + x * 2, 2);
      sawGreen |= v == screen.pixelOf(85, 255, 85);
      sawBlue |= v == screen.pixelOf(0, 0, 170);
    }
  screen.unlock();
  EXPECT_TRUE(sawGreen);
  EXPECT_TRUE(sawBlue);
  ZXconsoleClose();
  EXPECT_EQ(screenBytes(), before);
}

TEST_F(ConsoleFixture, ShownScrollMovesThePixelsUp) {
  ZXconsoleOpen();
  ZXconsoleSetCursor(0, 1);
  ZXconsolePrint("W", 15, 0);
  // A copy, since the scroll overwrites these pixels; text row 1 covers pixel rows 8 to 15.
  std::vector<u8> row1(display->pixelsForReading() + 8 * display->pitch(),
                       display->pixelsForReading() + 16 * display->pitch());
  ZXconsoleSetCursor(0, 23);
  // The line feed on row 23 scrolls; the z lands on the last row, away from the rows compared.
  ZXconsolePrint("\nz", 15, 0);
  std::vector<u8> row0(display->pixelsForReading(), display->pixelsForReading() + 8 * display->pitch());
  // Within the console's 320 pixels the line moved; beyond them nothing did.
  for (int y = 0; y < 8; ++y)
    EXPECT_EQ(std::memcmp(&row0[y * display->pitch()], &row1[y * display->pitch()], 320 * 2), 0) << y;
}
