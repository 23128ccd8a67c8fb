// The software driver: its record and modes, opening full screen (also a
// half-height mode) and in a window through the render-driver interface,
// frames drawn through the render table and shown, lost surfaces, the clear
// request, reactivation, the kept device and a screenshot read back.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "graphics/render/render_driver.h"
#include "graphics/software/software_driver.h"
#include "graphics/surfaces/com_holder.h"
#include "graphics/surfaces/pixel_buffer.h"
#include "platform/video/dd_present.h"
#include "platform/video/messages.h"
#include "platform/video/pixel_formats.h"
#include "tests/support/software_screen.h"
#include "tests/support/temp_folder.h"

using kftest::vertex;

namespace {

// The flags name the three fields that are filled in: width, height and pixel format.
PLsurfaceDesc modeDesc(u32 width, u32 height, u32 bits) {
  PLsurfaceDesc d = {};
  d.flags = PLsdWidth | PLsdHeight | PLsdPixelFormat;
  d.width = width;
  d.height = height;
  d.format = PLformatOfDepth(bits);
  return d;
}

// Follows the two steps by which the mode list is made: the callback sees each offered mode and
// adds it only if it is usable, then the half-height modes are appended to the finished list.
std::vector<ZXrenderMode> modesOf(const std::vector<PLsurfaceDesc>& offered) {
  std::vector<ZXrenderMode> modes;
  for (const PLsurfaceDesc& d : offered) ZXswrModeCallback(&d, &modes);
  ZXswrAddHalfHeightModes(modes);
  return modes;
}

std::vector<std::string> text(const std::vector<ZXrenderMode>& modes) {
  std::vector<std::string> out;
  for (const ZXrenderMode& m : modes)
    out.push_back(std::to_string(m.width) + "x" + std::to_string(m.height) + (m.lineMode ? " half" : ""));
  return out;
}

TEST(SoftwareDriverModes, SixteenBitModesOfAtMost768LinesAndTheirHalfHeightModes) {
  // Half-height modes come after all the full ones and in reverse order: 1024x768 gives 1024x384
  // first, and 640x480 gives 640x240 last.
  EXPECT_EQ(text(modesOf({modeDesc(640, 480, 16), modeDesc(800, 600, 16), modeDesc(1024, 768, 16)})),
            (std::vector<std::string>{"640x480", "800x600", "1024x768", "1024x384 half", "800x300 half",
                                      "640x240 half"}));
  // 640x400 gets a twin of 200 lines, while the two modes 320 pixels wide get none.
  EXPECT_EQ(text(modesOf({modeDesc(320, 200, 16), modeDesc(320, 240, 16), modeDesc(640, 400, 16)})),
            (std::vector<std::string>{"320x200", "320x240", "640x400", "640x200 half"}));
  // Nothing is left: 1024 lines are too many, two modes have the wrong depth, and 2560x720 is
  // dropped although its 720 lines would fit, so the width has a limit too.
  EXPECT_EQ(text(modesOf({modeDesc(1280, 1024, 16), modeDesc(640, 480, 32), modeDesc(800, 600, 24),
                          modeDesc(2560, 720, 16)})),
            std::vector<std::string>{});
  // A mode already listed gets no half-height twin.
  EXPECT_EQ(text(modesOf({modeDesc(640, 480, 16), modeDesc(640, 240, 16)})),
            (std::vector<std::string>{"640x480", "640x240"}));
}

class SoftwareDriver : public testing::Test {
 protected:
  void SetUp() override {
    // The list is emptied before registering, and the driver just added is the last in it, so its
    // index is the count less one.
    ZXrenderDriversFree();
    ASSERT_TRUE(ZXswrRegister());
    driver = ZXrenderDriverCount() - 1;
    window = PLwindowCreate("software driver test", PLdefWindowProc);
    ASSERT_NE(window, nullptr) << PLwindowError();
  }
  void TearDown() override {
    // The driver is shut down while its window and its record still exist. The keep setting is put
    // back to 0 so that a test which turned it on does not affect the next one.
    ZXrenderShutdown();
    ZXswrSetKeepDevice(0);
    PLwindowDestroy(window);
    ZXrenderDriversFree();
  }
  // The line mode is part of the match, because a half-height mode can have the same size as a
  // full one. The result is -1 if the driver does not list the mode, so tests check it before use.
  i32 modeIndex(u32 width, u32 height, u32 lineMode) const {
    const ZXrenderDriver* d = ZXrenderGetDriver(driver);
    for (size_t i = 0; i < d->modes.size(); ++i)
      if (d->modes[i].width == width && d->modes[i].height == height && d->modes[i].lineMode == lineMode)
        return static_cast<i32>(i);
    return -1;
  }
  static u16 frontPixel(int x, int y) {
    PLsurface* front = ZXsurfaceObject(ZXrenderGetFrontBuffer());
    u16 p;
    // The pitch is in bytes and a pixel takes two, so (10, 10) lies 10 pitches and 20 bytes in.
    // This holds for a 16-bit front surface only.
    std::memcpy(&p, front->pixelsForReading() + static_cast<size_t>(y) * front->pitch() + 2 * x, 2);
    return p;
  }
  // One frame through the render table: a red triangle over the top left half.
  static void drawFrame(f32 width, f32 height, u32 colour = 0xFFFF0000) {
    ZXrenderBeginFrame();
    // The slanted edge runs from the top right to the bottom left corner. At 640x480, (10, 10) is
    // inside it and (630, 470) outside. A size of 0 by 0 folds the triangle to a point, which
    // gives a frame with nothing drawn.
    ZXrenderVertex t[] = {vertex(0, 0, 0.5f, colour), vertex(width, 0, 0.5f, colour), vertex(0, height, 0.5f, colour)};
    ZXrenderDraw2D(ZXprimTriangleList, t, 3);
    ZXrenderEndFrame();
    ZXrenderPresent(0, 0);
  }

