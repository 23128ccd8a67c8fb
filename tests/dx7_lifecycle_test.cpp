// The Direct3D 7 back end's life cycle on OpenGL: the open's choices, the
// fall-back for a mode the display cannot give, reactivation, the back buffer
// seen through the screen buffer and the window, gamma and the screenshot.

#include <gtest/gtest.h>

#include "engine/script/engine_vars.h"
#include "graphics/render/render_table.h"
#include "graphics/surfaces/pixel_buffer.h"
#include "platform/video/dd_present.h"
#include "platform/video/direct3d.h"
#include "platform/video/gl_context.h"
#include "tests/support/dx7_fixture.h"
#include "tests/support/tga_image.h"

namespace {

using kftest::Dx7Test;
using kftest::vertex;

const ZXrenderVertex kQuad[6] = {vertex(0, 0, 0.5f, 0xFF00FF00),   vertex(640, 0, 0.5f, 0xFF00FF00),
                                 vertex(0, 480, 0.5f, 0xFF00FF00), vertex(640, 0, 0.5f, 0xFF00FF00),
                                 vertex(640, 480, 0.5f, 0xFF00FF00), vertex(0, 480, 0.5f, 0xFF00FF00)};

}  // namespace

TEST(Dx7Choices, DepthQualityZBufferAndGamma) {
  EXPECT_EQ(ZXdx7DisplayDepth(ZXrenderOpenTrueColour, ZXdepth16 | ZXdepth24), 24u);
  EXPECT_EQ(ZXdx7DisplayDepth(ZXrenderOpenTrueColour, ZXdepth16 | ZXdepth32), 32u);
  EXPECT_EQ(ZXdx7DisplayDepth(0, ZXdepth16 | ZXdepth32), 16u);
  struct Quality {
    u32 mib, size, bits;
  } qualities[] = {{4, 1, 0}, {5, 1, 1}, {2, 0, 0}, {0, 0, 0}, {64, 1, 1}};  // 4.5, 5 and 2.9 MiB in whole MiB
  for (const Quality& q : qualities) {
    u32 size = 9, bits = 9;
    ZXdx7TextureQuality(q.mib, &size, &bits);
    EXPECT_EQ(size, q.size) << q.mib;
    EXPECT_EQ(bits, q.bits) << q.mib;
  }
  auto choose = [](bool deep, std::vector<u32> offered) {
    ZXdx7.deepZWish = deep;
    PLpixelFormat chosen = {};
    for (u32 bits : offered) ZXdx7ZBufferCallback({PLpfZBuffer, bits, 0, 0, 0, 0}, &chosen);
    return chosen.bitCount;
  };
  EXPECT_EQ(choose(true, {16, 24, 32, 16}), 32u) << "the last deep one";
  EXPECT_EQ(choose(false, {24, 16, 32}), 16u);
  EXPECT_EQ(choose(false, {24, 32}), 24u) << "the first when nothing else fits";
  u16 ramp[256];
  ZXdx7GammaRamp(0, 1, ramp);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(ramp[i], i * 257) << i;
}

TEST_F(Dx7Test, AModeTheDisplayCannotGiveFailsTheOpen) {
  close();
  ZXrenderDriversFree();
  ASSERT_TRUE(ZXdx7Enumerate(1));
  ZXrenderGetDriver(0)->modes.push_back({333, 222, ZXdepth16, 0});
  window = PLwindowCreate("dx7 test", PLdefWindowProc);
  kftest::TraceCapture trace;
  EXPECT_FALSE(ZXrenderSetMode(window, 0, static_cast<i32>(ZXrenderGetDriver(0)->modes.size() - 1), 0x53));
  EXPECT_TRUE(trace.has("$$$ DX7: display mode 333x222x16 refused\n"));
  EXPECT_EQ(ZXddHolder, nullptr) << "nothing is left open";
  EXPECT_FALSE(ZXrenderIsOpen());
}

