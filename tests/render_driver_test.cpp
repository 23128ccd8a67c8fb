// The render-driver interface: driver records, opening through the option
// fall-backs, the screen copy, the engine's own slots, the guard of empty
// slots, and a frame drawn through the table into the back buffer and shown
// in the SDL window.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "graphics/render/render_driver.h"
#include "graphics/surfaces/buf_text.h"
#include "graphics/surfaces/pixel_buffer.h"
#include "platform/video/dd_present.h"
#include "platform/video/messages.h"
#include "platform/video/pixel_formats.h"
#include "platform/video/window_sdl.h"
#include "tests/support/crash_box.h"
#include "tests/support/dd_fixture.h"
#include "tests/support/memory_driver.h"
#include "tests/support/recording_driver.h"

namespace {

const std::vector<ZXrenderMode> kModes = {{640, 480, ZXdepth16 | ZXdepth32, 0}, {800, 600, ZXdepth16, 0}};

// The driver list and the recording driver outlive a single test. SetUp therefore empties the list
// and the recorded calls, and TearDown undoes what a test put into the driver's behaviour.
class RenderDriverTest : public testing::Test {
 protected:
  void SetUp() override {
    ZXrenderDriversFree();
    recording = &recordingDriver();
    recording->calls.clear();
    window = PLwindowCreate("render test", PLdefWindowProc);
    ASSERT_NE(window, nullptr) << PLwindowError();
  }
  void TearDown() override {
    // The driver is closed while the window it was opened on still exists.
    ZXrenderShutdown();
    PLwindowDestroy(window);
    recording->behaviour = memoryDriverEntries();
  }
  // The flags of each full-screen try, in the order of the tries; they are the fourth argument,
  // after window, driver and mode.
  std::vector<i64> openFlagsTried() const {
    std::vector<i64> flags;
    for (const RecordedCall& c : recording->calls)
      if (c.name == "OpenFullscreen") flags.push_back(c.intArg(3));
    return flags;
  }

  RecordingDriver* recording = nullptr;
  PLwindow* window = nullptr;
};

// Opens only once triple buffering, truecolour and deep z are all gone.
bool openPlainOnly(PLwindow* window, i32 driver, i32 mode, u32 flags) {
  if (flags & (ZXrenderOpenTripleBuffer | ZXrenderOpenTrueColour | ZXrenderOpenDeepZ)) return false;
  return memoryDriverEntries().openFullscreen(window, driver, mode, flags);
}
bool refuseAll(PLwindow*, i32, i32, u32) { return false; }

// Gives a window pixel as 0xRRGGBB whatever the window's own format is, so tests can compare it
// with plain colours. The surface is fetched anew on each call, as SDL may replace it.
u32 windowPixel(PLwindow* window, int x, int y) {
  SDL_Surface* s = SDL_GetWindowSurface(PLwindowSdl(window));
  const u8* p = static_cast<const u8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  u32 v = PLreadPixel(p, s->format->BytesPerPixel);
  u8 r, g, b;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  return (u32{r} << 16) | (u32{g} << 8) | b;
}

// Equal but for what a 565 surface cannot hold.
bool near565(u32 shown, u32 colour) {
  // Five bits for a channel lose the lower three of eight, so a value may be off by up to 7. Each
  // channel is compared by itself.
  for (int shift : {0, 8, 16}) {
    const int a = (shown >> shift) & 0xFF, b = (colour >> shift) & 0xFF;
    if (a - b > 7 || b - a > 7) return false;
  }
  return true;
}

}  // namespace

