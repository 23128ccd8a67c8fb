// Video playback: the game's intro.avi played onto the open driver's front
// surface headless, picture by picture against the frames our tool rendered,
// stretched to other modes and formats, with its sound; a key that goes down
// stops it; files that cannot be played return false at once.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SDL.h>

#include <cmath>
#include <string>

#include "engine/input/devices.h"
#include "engine/input/poll.h"
#include "graphics/render/render_driver.h"
#include "graphics/video/video_playback.h"
#include "platform/input/input_inject.h"
#include "platform/input/input_keys.h"
#include "platform/sound/sound_device.h"
#include "platform/system/clock.h"
#include "platform/video/messages.h"
#include "platform/video/pixel_formats.h"
#include "tests/support/memory_driver.h"
#include "tests/support/temp_folder.h"
#include "tools/introvideo/intro_scene.h"

namespace {

const std::string kIntro = std::string(KF_BINARY_DIR) + "/intro.avi";
const std::string kTitleFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr f64 kFrameMs = 1000.0 / introvideo::kIntroFramesPerSecond;

// What the stop test sees of each picture.
struct Playback {
  int pictures = 0;
  std::vector<int> checkAt;     // pictures to compare with the tool's frames
  std::vector<f64> errors;      // mean error per channel at each of them
  int keyAt = -1;               // a key goes down after this picture
  bool realKeyTest = false;     // the stop test is ZXvideoKeyPressed
  f64 soundEnergyBefore = 0.0;  // loopback output before and after the bang
  f64 soundEnergyAfter = 0.0;
  bool renderSound = false;
} g_play;

const introvideo::IntroScene& scene() {
  static const introvideo::IntroScene s(kTitleFont);
  return s;
}

// Mean difference per channel between the front surface and the tool's frame,
// sampled on a grid and scaled to the surface's size.
f64 frontError(int index) {
  introvideo::Picture want(introvideo::kIntroWidth * introvideo::kIntroHeight * 3);
  scene().drawPicture(index, want);
  const PLsurface* front = memoryDriverPrimary();
  const PLpixelFormat& f = front->format();
  const PLchannel r(f.redMask), g(f.greenMask), b(f.blueMask);
  const u32 bytes = PLbytesPerPixel(f);
  f64 sum = 0.0;
  int n = 0;
  for (u32 y = 4; y < front->height(); y += 8)
    for (u32 x = 4; x < front->width(); x += 8) {
      const u32 p = PLreadPixel(front->pixelsForReading() + y * front->pitch() + x * bytes, bytes);
      const size_t at = (static_cast<size_t>(y * introvideo::kIntroHeight / front->height()) * introvideo::kIntroWidth +
                         x * introvideo::kIntroWidth / front->width()) * 3;
      sum += std::abs(r.decode(p) - want[at]) + std::abs(g.decode(p) - want[at + 1]) + std::abs(b.decode(p) - want[at + 2]);
      n += 3;
    }
  return sum / n;
}

bool onPicture() {
  Playback& p = g_play;
  const int index = p.pictures++;
  for (int at : p.checkAt)
    if (at == index) p.errors.push_back(frontError(index));
  if (p.renderSound) {
    std::vector<f32> mixed(static_cast<size_t>(introvideo::kIntroSampleRate / introvideo::kIntroFramesPerSecond) * 2);
    EXPECT_TRUE(PLsoundRenderLoopback(mixed.data(), static_cast<u32>(mixed.size() / 2)));
    f64 energy = 0.0;
    for (f32 v : mixed) energy += static_cast<f64>(v) * v;
    (index < introvideo::kIntroBangFrame ? p.soundEnergyBefore : p.soundEnergyAfter) += energy;
  }
  PLtestClockAdvance(kFrameMs);
  if (index == p.keyAt) PLinjectKey(PLkeyEscape, true);
  return p.realKeyTest && ZXvideoKeyPressed();
}

class VideoPlaybackTest : public testing::Test {
 protected:
  void SetUp() override {
    g_play = {};
    ZXrenderDriversFree();
    window = PLwindowCreate("video test", PLdefWindowProc);
    ASSERT_NE(window, nullptr) << PLwindowError();
    driver = memoryDriverRegister("memory", "mem", memoryDriverEntries(), kModes);
    ASSERT_GE(driver, 0);
    PLtestClockInstall();
  }
  void TearDown() override {
    PLtestClockRemove();
    ZXrenderShutdown();
    PLwindowDestroy(window);
  }
  void open(i32 mode, u32 flags) { ASSERT_TRUE(ZXrenderSetMode(window, driver, mode, flags | ZXrenderOpenZBuffer)); }
  static bool play(const std::string& name) { return ZXvideoPlay(ZXrenderGetFrontBuffer(), name.c_str(), onPicture); }