TEST_F(Dx7Test, TheFrameIsSeenInTheScreenBufferAndAfterTheFlip) {
  ZXrenderBeginFrame();
  ZXrenderClear(0);
  ZXrenderDraw2D(ZXprimTriangleList, kQuad, 6);
  ZXrenderEndFrame();
  CXbuf* screen = ZXrenderGetScreenBuffer();
  ASSERT_NE(screen, nullptr);
  screen->lock();
  ASSERT_NE(screen->pixels, nullptr);
  EXPECT_EQ(*reinterpret_cast<u16*>(screen->pixels + 100 * screen->pitch + 200), 0x07E0) << "green in 565";
  // Written by the CPU: the next frame starts from it.
  *reinterpret_cast<u16*>(screen->pixels) = 0xF800;
  screen->unlock();
  delete screen;
  ZXrenderBeginFrame();
  ZXrenderEndFrame();
  EXPECT_EQ(pixel(backBuffer(), 0, 0), 0xFF0000u);
  ZXrenderPresent(0, 0);
  PLsurface* front = ZXsurfaceObject(ZXrenderGetFrontBuffer());
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(*reinterpret_cast<const u16*>(front->pixelsForReading() + 100 * front->pitch() + 200), 0x07E0);

  kftest::TempFolder folder;
  kftest::ScopedCurrentFolder current(folder.path());
  ZXrenderScreenshot();
  EXPECT_TRUE(kftest::fileExists(folder / "dump001.tga"));
  EXPECT_EQ(ZXrenderHasGamma(), 0) << "headless: no gamma ramp";
}

// A frame drawn by GL goes to the window without being read back; the
// front and back buffers are read back when they are read, and hold what
// they held when every flip read the frame back.
TEST_F(Dx7Test, AFrameIsShownWithoutAReadBackAndReadWhenAsked) {
  const ZXrenderVertex corner[3] = {vertex(0, 0, 0.5f, 0xFFFF0000), vertex(20, 0, 0.5f, 0xFFFF0000),
                                    vertex(0, 20, 0.5f, 0xFFFF0000)};
  ZXrenderBeginFrame();
  ZXrenderClear(0);
  ZXrenderDraw2D(ZXprimTriangleList, kQuad, 6);
  ZXrenderEndFrame();
  const u32 before = PLd3dReadBacks();
  ZXrenderPresent(0, 0);
  // The next frame draws over part of the last one only.
  ZXrenderBeginFrame();
  ZXrenderDraw2D(ZXprimTriangleList, corner, 3);
  ZXrenderEndFrame();
  ZXrenderPresent(0, 0);
  EXPECT_EQ(PLd3dReadBacks(), before) << "the flips read nothing back";
  // The window shows the frame scaled with its aspect kept, its top on top.
  i32 ww = 0, wh = 0;
  const std::vector<u32> shown = PLglWindowPixels(window, &ww, &wh);
  ASSERT_GT(ww, 0);
  const PLrect place = PLddFitRect(640, 480, ww, wh);
  auto windowAt = [&](int x, int y) {  // a pixel of the frame, in the window
    const int wx = place.left + x * (place.right - place.left) / 640, wy = place.top + y * (place.bottom - place.top) / 480;
    return shown[static_cast<size_t>(wy) * static_cast<size_t>(ww) + static_cast<size_t>(wx)];
  };
  EXPECT_EQ(windowAt(2, 2), 0xFF0000u);
  EXPECT_EQ(windowAt(200, 100), 0x00FF00u);
  EXPECT_EQ(windowAt(630, 470), 0x00FF00u);
  if (place.top > 0) EXPECT_EQ(shown[0], 0u) << "black above the frame";

  const std::vector<u32> front = pixelsOf(ZXsurfaceObject(ZXrenderGetFrontBuffer()));
  EXPECT_EQ(PLd3dReadBacks(), before + 1);
  EXPECT_EQ(pixel(front, 200, 100), 0x00FF00u) << "the first frame under the second";
  EXPECT_EQ(pixel(front, 2, 2), 0xFF0000u);
  const std::vector<u32> back = backBuffer();
  EXPECT_EQ(pixel(back, 200, 100), 0x00FF00u) << "the back buffer holds the frame shown, as before";
  EXPECT_EQ(pixel(back, 2, 2), 0xFF0000u);

  // A fill of part of a primary shown unread keeps the rest of its frame
  // (white: no memory held it before).
  ZXrenderVertex white[6];
  for (int i = 0; i < 6; ++i) white[i] = kQuad[i], white[i].diffuse = 0xFFFFFFFF;
  ZXrenderBeginFrame();
  ZXrenderClear(0);
  ZXrenderDraw2D(ZXprimTriangleList, white, 6);
  ZXrenderEndFrame();
  ZXrenderPresent(0, 0);
  PLsurface* primary = ZXsurfaceObject(ZXrenderGetFrontBuffer());
  const PLrect spot = {0, 0, 10, 10};
  ASSERT_EQ(primary->blt(&spot, nullptr, nullptr, PLbltColourFill, 0x001F), PLddOk);
  const std::vector<u32> filled = pixelsOf(primary);
  EXPECT_EQ(pixel(filled, 5, 5), 0x0000FFu);
  EXPECT_EQ(pixel(filled, 200, 100), 0xFFFFFFu) << "the frame beside the fill";

  // A screenshot of a frame shown unread has the frame.
  ZXrenderBeginFrame();
  ZXrenderClear(0);
  ZXrenderDraw2D(ZXprimTriangleList, corner, 3);
  ZXrenderEndFrame();
  ZXrenderPresent(0, 0);
  kftest::TempFolder folder;
  kftest::ScopedCurrentFolder current(folder.path());
  ZXrenderScreenshot();
  const kftest::TgaImage dump = kftest::readTga(kftest::readFile(folder / "dump001.tga"));
  ASSERT_EQ(dump.width, 640);
  EXPECT_EQ(dump.pixels[2 * 640 + 2], 0xF80000u) << "red at the top left";
  EXPECT_EQ(dump.pixels[100 * 640 + 200], 0u) << "cleared, not the frame before";
}

