// The game archive's bomb (0xa000fb00, built from data/ by our writer) drawn
// by the scene pass in a test world, through the software driver and through
// the OpenGL device: posed at two times of its time line, lit by an ambient
// and a directional light with highlights, its spark's texture animation
// stepping with the test clock. Each frame is read from the drawing surface
// and compared with the driver's stored reference image (tests/reference/,
// 24-bit TGA), which KF_UPDATE_REFERENCES=1 writes anew. The body alone shows
// the lighting: shaded by the software driver, which draws no highlights, and
// with its highlight by the OpenGL device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "engine/resources/archives.h"
#include "engine/resources/providers.h"
#include "engine/script/classes/base.h"
#include "engine/script/classes/camera.h"
#include "engine/script/classes/initexit.h"
#include "engine/script/classes/light.h"
#include "game/world/world.h"
#include "graphics/d3d7/dx7_enumerate.h"
#include "graphics/entries/load_hook.h"
#include "graphics/render/render_driver.h"
#include "graphics/scene/scene_pass.h"
#include "graphics/software/software_driver.h"
#include "graphics/sprites/spr3_queries.h"
#include "graphics/surfaces/pixel_buffer.h"
#include "platform/system/clock.h"
#include "platform/video/messages.h"
#include "program/shell.h"
#include "tests/support/resource_test_env.h"
#include "tests/support/tga_image.h"

namespace {

constexpr u32 kBomb = 0xa000fb00;
constexpr u32 kBombBody = 0xa000fb01;
constexpr u32 kFuseSequence = 0x83cb6c7b;
constexpr int kWidth = 160, kHeight = 120;
// Pixels may differ by a little more than one step of the 5-bit channels
// (rounding of the lighting between compilers), and a few edge pixels more.
constexpr int kChannelTolerance = 12;
constexpr size_t kPixelsAllowedApart = kWidth * kHeight / 200;

struct Driver {
  const char* test;
  bool software;
  const char* referenceSuffix;  // of the reference files' names
};
const Driver kDrivers[] = {{"SoftwareDriver", true, ""}, {"OpenGlDevice", false, "-opengl"}};

class LitModelReference : public ::testing::TestWithParam<Driver> {
 protected:
  void SetUp() override {
    kftest::resetResources();
    ZXbitAddProvider(ZXspr3LoadHookPriority, ZXspr3LoadHook);
    ZXbitScan(KF_BINARY_DIR "/knallfix.bit");
    PLtestClockInstall();

    ZXrenderDriversFree();
    ASSERT_TRUE(GetParam().software ? ZXswrRegister() : ZXdx7Enumerate(1));
    window = PLwindowCreate("lit model test", PLdefWindowProc);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ZXrenderSetModeWindowed(window, ZXrenderDriverCount() - 1, kWidth, kHeight, ZXrenderOpenZBuffer));

    ZS_obj_create(initexit_class());
    ZS_obj_create(world_class());
    camera* c = static_cast<camera*>(ZS_obj_create(camera_class()));
    camera_init(c);
    c->position[1] = -0.4f;
    c->position[2] = -8.0f;
    c->far = 100.0f;
    // A dim ambient light and a light from the upper left in front.
    light* ambient = static_cast<light*>(ZS_obj_create(light_class()));
    light_init(ambient);
    ambient->data.kind = light_kindAmbientScaled;
    for (f32& c1 : ambient->data.colour1) c1 = 0.5f;
    light* sun = static_cast<light*>(ZS_obj_create(light_class()));
    light_init(sun);
    sun->data.kind = light_kindDirectional | light_castsHighlights;
    sun->angle[0] = -35.0f;  // shining down
    sun->angle[1] = 30.0f;   // and to the right
    sun->data.colour2[0] = sun->data.colour2[1] = sun->data.colour2[2] = 1.0f;
    sun->data.colour3[0] = sun->data.colour3[1] = sun->data.colour3[2] = 1.0f;

    bomb = static_cast<base*>(ZS_obj_create(base_class()));
    const f32 origin[3] = {0, 0, 0};
    base_init(bomb, kBomb, origin, 0.4f);
    bomb->angle[1] = 20.0f;
  }
  void TearDown() override {
    ZS_obj_delete_all();
    ZXrenderShutdown();
    PLwindowDestroy(window);
    ZXrenderDriversFree();
    ZXbitReset();
    PLtestClockRemove();
  }