TEST_F(RenderDriverTest, RecordsAreBoundedAndCountedOnlyWithModes) {
  EXPECT_EQ(ZXrenderGetDriver(0), nullptr);
  ZXrenderDriver* empty = ZXrenderNextRecord();
  ASSERT_NE(empty, nullptr);
  // A record that is not counted takes up no place: the next device added still gets index 0.
  EXPECT_FALSE(ZXrenderCountRecord(empty)) << "no display mode";
  for (int i = 0; i < ZXrenderDriverMax; ++i) EXPECT_EQ(recording->add("d", "d", kModes), i);
  EXPECT_EQ(ZXrenderNextRecord(), nullptr) << "an eleventh device is not offered";
  EXPECT_EQ(recording->add("eleventh", "e", kModes), -1);
  EXPECT_EQ(ZXrenderDriverCount(), 10);
  EXPECT_EQ(ZXrenderGetDriver(10), nullptr);
  EXPECT_EQ(ZXrenderGetDriver(-1), nullptr);
  EXPECT_EQ(ZXrenderGetDriver(9)->present, 1);
  // Driver 3 has the same two modes as the rest, so mode 1 is 800 x 600 and index 2 is the first
  // one out of range.
  u32 w = 0, h = 0;
  EXPECT_TRUE(ZXrenderGetModeSize(3, 1, &w, &h));
  EXPECT_EQ(w, 800u);
  EXPECT_EQ(h, 600u);
  EXPECT_FALSE(ZXrenderGetModeSize(3, 2, &w, &h)) << "mode index equal to the number of modes";
  EXPECT_FALSE(ZXrenderGetModeSize(3, -1, &w, &h));
  EXPECT_FALSE(ZXrenderGetModeSize(10, 0, &w, &h));

  ZXrenderDriver* named = ZXrenderGetDriver(0);
  ZXrenderSetNames(named, std::string(400, 'n').c_str(), "display/device");
  // 255 characters and the terminator are what is kept of the 400.
  EXPECT_EQ(std::string(named->name).size(), 255u) << "cut to the buffer";
  EXPECT_STREQ(named->id, "display/device");
}

TEST_F(RenderDriverTest, OpenStepsThroughTheOptionSets) {
  const i32 d = recording->add("picky", "picky", kModes);
  recording->behaviour.openFullscreen = openPlainOnly;
  const u32 asked = ZXrenderOpenTripleBuffer | ZXrenderOpenTrueColour | ZXrenderOpenZBuffer | ZXrenderOpenDeepZ |
                    ZXrenderOpenScreenCopy;
  ASSERT_TRUE(ZXrenderSetMode(window, d, 0, asked));
  // Every combination of the three options is tried once. Bit 01 changes with each try, 40 with
  // every second and 02 after four, so 53 is followed by 52, 13 and 12 before 51. Bit 10, the z
  // buffer, is never given up, and the last try is the first that openPlainOnly accepts.
  EXPECT_EQ(openFlagsTried(), (std::vector<i64>{0x53, 0x52, 0x13, 0x12, 0x51, 0x50, 0x11, 0x10}));
  EXPECT_TRUE(ZXrenderIsOpen());
  ASSERT_NE(ZXrenderScreenCopy(), nullptr) << "asked for with 0x20, never passed to the driver";
  EXPECT_EQ(ZXrenderScreenCopy()->width, 640);
  EXPECT_EQ(ZXrenderScreenCopy()->height, 480);
  EXPECT_EQ(ZXrenderGetCaps()->zBuffer, 1);
}

TEST_F(RenderDriverTest, FlagsLackingAnOptionRepeatTheSameTry) {
  const i32 d = recording->add("none", "none", kModes);
  recording->behaviour.openFullscreen = refuseAll;
  EXPECT_FALSE(ZXrenderSetMode(window, d, 0, ZXrenderOpenZBuffer)) << "a failed open is reported";
  // With none of the three options asked for there is nothing to take away, yet all eight tries
  // are made, each with the z buffer's 0x10.
  EXPECT_EQ(openFlagsTried(), std::vector<i64>(8, 0x10));
  EXPECT_FALSE(ZXrenderIsOpen());
  EXPECT_EQ(ZXrenderScreenCopy(), nullptr);
}

TEST_F(RenderDriverTest, WindowedReopenTriesOnceWithoutScreenCopy) {
  const i32 d = recording->add("w", "w", kModes);
  ASSERT_TRUE(ZXrenderSetModeWindowed(window, d, 320, 200, ZXrenderOpenScreenCopy | ZXrenderOpenZBuffer));
  ASSERT_EQ(recording->count("OpenWindowed"), 1);
  // The windowed open has width and height in place of the mode, so its flags are the fifth
  // argument. The screen copy's bit has been taken out.
  EXPECT_EQ(recording->calls.front().intArg(4), ZXrenderOpenZBuffer);
  EXPECT_EQ(ZXrenderScreenCopy(), nullptr);
  i32 w = 0, h = 0;
  ZXrenderGetSize(&w, &h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 200);
  ZXrenderShutdown();
  EXPECT_FALSE(ZXrenderIsOpen());
  EXPECT_EQ(recording->names().back(), "Close");
}