TEST_F(Dx7Test, ReactivationKeepsTheTextureQualityAndResetsTheFilter) {
  ZXvarSet("render_tex_size", 0);
  ZXvarSet("render_tex_bits", 2);
  ZXrenderSetMipLevels(1, 3);
  ZXrenderSetFilter(7);
  PLdirectDraw* dd = ZXddObject(&ZXdx7.dd);
  ZXrenderReactivate();
  EXPECT_EQ(ZXddObject(&ZXdx7.dd), dd) << "DirectDraw is kept";
  EXPECT_EQ(ZXdx7.sizeReduction, 1);
  EXPECT_EQ(ZXdx7.levelLimit, 3);
  EXPECT_EQ(ZXdx7.filterLevel, 4);
  EXPECT_EQ(ZXdx7.keepDevice, 0);
  EXPECT_TRUE(ZXrenderIsOpen());
  EXPECT_EQ(ZXvarGet(ZXdx7TexBitsSlot()), 2u);
  EXPECT_EQ(ZXvarGet(ZXdx7TexSizeSlot()), 0u);
  // A lost device at the frame's start is opened again.
  PLddLoseSurfaces(ZXddObject(&ZXdx7.dd));
  ZXrenderBeginFrame();
  EXPECT_EQ(ZXdx7.inScene, 1);
  ZXrenderEndFrame();
}

TEST_F(Dx7Test, WindowedAndTruecolour) {
  close();
  ZXrenderDriversFree();
  ASSERT_TRUE(ZXdx7Enumerate(1));
  window = PLwindowCreate("dx7 test", PLdefWindowProc);
  ASSERT_TRUE(ZXrenderSetMode(window, 0, 0, ZXrenderOpenZBuffer | ZXrenderOpenTrueColour | ZXrenderOpenDeepZ));
  EXPECT_EQ(ZXdx7.backBuffer->format().bitCount, 32u);
  EXPECT_EQ(ZXdx7.zSurface->format().bitCount, 32u);
  ZXrenderShutdown();
  ASSERT_TRUE(ZXrenderSetModeWindowed(window, 0, 320, 200, ZXrenderOpenZBuffer));
  ZXrenderBeginFrame();
  ZXrenderClear(0);
  ZXrenderDraw2D(ZXprimTriangleList, kQuad, 6);
  ZXrenderEndFrame();
  ZXrenderPresent(0, 0);
  PLsurface* front = ZXsurfaceObject(ZXrenderGetFrontBuffer());
  EXPECT_EQ(PLreadPixel(front->pixelsForReading() + 10 * front->pitch() + 40, 4) & 0xFFFFFF, 0x00FF00u);
}