  // The frame at a time of the bomb's time line and a clock this far on, as
  // the drawing surface holds it (565 pixels widened to 8 bits a channel,
  // other formats by their channels' top bits).
  kftest::TgaImage frameAt(f32 time, f64 clockMs) {
    bomb->frame = time;
    ZXrenderFrame();  // sets the spark's animation slot up
    PLtestClockAdvance(clockMs);
    ZXrenderFrame();
    kftest::TgaImage image;
    CXbuf* screen = ZXrenderGetScreenBuffer();
    if (!screen) return image;
    screen->lock();
    image.width = screen->width;
    image.height = screen->height;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const u8* at = screen->pixels + static_cast<size_t>(y) * screen->pitch + x * screen->bytesPerPixel;
        u32 v = 0;
        std::memcpy(&v, at, static_cast<size_t>(screen->bytesPerPixel));
        if (screen->bytesPerPixel == 2) {
          const u32 r = v >> 11, g = v >> 5 & 0x3F, b = v & 0x1F;
          image.pixels.push_back((r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2));
        } else {
          u32 rgb = 0;
          for (int c = 0; c < 3; ++c) rgb = rgb << 8 | (((v >> screen->shift[c]) << screen->loss[c]) & 0xFF);
          image.pixels.push_back(rgb);
        }
      }
    screen->unlock();
    delete screen;
    return image;
  }

  void compare(const kftest::TgaImage& frame, const char* stem) {
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    const std::string name = std::string(stem) + GetParam().referenceSuffix + ".tga";
    const std::string path = std::string(KF_SOURCE_DIR) + "/tests/reference/" + name;
    if (const char* update = std::getenv("KF_UPDATE_REFERENCES"); update && std::string(update) == "1") {
      kftest::writeFile(path, kftest::tgaBytes(frame));
      return;
    }
    const kftest::TgaImage reference = kftest::readTga(kftest::readFile(path));
    ASSERT_EQ(reference.width, kWidth) << path << " is missing or not a 24-bit TGA";
    EXPECT_LE(kftest::pixelsApart(frame, reference, kChannelTolerance), kPixelsAllowedApart) << name;
  }

  PLwindow* window = nullptr;
  base* bomb = nullptr;
};

// The brightest and the darkest pixel of what is drawn (not black), as the
// sums of their channels.
std::pair<u32, u32> brightestAndDarkest(const kftest::TgaImage& image) {
  u32 brightest = 0, darkest = 3 * 255;
  for (u32 c : image.pixels) {
    if (c == 0) continue;
    const u32 sum = (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF);
    brightest = std::max(brightest, sum);
    darkest = std::min(darkest, sum);
  }
  return {brightest, darkest};
}

TEST_P(LitModelReference, TheBombAtTwoTimesOfItsFuse) {
  f32 first = 0, last = 0;
  u32 flags = 0;
  ASSERT_TRUE(ZXspr3GetSequence(kBomb, kFuseSequence, &first, &last, &flags));
  EXPECT_EQ(flags & ZXsequenceLoops, ZXsequenceLoops);

  // Past the version caption's ten seconds; the spark shows its first frame.
  const kftest::TgaImage settled = frameAt(0.25f, 10200.0);
  compare(settled, "bomb-settled");
  // Half a second later on the clock (five tenths: the other spark frame),
  // the body swollen and the fuse swayed the other way.
  const kftest::TgaImage swollen = frameAt(0.75f, 500.0);
  compare(swollen, "bomb-swollen");
  EXPECT_GT(kftest::pixelsApart(settled, swollen, kChannelTolerance), 50u) << "the pose and the spark differ";
}

// The body alone, without the white spark: lit from the upper left.
TEST_P(LitModelReference, TheBodyIsShadedAndTheOpenGlDeviceAddsItsHighlight) {
  bomb->model = kBombBody;
  const auto [brightest, darkest] = brightestAndDarkest(frameAt(0, 10200.0));
  if (GetParam().software) {
    EXPECT_GT(brightest, darkest + 100) << "the lit side brighter than the shaded one";
    EXPECT_LT(brightest, 3 * 160u) << "no highlight: a dark body";
  } else {
    EXPECT_GT(brightest, 3 * 200u) << "the highlight, nearly white";
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, LitModelReference, ::testing::ValuesIn(kDrivers),
                         [](const ::testing::TestParamInfo<Driver>& info) { return std::string(info.param.test); });

}  // namespace