  i32 driver = -1;
  PLwindow* window = nullptr;
};

TEST_F(SoftwareDriver, TheRecordNamesTheDriverAndItsCapabilities) {
  const ZXrenderDriver* d = ZXrenderGetDriver(driver);
  EXPECT_STREQ(d->name, "KF software mode (16 bit)");
  EXPECT_STREQ(d->id, "KF3");
  EXPECT_EQ(d->present, 1);
  EXPECT_EQ(d->hardware, 0);
  EXPECT_EQ(d->zBuffer, 1);
  EXPECT_EQ(d->direct3D7, 0);
  EXPECT_EQ(d->textureAlpha, 1);
  EXPECT_EQ(d->mipmapping, 0);
  EXPECT_EQ(d->trueColour, 0);
  EXPECT_EQ(d->maxTextureSide, 1024);
  EXPECT_EQ(d->renderDepths, ZXdepth16);
  EXPECT_EQ(d->zDepths, ZXdepth16);
  EXPECT_EQ(d->noZHiddenSurfaces, 1);
  EXPECT_EQ(d->adapterGuid, nullptr);
  EXPECT_GE(d->videoMemory, PLddVideoMemory());
  ASSERT_FALSE(d->modes.empty());
  for (const ZXrenderMode& m : d->modes) {
    EXPECT_LE(m.height, 768u);
    EXPECT_EQ(m.depthFlags, ZXdepth16);
  }
  // The other tests open mode 0 and count on this: the first mode is a full one, 640 pixels wide.
  EXPECT_EQ(d->modes[0].width, 640u);
  EXPECT_EQ(d->modes[0].lineMode, 0u);
  EXPECT_GE(modeIndex(640, 240, 1), 0);
  // Entries may be null where the driver has no such function, so a caller has to look before
  // calling these two.
  EXPECT_EQ(d->entries.setDebugView, nullptr);
  EXPECT_EQ(d->entries.saveScreenSlot, nullptr);
  EXPECT_NE(d->entries.clearRect, nullptr);
  EXPECT_NE(d->entries.setAlphaTest, nullptr);
  EXPECT_EQ(d->entries.hasGamma(), 0);
  EXPECT_EQ(d->entries.preloadTexture(1, 0), 0u);
}

TEST_F(SoftwareDriver, FullScreenFramesAreDrawnAndShownAndSurviveLostSurfaces) {
  ASSERT_TRUE(ZXrenderSetMode(window, driver, 0, ZXrenderOpenZBuffer));
  i32 w = 0, h = 0;
  ZXrenderGetSize(&w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(ZXddObject(ZXddHolder)->currentMode().format.bitCount, 16u);
  EXPECT_EQ(ZXrenderGetCaps()->zBuffer, 1);
  drawFrame(640, 480);
  // Full red in 5-6-5 bits is 31 << 11, which is 0xF800; full green is 63 << 5, or 0x07E0, and
  // full blue 0x001F.
  EXPECT_EQ(frontPixel(10, 10), 0xF800);
  EXPECT_EQ(frontPixel(630, 470), 0);

  // Lost surfaces are restored at the next frame and present.
  PLddLoseSurfaces(ZXddObject(ZXddHolder));
  for (int i = 0; i < 3; ++i) drawFrame(640, 480, 0xFF00FF00);  // into every buffer of the chain
  EXPECT_EQ(frontPixel(10, 10), 0x07E0);

  // A depth-only clear leaves the picture; the clear request blacks the next frame.
  ZXrenderClear(1);
  for (int i = 0; i < 3; ++i) {
    drawFrame(0, 0);
    EXPECT_EQ(frontPixel(10, 10), 0x07E0);
  }
  // One frame is enough here, since the very next one must already be black.
  ZXrenderClear(0);
  drawFrame(0, 0);
  EXPECT_EQ(frontPixel(10, 10), 0);

  // The screen buffer is the drawing surface.
  CXbuf* buffer = ZXrenderGetScreenBuffer();
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->width, 640);
  EXPECT_EQ(buffer->bytesPerPixel, 2);
  // The caller owns the buffer object it was given and deletes it.
  delete buffer;
}

TEST_F(SoftwareDriver, FramesArePacedToTheDisplayUnlessTheOptionsSayNot) {
  // The offscreen display names no refresh rate: 60 Hz, so 30 frames take
  // half a second at least (the first may come at once). Without pacing no
  // show waits, however long the frames take on a busy machine.
  struct Restore {
    // A destructor puts the setting back even when a failed assertion leaves the test early; the
    // structs in the later tests do the same for theirs.
    ~Restore() { PLddSetPacing(false); }
  } restore;
  PLddPacingByOptions();
  ASSERT_TRUE(ZXrenderSetMode(window, driver, 0, ZXrenderOpenZBuffer));
  // The frame before the clock starts is not measured. At 60 Hz, 29 waits take about 0.483
  // seconds, so the limit of 0.45 leaves a little room for timer error.
  auto secondsFor30Frames = [] {
    drawFrame(0, 0);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 30; ++i) drawFrame(0, 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  {
    // The mode is already open when the options change, so pacing has to follow them from frame to
    // frame and not just at the opening.
    kftest::ScopedEnv options("ZXOPTIONS", "nosound");
    EXPECT_GE(secondsFor30Frames(), 0.45);
  }
  {
    kftest::ScopedEnv options("ZXOPTIONS", "nosound nopacing");
    // Counts waits instead of measuring time, because a slow machine could take long without ever
    // waiting for the display.
    const u32 waitsBefore = PLddPacedWaits();
    secondsFor30Frames();
    EXPECT_EQ(PLddPacedWaits(), waitsBefore);
  }
}

TEST_F(SoftwareDriver, WithOneBackBufferItDrawsIntoASeparateSurface) {
  struct Restore {
    ~Restore() { PLddLimitBackBuffers(0); }
  } restore;
  // With room for a single back buffer the chain has two surfaces, and the driver draws into a
  // third one of its own in system memory.
  PLddLimitBackBuffers(1);  // a display with room for one back buffer only
  ASSERT_TRUE(ZXrenderSetMode(window, driver, 0, ZXrenderOpenZBuffer));
  CXbuf* buffer = ZXrenderGetScreenBuffer();
  ASSERT_NE(buffer, nullptr);
  EXPECT_TRUE(buffer->surface->caps() & PLcapsSystemMemory) << "the separate drawing surface";
  EXPECT_EQ(buffer->width, 640);
  delete buffer;
  PLsurface* front = ZXsurfaceObject(ZXrenderGetFrontBuffer());
  PLsurface* back = nullptr;
  ASSERT_EQ(front->getAttachedSurface(PLcapsBackBuffer, &back), PLddOk);
  PLsurface* third = nullptr;
  EXPECT_NE(back->getAttachedSurface(PLcapsBackBuffer, &third), PLddOk) << "a chain of two";
  // getAttachedSurface adds a reference for its caller, so the back buffer has to be released
  // here.
  back->release();

  // Each frame is copied to the back buffer and flipped onto the front.
  drawFrame(640, 480);
  EXPECT_EQ(frontPixel(10, 10), 0xF800);
  EXPECT_EQ(frontPixel(630, 470), 0);
  drawFrame(640, 480, 0xFF00FF00);
  EXPECT_EQ(frontPixel(10, 10), 0x07E0);
  // Two frames follow the loss, one for each buffer of the chain, so the front pixel checked was
  // drawn after it.
  PLddLoseSurfaces(ZXddObject(ZXddHolder));
  drawFrame(640, 480, 0xFF0000FF);
  drawFrame(640, 480, 0xFF0000FF);
  EXPECT_EQ(frontPixel(10, 10), 0x001F) << "restored after a loss";
}

TEST_F(SoftwareDriver, AnOpenThatCannotCreateItsSurfacesFailsAndLeavesNothing) {
  struct Restore {
    ~Restore() {
      PLddLimitBackBuffers(0);
      PLddFailCreation(0, PLddOk);
    }
  } restore;
  ZXswrSetKeepDevice(1);  // the DirectDraw object outlives the close: its memory tells what is left
  // Creations: the chain of three (refused), the chain of two, the separate surface.
  for (u32 failing : {2u, 3u}) {
    // The first creation is refused by the limit in any case. Failing the second stops the open
    // before it has a chain; failing the third leaves a finished chain that the driver must
    // release again, or free memory would stay below the total.
    SCOPED_TRACE(failing);
    PLddLimitBackBuffers(1);
    PLddFailCreation(failing, PLddOutOfVideoMemory);
    EXPECT_FALSE(ZXswrOpenFullscreen(window, driver, 0, ZXrenderOpenZBuffer));
    PLddCaps caps = {};
    ASSERT_NE(ZXddHolder, nullptr);
    ZXddGetCaps(ZXddHolder, &caps, nullptr);
    EXPECT_EQ(caps.videoMemoryFree, caps.videoMemoryTotal) << "no surface left behind";
  }
  PLddLimitBackBuffers(0);
  ASSERT_TRUE(ZXrenderSetMode(window, driver, 0, ZXrenderOpenZBuffer)) << "the next open succeeds";
  drawFrame(640, 480);
  EXPECT_EQ(frontPixel(10, 10), 0xF800);
}

TEST_F(SoftwareDriver, AHalfHeightModeDrawsEverySecondLineOfADisplayTwiceAsHigh) {
  const i32 mode = modeIndex(640, 240, 1);
  ASSERT_GE(mode, 0);
  ASSERT_TRUE(ZXrenderSetMode(window, driver, mode, ZXrenderOpenZBuffer));
  // The display runs at 480 lines although the mode is listed with 240, and the size reported to
  // callers is 480 as well.
  EXPECT_EQ(ZXddObject(ZXddHolder)->currentMode().height, 480u);
  i32 w = 0, h = 0;
  ZXrenderGetSize(&w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  ZXrenderBeginFrame();
  ZXrenderVertex q[] = {vertex(0, 0), vertex(640, 0), vertex(640, 480), vertex(0, 480)};
  ZXrenderDraw2D(ZXprimTriangleFan, q, 4);
  ZXrenderEndFrame();
  ZXrenderPresent(0, 0);
  // The step of 53 is odd, so the lines tested alternate between even and odd: 0 is drawn, 53
  // black, 106 drawn, and so on to 477. Even lines carry the white picture and odd ones stay
  // black.
  for (int y = 0; y < 480; y += 53) {
    EXPECT_EQ(frontPixel(300, y), y % 2 == 0 ? 0xFFFF : 0) << "line " << y;
  }
  EXPECT_EQ(frontPixel(0, 478), 0xFFFF);
  EXPECT_EQ(frontPixel(639, 479), 0);
}

TEST_F(SoftwareDriver, AWindowOfAtMost768LinesAnd2048PixelsIsDrawnAndCopiedToItsPlace) {
  // Each refused size is just past one limit: 769 lines, 2049 pixels, and a width of 0.
  EXPECT_FALSE(ZXrenderSetModeWindowed(window, driver, 320, 769, 0));
  EXPECT_FALSE(ZXrenderSetModeWindowed(window, driver, 2049, 200, 0));
  EXPECT_FALSE(ZXrenderSetModeWindowed(window, driver, 0, 200, 0));
  ASSERT_TRUE(ZXrenderSetModeWindowed(window, driver, 320, 200, 0));
  EXPECT_EQ(ZXrenderGetCaps()->zBuffer, 0);  // opened without 0x10
  drawFrame(320, 200);
  EXPECT_EQ(frontPixel(5, 5), 0xF800);
  ZXrenderBeginFrame();
  ZXrenderEndFrame();
  // The place is added to the picture's own coordinates. Front pixel (55, 25) is picture pixel (5,
  // 5), inside the triangle; (355, 205) is (305, 185), past its slanted edge and outside the first
  // copy at (0, 0).
  ZXrenderPresent(50, 20);
  EXPECT_EQ(frontPixel(55, 25), 0xF800);
  EXPECT_EQ(frontPixel(55 + 300, 25 + 180), 0);
}

TEST_F(SoftwareDriver, ReactivationReopensAndAKeptDeviceOutlivesTheClose) {
  ASSERT_TRUE(ZXrenderSetMode(window, driver, 0, ZXrenderOpenZBuffer));
  ZXswrSetKeepDevice(1);
  PLdirectDraw* dd = ZXddObject(ZXddHolder);
  ZXrenderReactivate();
  // The same object must still be in use: with keeping turned on, the close inside the
  // reactivation does not release it. Once keeping is off, the shutdown below does.
  EXPECT_EQ(ZXddObject(ZXddHolder), dd);
  drawFrame(640, 480);
  EXPECT_EQ(frontPixel(10, 10), 0xF800);
  ZXswrSetKeepDevice(0);
  ZXrenderShutdown();
  EXPECT_EQ(ZXddHolder, nullptr);
}

// The pixels of a run-length-encoded 24-bit TGA, top row first (blue, green, red).
std::vector<u32> readTga(const std::string& bytes, int& width, int& height) {
  const auto* p = reinterpret_cast<const u8*>(bytes.data());
  // The header is 18 bytes long, with the width in bytes 12 and 13 and the height in 14 and 15,
  // low byte first.
  width = p[12] | p[13] << 8;
  height = p[14] | p[15] << 8;
  std::vector<u32> bottomUp;
  // Stops as soon as the picture is full, so bytes that follow the pixel data are not taken for
  // packets.
  for (size_t i = 18; i < bytes.size() && bottomUp.size() < size_t(width) * height;) {
    const u8 h = p[i++];
    const int n = (h & 0x7F) + 1;
    for (int k = 0; k < n; ++k) {
      // The high bit of a packet's first byte marks a run: 0x83 is one stored pixel repeated four
      // times, 3 bytes in all, while 0x03 is four separate pixels in 12 bytes. A run therefore
      // reads the same place each time.
      const u8* px = p + i + ((h & 0x80) ? 0 : 3 * k);
      bottomUp.push_back(u32{px[2]} << 16 | u32{px[1]} << 8 | px[0]);
    }
    i += (h & 0x80) ? 3 : 3 * n;
  }
  // The file stores the bottom row first, so row 0 of the result is taken from row height - 1.
  std::vector<u32> rows(bottomUp.size());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) rows[size_t(y) * width + x] = bottomUp[size_t(height - 1 - y) * width + x];
  return rows;
}

TEST_F(SoftwareDriver, AScreenshotWritesTheFrontSurfaceAsTheNextDumpFile) {
  kftest::TempFolder folder;
  // The dump goes to the current folder under the next number. An empty folder of the test's own
  // makes that 001 and keeps the file out of the way.
  kftest::ScopedCurrentFolder current(folder.path());
  ASSERT_TRUE(ZXrenderSetMode(window, driver, 0, ZXrenderOpenZBuffer));
  drawFrame(640, 480, 0xFF0000FF);
  ZXrenderScreenshot();
  ASSERT_TRUE(kftest::fileExists(folder / "dump001.tga"));
  int w = 0, h = 0;
  std::vector<u32> pixels = readTga(kftest::readFile(folder / "dump001.tga"), w, h);
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 480);
  // Checked before indexing, so a picture with too few pixels ends the test here.
  ASSERT_EQ(pixels.size(), 640u * 480u);
  EXPECT_EQ(pixels[10 * 640 + 10], 0x0000F8u);  // blue 31 in its top bits
  EXPECT_EQ(pixels[470 * 640 + 630], 0u);
}

}  // namespace
