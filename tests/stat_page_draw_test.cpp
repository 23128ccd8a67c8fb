// The statistics page on screen: the frame counters set by the drawing and
// the page's lines in the built-in font.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/stats/counters.h"
#include "engine/stats/stat_page_draw.h"
#include "graphics/surfaces/buf_text.h"
#include "graphics/surfaces/pixel_buffer.h"
#include "platform/system/clock.h"
#include "platform/video/pixel_formats.h"
#include "program/shell.h"
#include "tests/support/dd_fixture.h"

namespace {

// Walks the linked list of registered counters and compares whole names, so the text must match to
// the letter, unit included; null means that no counter has the name.
const CStatCounter* counter(const char* name) {
  for (const CStatCounter* c = CStatCounter::first(); c; c = c->next)
    if (std::strcmp(c->name, name) == 0) return c;
  return nullptr;
}

}  // namespace

// With the test clock moved 20 ms before each draw, the rate must come out as 1000 / 20 = 50. The
// frame times set add up to 1 + 2 + 3 + 4 + 5 = 15 ms, and the 5 ms left of the 20 equal the value
// expected for misc.
TEST(StatPageDraw, TwentyMillisecondFramesShowFifty) {
  PLtestClockInstall();
  ZXgameTimeBase = 0;
  ZXstatsDraw();  // the first draw has no previous frame
  for (int i = 0; i < 7; ++i) {
    // Set anew in each pass because the draw clears the times, as the check on render below shows.
    ZXshell.frameTimes = {1, 2, 3, 4, 5, 0};
    PLtestClockAdvance(20);
    ZXstatsDraw();
    EXPECT_FLOAT_EQ(counter("Time: total [ms]")->current, 20.0f);
    EXPECT_FLOAT_EQ(counter("Time: misc [ms]")->current, 5.0f);
    EXPECT_FLOAT_EQ(counter("Time: physics [ms]")->current, 4.0f);
    EXPECT_EQ(ZXshell.frameTimes.render, 0.0f) << "the frame times start again";
    ZXstatPageFrame();
  }
  EXPECT_FLOAT_EQ(counter("FPS")->average(), 50.0f);
  PLtestClockRemove();
}

TEST(StatPageDraw, PagePrintsItsLinesWhiteOnBlack) {
  DirectDrawFixture f;
  CXbuf page, reference;
  for (CXbuf* b : {&page, &reference}) {
    PLsurface* s = f.surface(400, 300, PLformat565());
    b->fromSurface(s);
    s->release();
  }
  // Both buffers start from the same colour, so the comparison covers the background too and a
  // stray pixel beside the text is found.
  page.fill(nullptr, 0x1111);
  reference.fill(nullptr, 0x1111);
  page.lock();
  ZXstatPagePrint(&page);
  reference.lock();
  i32 y = 10;
  for (const std::string& line : ZXstatPageLines()) {
    ZXbufDrawText(&reference, {10, y}, line.c_str(), 0, 0xFFFFFFFF);
    y += 8;
  }
  // Each line moves y by 8 from 10, so passing 74 takes at least nine lines.
  EXPECT_GT(y, 10 + 8 * 8) << "the frame counters are on the page";
  // A row is 400 pixels of 2 bytes, hence 800; rows are found through each buffer's own pitch, and
  // bytes beyond the 800 are not compared.
  for (i32 row = 0; row < 300; ++row)
    ASSERT_EQ(std::memcmp(page.pixels + row * page.pitch, reference.pixels + row * reference.pitch, 800), 0) << row;
  EXPECT_EQ(PLreadPixel(page.pixels + 10 * page.pitch + 9 * 2, 2), 0x1111u) << "left of the page";
  page.unlock();
  reference.unlock();
}
