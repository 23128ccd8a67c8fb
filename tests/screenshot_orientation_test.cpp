// A screenshot of a frame that is not the same upside down, through each
// driver's own path (the software driver's front surface; the OpenGL
// device's frame shown through GL and read back for the dump), read back by
// two readers that are not ours: its top row is the frame's top row.
// ImageMagick marks a file whose rows run from the bottom (as the dumps'
// do) "BottomLeft" and keeps that order unless told to orient the image,
// which is why its plain conversions show the dumps upside down.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/d3d7/dx7_enumerate.h"
#include "graphics/render/render_driver.h"
#include "graphics/render/render_table.h"
#include "graphics/software/software_driver.h"
#include "platform/video/messages.h"
#include "platform/video/window.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

struct ShotDriver {
  const char* test;
  bool software;
};
const ShotDriver kShotDrivers[] = {{"SoftwareDriver", true}, {"OpenGlDevice", false}};

std::string run(const std::string& program, const std::vector<std::string>& args) {
  ChildProcess child(program, args);
  EXPECT_EQ(child.finish(), 0) << program << ": " << child.err();
  return child.out();
}

class ScreenshotOrientation : public testing::TestWithParam<ShotDriver> {
 protected:
  void SetUp() override {
    window = PLwindowCreate("screenshot test", PLdefWindowProc);
    ASSERT_NE(window, nullptr) << PLwindowError();
    ZXrenderDriversFree();
    ASSERT_TRUE(GetParam().software ? ZXswrRegister() : ZXdx7Enumerate(1));
  }
  void TearDown() override {
    ZXrenderShutdown();
    ZXrenderDriversFree();
    PLwindowDestroy(window);
  }
  PLwindow* window = nullptr;
};

TEST_P(ScreenshotOrientation, TheDumpsTopRowIsTheFramesTopRow) {
  const i32 driver = ZXrenderDriverCount() - 1;
  const ZXrenderDriver* d = ZXrenderGetDriver(driver);
  i32 mode = -1;
  for (size_t i = 0; i < d->modes.size(); ++i)
    if (d->modes[i].width == 640 && d->modes[i].height == 480 && d->modes[i].lineMode == 0) mode = static_cast<i32>(i);
  ASSERT_GE(mode, 0);
  ASSERT_TRUE(ZXrenderSetMode(window, driver, mode, ZXrenderOpenZBuffer));
  // Red over the top left half: the top row is red, the bottom row black
  // but for its first pixel.
  const u32 red = 0xFFFF0000;
  const ZXrenderVertex half[3] = {{0, 0, 0.5f, 0.5f, red, 0xFF000000, 0, 0},
                                  {640, 0, 0.5f, 0.5f, red, 0xFF000000, 0, 0},
                                  {0, 480, 0.5f, 0.5f, red, 0xFF000000, 0, 0}};
  ZXrenderBeginFrame();
  ZXrenderClear(0);
  ZXrenderSetTexture(0, 0);
  ZXrenderDraw2D(ZXprimTriangleList, half, 3);
  ZXrenderEndFrame();
  ZXrenderPresent(0, 0);

  kftest::TempFolder folder;
  kftest::ScopedCurrentFolder current(folder.path());
  ZXrenderScreenshot();
  const std::string file = folder / "dump001.tga";
  ASSERT_TRUE(kftest::fileExists(file));

  EXPECT_EQ(run("/usr/bin/identify", {"-format", "%w %h %[orientation]", file}), "640 480 BottomLeft");
  EXPECT_EQ(run("/usr/bin/convert", {file, "-auto-orient", "-format", "%[pixel:p{600,0}] %[pixel:p{600,479}]", "info:"}),
            "srgb(248,0,0) srgb(0,0,0)");
  const std::string script =
      "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
      "print(im.getpixel((600, 0)), im.getpixel((600, 479)))\n";
  EXPECT_EQ(run("/usr/bin/python3", {"-c", script, file}), "(248, 0, 0) (0, 0, 0)\n");
}

INSTANTIATE_TEST_SUITE_P(Drivers, ScreenshotOrientation, testing::ValuesIn(kShotDrivers),
                         [](const testing::TestParamInfo<ShotDriver>& info) { return std::string(info.param.test); });

}  // namespace