  const std::vector<ZXrenderMode> kModes = {{640, 480, ZXdepth16 | ZXdepth32, 0}, {800, 600, ZXdepth16 | ZXdepth32, 0}};
  PLwindow* window = nullptr;
  i32 driver = -1;
};

}  // namespace

TEST_F(VideoPlaybackTest, IntroPlaysToItsEndPictureByPictureInEveryFormat) {
  ASSERT_TRUE(scene().ready()) << scene().error();
  struct Case {
    i32 mode;
    u32 flags;
    u32 bits;
  };
  for (const Case c : {Case{0, 0, 16}, Case{1, ZXrenderOpenTrueColour, 32}}) {
    SCOPED_TRACE(c.bits);
    open(c.mode, c.flags);
    ASSERT_EQ(memoryDriverPrimary()->format().bitCount, c.bits);
    g_play = {};
    g_play.checkAt = {0, 20, introvideo::kIntroBangFrame + 2, introvideo::kIntroFrames - 1};
    const f64 start = PLclockMsFine();
    EXPECT_TRUE(play(kIntro));
    EXPECT_EQ(g_play.pictures, introvideo::kIntroFrames);
    // Every picture waited for its time and no longer.
    EXPECT_DOUBLE_EQ(PLclockMsFine() - start, introvideo::kIntroFrames * kFrameMs);
    ASSERT_EQ(g_play.errors.size(), g_play.checkAt.size());
    for (size_t i = 0; i < g_play.errors.size(); ++i)
      EXPECT_LT(g_play.errors[i], 5.0) << "picture " << g_play.checkAt[i];
  }
  // A picture compared with another frame of the video differs clearly.
  EXPECT_GT(frontError(introvideo::kIntroBangFrame - 1), 10.0);
}

TEST_F(VideoPlaybackTest, ItsSoundPlaysWithThePictures) {
  PLsoundUseLoopback(introvideo::kIntroSampleRate);
  ASSERT_TRUE(PLsoundOpen(nullptr));
  open(0, 0);
  g_play.renderSound = true;
  EXPECT_TRUE(play(kIntro));
  PLsoundClose();
  PLsoundUseLoopback(0);
  const f64 samples = introvideo::kIntroSampleRate / introvideo::kIntroFramesPerSecond * 2.0;
  const f64 before = g_play.soundEnergyBefore / (introvideo::kIntroBangFrame * samples);
  const f64 after = g_play.soundEnergyAfter / ((introvideo::kIntroFrames - introvideo::kIntroBangFrame) * samples);
  EXPECT_GT(before, 1e-4) << "the fuse hisses";
  EXPECT_GT(after, 10 * before) << "the bang is louder";
}

TEST_F(VideoPlaybackTest, OnlyAKeyThatGoesDownDuringPlaybackStopsIt) {
  open(0, 0);
  ZXinputInit(nullptr, window, 0);
  // Held from before: the frame loop's poll took its going down.
  PLinjectKey(PLkeySpace, true);
  ZXinputPoll();
  ASSERT_EQ(ZXinputKeys()[0], PLkeySpace);
  g_play.realKeyTest = true;
  g_play.keyAt = 10;
  EXPECT_FALSE(play(kIntro));
  EXPECT_EQ(g_play.pictures, 11);
  PLinjectKey(PLkeySpace, false);
  PLinjectKey(PLkeyEscape, false);
  ZXinputRelease();
}