TEST_F(RenderDriverTest, EngineSlotsAndDebugView) {
  // The memory driver's own record leaves 37, 38, 40 and 41 to the engine.
  const i32 d = memoryDriverRegister("plain", "plain", memoryDriverEntries(), kModes);
  ASSERT_TRUE(ZXrenderSetMode(window, d, 0, ZXrenderOpenScreenCopy));
  EXPECT_EQ(ZXrenderTable.setDebugView, &ZXrenderCycleDebugView);
  EXPECT_EQ(ZXrenderQueryDebugView(), ZXdebugViewNormal);
  // Passing -1 moves on to the next view. Three such steps lead from normal back to normal, while
  // a 2 picks the overdraw view directly.
  ZXrenderSetDebugView(-1);
  EXPECT_EQ(ZXrenderQueryDebugView(), ZXdebugViewWireframe);
  ZXrenderSetDebugView(-1);
  ZXrenderSetDebugView(-1);
  EXPECT_EQ(ZXrenderQueryDebugView(), ZXdebugViewNormal);
  ZXrenderSetDebugView(2);
  EXPECT_EQ(ZXrenderGetDebugView(), ZXdebugViewOverdraw);

  // Save and restore the screen through the screen copy.
  CXbuf* screen = ZXrenderGetScreenBuffer();
  // A null rectangle fills the whole screen. The save has to come before the fill with 0, or the
  // restore would bring back nothing to tell apart.
  screen->fill(nullptr, 0x1234);
  ZXrenderSaveScreenSlot();
  screen->fill(nullptr, 0);
  ZXrenderRestoreScreenSlot();
  screen->lock();
  // The last pixel of the last row is read, 639 pixels of 2 bytes in, so a copy that stopped early
  // would show up.
  EXPECT_EQ(PLreadPixel(screen->pixels + 479 * screen->pitch + 639 * 2, 2), 0x1234u);
  screen->unlock();
  // The buffer handed out belongs to the caller, who deletes it after unlocking.
  delete screen;
}

TEST_F(RenderDriverTest, EmptySlotEndsTheProgram) {
  // The block runs in a process of its own, because the empty slot ends the program. Opening needs
  // only the two entries filled in here, so BeginFrame is the first to meet an empty one. The
  // crash text goes to stderr, where the pattern is looked for.
  EXPECT_EXIT(
      {
        KFcrashBoxToStderr();
        ZXrenderEntries few = {};
        few.openFullscreen = memoryDriverEntries().openFullscreen;
        few.getSize = memoryDriverEntries().getSize;
        const i32 d = memoryDriverRegister("few", "few", few, kModes);
        if (ZXrenderSetMode(window, d, 0, 0)) ZXrenderBeginFrame();
      },
      testing::ExitedWithCode(250), "CRASH: RenderFunc not implemented");
}

// Opens a driver through the table, draws into the back buffer through the
// pixel buffers and presents the frames in the SDL window.
TEST_F(RenderDriverTest, FramesDrawnInTheBackBufferAreShownInTheWindow) {
  const i32 d = recording->add("memory", "mem", kModes);
  ASSERT_TRUE(ZXrenderSetMode(window, d, 0, ZXrenderOpenTripleBuffer | ZXrenderOpenZBuffer));
  i32 ww = 0, wh = 0;
  PLwindowSize(window, &ww, &wh);
  // The frame keeps its 4:3 shape in a window of any size, so the lambda below scales frame
  // coordinates into this rectangle before it reads a pixel.
  const PLrect place = PLddFitRect(640, 480, ww, wh);
  auto windowAt = [&](int x, int y) {  // a pixel of the frame, in window coordinates
    return windowPixel(window, place.left + x * (place.right - place.left) / 640,
                       place.top + y * (place.bottom - place.top) / 480);
  };

  // The left and right halves of three frames. Neither half has the same colour in two frames
  // running, so a present that showed the frame before would fail.
  const u32 colours[3][2] = {{0xFF0000, 0x0000FF}, {0x00FF00, 0xFFFFFF}, {0xFF00FF, 0x00FF00}};
  for (const auto& frame : colours) {
    ZXrenderBeginFrame();
    ZXrenderClear(0);
    CXbuf* screen = ZXrenderGetScreenBuffer();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->bytesPerPixel, 2);
    const PLrect left = {0, 0, 320, 480}, right = {320, 0, 640, 480};
    // pixelOf turns 8-bit channels into the surface's own 16-bit value, so the fill does not
    // depend on how the bits are laid out.
    screen->fill(&left, screen->pixelOf(frame[0] >> 16, (frame[0] >> 8) & 0xFF, frame[0] & 0xFF));
    screen->fill(&right, screen->pixelOf(frame[1] >> 16, (frame[1] >> 8) & 0xFF, frame[1] & 0xFF));
    // The fills are done without a lock; the text is drawn while the buffer is locked. It is
    // unlocked and deleted before the frame ends.
    screen->lock();
    ZXbufDrawText(screen, {0, 0}, "FRAME", 0, 0xFFFF);
    screen->unlock();
    delete screen;
    ZXrenderEndFrame();
    ZXrenderPresent(0, 0);

    // Both points lie well below the text in the top left corner and far from the edge between the
    // halves, so scaling cannot mix another colour in.
    EXPECT_TRUE(near565(windowAt(100, 300), frame[0])) << std::hex << windowAt(100, 300);
    EXPECT_TRUE(near565(windowAt(500, 300), frame[1])) << std::hex << windowAt(500, 300);
  }
  EXPECT_EQ(recording->count("Present"), 3);
  EXPECT_EQ(recording->count("GetScreenBuffer"), 3);
  // Only a window wider than 4:3 has a strip beside the frame to look at.
  if (place.left > 0) EXPECT_EQ(windowPixel(window, 0, wh / 2), 0u) << "black beside the frame";
}

TEST(DisplayFit, AspectKeptAndCentred) {
  struct Case {
    u32 w, h;
    i32 ww, wh;
    PLrect expected;
  } cases[] = {
      {640, 480, 1920, 1080, {240, 0, 1680, 1080}},
      {640, 480, 1024, 768, {0, 0, 1024, 768}},
      {1280, 1024, 1280, 1024, {0, 0, 1280, 1024}},
      {800, 600, 1000, 1000, {0, 125, 1000, 875}},
  };
  // The smaller of the two scales counts. For 640 x 480 in 1920 x 1080 it is 2.25 from the height:
  // the frame gets 1440 wide, and half of the 480 left over is 240. For 800 x 600 in 1000 x 1000
  // it is 1.25 from the width, which leaves 125 above and below.
  for (const Case& c : cases) {
    PLrect r = PLddFitRect(c.w, c.h, c.ww, c.wh);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
}

// A show puts into the window exactly what SDL's own conversion of the frame
// to the window's format gives, copied one to one or scaled onto black.
TEST_F(RenderDriverTest, ShowMatchesSdlsConversionPixelForPixel) {
  struct Case {
    PLpixelFormat format;
    bool fullscreen;
    int windowWidth, windowHeight;
    int width = 160, height = 120;  // the frame's
  };
  // The frame is 160 x 120 unless a case ends with two more numbers. At 401 x 300 it scales by 2.5
  // to 400 x 300, hence the one black column; at 500 x 240 it doubles to 320 x 240 with 90 black
  // columns on each side.
  const Case cases[] = {
      {PLformat565(), false, 320, 200},     // windowed, the window larger than the frame
      {PLformat565(), true, 160, 120},      // full screen, one to one
      {PLformat565(), true, 401, 300},      // scaled, a column of black left over
      {PLformatArgb32(), true, 500, 240},   // scaled, black beside it
      {PLformatPalette8(), true, 160, 120},
      {PLformatPalette8(), false, 100, 80},  // windowed, cut to the window
      {PLformat565(), false, 100, 80},       // windowed, cut to the window
      // The game's sizes: scaled up both ways, to a wide window, shrunk.
      {PLformat565(), true, 1024, 768, 640, 480},
      {PLformat565(), true, 1280, 1024, 1024, 768},
      {PLformat565(), true, 1920, 1080, 640, 480},
      {PLformat565(), true, 800, 600, 1024, 768},
  };
  DirectDrawFixture dd;
  PLpaletteEntry colours[256];
  // Red and blue wrap around at 256, but green differs for every index, so a pixel looked up under
  // the wrong index gets a different colour.
  for (int i = 0; i < 256; ++i)
    colours[i] = {static_cast<u8>(i * 7), static_cast<u8>(255 - i), static_cast<u8>(i * 13), 0};
  PLpalette* palette = nullptr;
  ASSERT_EQ(dd.dd()->createPalette(0, colours, &palette), PLddOk);
  SDL_Window* sdl = PLwindowSdl(window);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format.bitCount << " bits, " << c.width << " x " << c.height << " in "
                                    << c.windowWidth << " x " << c.windowHeight);
    PLsurface* frame = dd.surface(static_cast<u32>(c.width), static_cast<u32>(c.height), c.format);
    ASSERT_NE(frame, nullptr);
    if (c.format.flags & PLpfPalette8) frame->setPalette(palette);
    PLsurfaceDesc d;
    ASSERT_EQ(frame->lock(nullptr, &d, 0), PLddOk);
    u32 seed = 12345;
    // Fills the surface with noise, the padding at the ends of the rows included. The seed is
    // fixed, so each run and each case starts from the same bytes.
    for (u32 i = 0; i < d.pitch * d.height; ++i) {
      seed = seed * 1103515245u + 12345u;
      static_cast<u8*>(d.pixels)[i] = static_cast<u8>(seed >> 16);
    }
    frame->unlock();
    SDL_SetWindowSize(sdl, c.windowWidth, c.windowHeight);
    // A new window size makes the old surface invalid, so it is fetched after the resize.
    SDL_Surface* target = SDL_GetWindowSurface(sdl);
    ASSERT_NE(target, nullptr);
    // A colour that is neither black nor left over from the case before. It shows whether a
    // full-screen show blackens the borders and whether a windowed one leaves the area outside the
    // frame alone.
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 1, 2, 3));

    // What the window should hold: SDL converts the frame, then copies or scales it.
    SDL_Surface* wrapped =
        (c.format.flags & PLpfPalette8)
            ? SDL_CreateRGBSurfaceWithFormatFrom(d.pixels, c.width, c.height, 8, d.pitch, SDL_PIXELFORMAT_INDEX8)
            : SDL_CreateRGBSurfaceFrom(d.pixels, c.width, c.height, c.format.bitCount, d.pitch, c.format.redMask,
                                       c.format.greenMask, c.format.blueMask, 0);
    ASSERT_NE(wrapped, nullptr);
    if (c.format.flags & PLpfPalette8) {
      SDL_Color sdlColours[256];
      for (int i = 0; i < 256; ++i) sdlColours[i] = {colours[i].red, colours[i].green, colours[i].blue, 255};
      SDL_SetPaletteColors(wrapped->format->palette, sdlColours, 0, 256);
    }
    SDL_Surface* converted = SDL_ConvertSurface(wrapped, target->format, 0);
    // Without this a 32-bit window format with alpha could make the blit blend instead of copy.
    SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_NONE);
    // Starts as a copy of the window, marker colour included, so whatever the show should not
    // touch is compared too.
    SDL_Surface* expected = SDL_ConvertSurface(target, target->format, 0);
    SDL_Rect place{0, 0, c.width, c.height};
    if (c.fullscreen) {
      const PLrect r = PLddFitRect(static_cast<u32>(c.width), static_cast<u32>(c.height), target->w, target->h);
      place = {r.left, r.top, r.right - r.left, r.bottom - r.top};
      SDL_FillRect(expected, nullptr, SDL_MapRGB(expected->format, 0, 0, 0));
      SDL_BlitScaled(converted, nullptr, expected, &place);
    } else {
      // The frame goes to the top left corner at its own size; SDL clips what reaches beyond a
      // smaller window.
      SDL_BlitSurface(converted, nullptr, expected, &place);
    }

    PLddShow(window, *frame, c.fullscreen);
    target = SDL_GetWindowSurface(sdl);
    // Only the visible pixels of a row are compared, as the two surfaces may differ in pitch and
    // padding.
    const size_t rowBytes = size_t(target->w) * target->format->BytesPerPixel;
    int rowsDiffering = 0;
    // Counts the rows that differ, which gives one result for each case instead of one for each
    // pixel.
    for (int y = 0; y < target->h; ++y)
      rowsDiffering += std::memcmp(static_cast<const u8*>(target->pixels) + size_t(y) * target->pitch,
                                   static_cast<const u8*>(expected->pixels) + size_t(y) * expected->pitch,
                                   rowBytes) != 0;
    EXPECT_EQ(rowsDiffering, 0);
    SDL_FreeSurface(expected);
    SDL_FreeSurface(converted);
    // The wrapper does not own its pixels but points at the frame's, so it goes before the frame
    // is released.
    SDL_FreeSurface(wrapped);
    frame->release();
  }
  palette->release();
}