TEST_F(VideoPlaybackTest, WhatCannotStartReturnsFalseAtOnce) {
  kftest::TempFolder folder;
  const std::string intro = kftest::readFile(kIntro);
  ASSERT_GT(intro.size(), 4096u);
  kftest::writeFile(folder / "garbage.avi", std::string(20000, '\x5A'));
  kftest::writeFile(folder / "header.avi", intro.substr(0, 200));
  // The headers as they are, everything after them garbled.
  std::string damaged = intro;
  const size_t movie = damaged.find("movi");
  ASSERT_NE(movie, std::string::npos);
  for (size_t i = movie + 4; i < damaged.size(); ++i) damaged[i] = static_cast<char>(damaged[i] ^ (i * 37 % 251));
  kftest::writeFile(folder / "damaged.avi", damaged);
  introvideo::VideoSpec soundOnly;
  soundOnly.sampleRate = 22050;
  soundOnly.soundSamples = 22050;
  std::string error;
  ASSERT_TRUE(introvideo::writeVideo(folder / "sound.avi", soundOnly, nullptr, [](int, int, i16*) {}, error)) << error;

  // A FIFO in the video's place (nobody writes into it) must not block.
  ASSERT_EQ(mkfifo((folder / "fifo.avi").c_str(), 0600), 0);

  open(0, 0);
  for (const char* name : {"missing.avi", "garbage.avi", "header.avi", "damaged.avi", "sound.avi", "fifo.avi"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(play(folder / name));
    EXPECT_EQ(g_play.pictures, 0);
  }
  // No target surface, or no DirectDraw object in use.
  EXPECT_FALSE(ZXvideoPlay(nullptr, kIntro.c_str(), onPicture));
  ZXcomHolder* dd = ZXddHolder;
  ZXddHolder = nullptr;
  EXPECT_FALSE(play(kIntro));
  ZXddHolder = dd;
  ZXrenderShutdown();
  EXPECT_FALSE(ZXplayVideo(nullptr));
  EXPECT_EQ(g_play.pictures, 0);
}

TEST_F(VideoPlaybackTest, ACutOffOrDamagedVideoShowsWhatItHasAndDidNotPlayToItsEnd) {
  kftest::TempFolder folder;
  const std::string intro = kftest::readFile(kIntro);
  kftest::writeFile(folder / "cut.avi", intro.substr(0, intro.size() * 3 / 5));
  std::string damaged = intro;
  const size_t middle = damaged.size() / 2;
  for (size_t i = middle; i < middle + 3000; ++i) damaged[i] = static_cast<char>(damaged[i] ^ (i * 37 % 251));
  kftest::writeFile(folder / "damaged.avi", damaged);

  open(0, 0);
  for (const char* name : {"cut.avi", "damaged.avi"}) {
    SCOPED_TRACE(name);
    g_play = {};
    kftest::TraceCapture trace;
    EXPECT_FALSE(play(folder / name));
    EXPECT_GT(g_play.pictures, 0);
    EXPECT_LT(g_play.pictures, introvideo::kIntroFrames + 1);
    EXPECT_EQ(trace.lines().size(), 1u);
  }
  g_play = {};
  EXPECT_TRUE(play(kIntro)) << "the whole file";
}

TEST_F(VideoPlaybackTest, TheScriptEntryPlaysInRealTime) {
  kftest::TempFolder folder;
  introvideo::VideoSpec spec;
  spec.width = 64;
  spec.height = 48;
  spec.frames = 5;
  std::string error;
  ASSERT_TRUE(introvideo::writeVideo(folder / "Short.AVI", spec,
                                     [](int k, introvideo::Picture& rgb) { std::fill(rgb.begin(), rgb.end(), k * 50); },
                                     nullptr, error))
      << error;
  PLtestClockRemove();
  open(0, 0);
  ZXinputInit(nullptr, window, 0);
  // The name as script code passes it, with the folder's own spelling differing in case.
  const std::string name = folder / "short.avi";
  std::vector<u8> text = {255, static_cast<u8>(name.size())};
  text.insert(text.end(), name.begin(), name.end());
  const f64 start = PLclockMsFine();
  EXPECT_TRUE(ZXplayVideo(reinterpret_cast<const ZS_string*>(text.data())));
  EXPECT_GE(PLclockMsFine() - start, 4 * 40.0 - 1.0) << "the last picture is due 160 ms after the first";
  const PLsurface* front = memoryDriverPrimary();
  const PLchannel green(front->format().greenMask);
  EXPECT_NEAR(green.decode(PLreadPixel(front->pixelsForReading() + 100 * front->pitch() + 200, 2)), 200, 8);
  ZXinputRelease();
  PLtestClockInstall();
}
