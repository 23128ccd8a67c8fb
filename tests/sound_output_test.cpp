// One-shot sounds played through OpenAL Soft's loopback device: what comes out.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/memory/cache.h"
#include "engine/sound/adpcm.h"
#include "engine/sound/mixer.h"
#include "engine/sound/music_stream.h"
#include "engine/sound/sample_cache.h"
#include "engine/sound/sound.h"
#include "platform/dialog/message_box.h"
#include "platform/sound/mixer_device.h"
#include "platform/sound/sound_device.h"
#include "platform/sound/sound_source.h"
#include "tests/support/sound_fixture.h"

namespace {

constexpr u32 kSquareId = 0x30000019;
constexpr u32 kSquareLength = 2205;  // 0.1 s
constexpr f32 kSquareLevel = 0.5f;   // 8-bit samples of +-64

std::vector<u8> square(u32 length) {
  std::vector<u8> data(length);
  for (u32 i = 0; i < length; ++i) data[i] = static_cast<u8>((i / 10) % 2 ? -64 : 64);
  return data;
}

// Frames from the first to the last one that is not silent.
size_t soundingLength(const std::vector<f32>& channel) {
  size_t first = channel.size(), last = 0;
  for (size_t i = 0; i < channel.size(); ++i) {
    if (std::fabs(channel[i]) > 1e-3f) {
      if (first == channel.size()) first = i;
      last = i;
    }
  }
  return first == channel.size() ? 0 : last - first + 1;
}

f32 peak(const std::vector<f32>& channel) {
  f32 p = 0;
  for (f32 v : channel) p = std::fmax(p, std::fabs(v));
  return p;
}

class SoundOutput : public KFsoundTest {
 protected:
  void SetUp() override {
    KFsoundTest::SetUp();
    KFsoundEntries()[kSquareId] = KFsoundEntry(KFsoundRate, 0, kSquareLength, square(kSquareLength));
  }
};

}  // namespace

TEST_F(SoundOutput, KnownSampleComesOutWithItsLengthLevelAndPan) {
  struct Case {
    i32 volume, pan;
    f32 left, right;
  };
  const Case cases[] = {
      {0, 0, 1.0f, 1.0f},        // full volume, centre
      {-600, 0, 0.5f, 0.5f},     // -6 dB halves the gain
      {-1200, 0, 0.25f, 0.25f},  //
      {0, 10000, 0.0f, 1.0f},    // hard right: the left channel is silent
      {0, -5000, 1.0f, 0.5f},    // half left
      {0, -20000, 1.0f, 0.0f},   // the pan is held to its range
      {300, 2500, 0.75f, 1.0f},  // a volume above 0 counts as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("volume " + std::to_string(c.volume) + " pan " + std::to_string(c.pan));
    ZXsoundPlay(kSquareId, c.volume, c.pan, 0, 1);
    ZXsoundUpdate();
    KFframes out = KFrender(2 * kSquareLength);
    for (auto [channel, gain] : {std::pair{&out.left, c.left}, std::pair{&out.right, c.right}}) {
      EXPECT_NEAR(peak(*channel), kSquareLevel * gain, 1e-4f);
      if (gain > 0) {
        EXPECT_EQ(soundingLength(*channel), kSquareLength);
      }
    }
    // Sample for sample: the square wave itself, not only its envelope.
    EXPECT_NEAR(out.right[5], kSquareLevel * c.right, 1e-4f);
    EXPECT_NEAR(out.right[15], -kSquareLevel * c.right, 1e-4f);
    ZXsoundUpdate();
    EXPECT_EQ(ZXsoundVoiceCount(), 0u);
  }
}

TEST_F(SoundOutput, VolumeBelowSilentPlaysNothing) {
  ZXsoundPlay(kSquareId, -10001, 0, 0, 1);
  EXPECT_EQ(ZXsoundVoiceCount(), 0u);
  EXPECT_FALSE(ZXsoundIsPlaying(kSquareId));
  EXPECT_EQ(peak(KFrender(1000).left), 0.0f);
}

TEST_F(SoundOutput, FrequencyPlaysAtThatRate) {
  ZXsoundPlay(kSquareId, 0, 0, 2 * KFsoundRate, 1);  // twice the stored rate: half as long
  ZXsoundUpdate();
  KFframes out = KFrender(2 * kSquareLength);
  EXPECT_NEAR(static_cast<f64>(soundingLength(out.left)), kSquareLength / 2.0, 4.0);
}

TEST_F(SoundOutput, AdpcmSampleIsDecodedOnce) {
  // 1000 bytes of ADPCM: 2000 samples of 16 bits.
  KFsoundEntries()[7] = KFsoundEntry(KFsoundRate, 1, 2000, std::vector<u8>(1000, 0x17));
  PLsoundSource* first = ZXsoundGetSource(7);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(PLsoundSourceSize(first), 4000u);
  EXPECT_EQ(PLsoundSourceFormat(first).bitsPerSample, 16);
  KFsoundEntries().erase(7);  // a second use does not load the entry again
  PLsoundSource* second = ZXsoundGetSource(7);
  EXPECT_EQ(PLsoundSourceSize(second), 4000u);
  PLsoundSourceRelease(first);
  PLsoundSourceRelease(second);

  std::vector<i16> expected(2000);
  ZXadpcmDecode(std::vector<u8>(1000, 0x17).data(), 1000, expected.data());
  ZXsoundPlay(7, 0, 0, 0, 1);
  ZXsoundUpdate();
  KFframes out = KFrender(2100);
  for (u32 i = 0; i < 2100; ++i) {
    f32 want = i < 2000 ? expected[i] / 32768.0f : 0.0f;
    ASSERT_NEAR(out.left[i], want, 1e-6f) << i;
    ASSERT_NEAR(out.right[i], want, 1e-6f) << i;
  }
}

TEST_F(SoundOutput, MissingShortOrOverlongEntriesStaySafe) {
  KFsoundEntries()[1] = {12, 2, 9};                                  // too short for its header
  KFsoundEntries()[2] = KFsoundEntry(KFsoundRate, 0, 100000, {1, 2});  // length beyond its data
  KFsoundEntries()[3] = KFsoundEntry(0, 0, 10, std::vector<u8>(10, 5));  // no rate
  struct Case {
    u32 id, bytes;
  };
  for (Case c : {Case{1, 256}, Case{2, 2}, Case{3, 256}, Case{99, 256}}) {
    PLsoundSource* s = ZXsoundGetSource(c.id);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(PLsoundSourceSize(s), c.bytes) << c.id;
    PLsoundSourceRelease(s);
  }
}

TEST_F(SoundOutput, MixerVolumesAreOurOutputGains) {
  PLmixerUseCard(nullptr);
  ZXmixerInit();
  EXPECT_EQ(ZXmixerGetInitialVolume(ZXmixerLineMaster), 100);
  EXPECT_EQ(ZXmixerGetInitialVolume(ZXmixerLineWave), 100);
  ZXmixerSetVolume(ZXmixerLineWave, 50);
  ZXmixerSetVolume(ZXmixerLineMaster, 50);
  EXPECT_EQ(ZXmixerGetVolume(ZXmixerLineWave), 49);  // 32767 of 65535
  ZXsoundPlay(kSquareId, 0, 0, 0, 1);
  ZXsoundUpdate();
  EXPECT_NEAR(peak(KFrender(kSquareLength).left), kSquareLevel * 0.25f, 1e-3f);
  PLmixerUseCard(nullptr);
}

TEST(SoundStart, NosoundLeavesEveryCallHarmless) {
  ZXmemInit(1u << 20);  // as the start-up does before sound starts
  setenv("ZXOPTIONS", "stat nosound", 1);
  EXPECT_FALSE(ZXsoundInit(nullptr, nullptr));
  unsetenv("ZXOPTIONS");
  EXPECT_FALSE(ZXsoundAvailable());
  ZXsoundPlay(kSquareId, 0, 0, 0, 1);
  EXPECT_FALSE(ZXsoundIsPlaying(kSquareId));
  EXPECT_EQ(ZXsoundVoiceCount(), 0u);
  ZXsoundUpdate();
  ZXsoundDistanceFactor(2.0f);
  ZXstreamStart(5, true, false);
  EXPECT_EQ(ZXstreamPosition(), -1);
  ZXstreamVolume(-600);
  ZXstreamStop();
  EXPECT_EQ(ZXsoundGetSource(kSquareId), nullptr);
  ZXsoundShutdown();
}

TEST(SoundStart, DeviceThatFailsWarnsOnceAndLeavesSoundOff) {
  struct Box {
    std::string text, caption;
    PLboxIcon icon;
  };
  static std::vector<Box> boxes;
  boxes.clear();
  PLsetMessageBoxHook([](const char* t, const char* c, PLboxIcon i) { boxes.push_back({t, c, i}); });
  PLsoundUseLoopback(1);  // no output takes one frame a second
  EXPECT_FALSE(ZXsoundInit(nullptr, nullptr));
  PLsoundUseLoopback(0);
  PLsetMessageBoxHook(nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Warning!");
  EXPECT_EQ(boxes[0].text.rfind("Sorry, but I could not initialize DirectSound.", 0), 0u);
  EXPECT_EQ(boxes[0].icon, PLboxIcon::stop);
  EXPECT_FALSE(ZXsoundAvailable());
}

TEST(SoundStart, RealDeviceStartsPlaysAndStops) {
  // In the tests the real device is OpenAL Soft's null output.
  ZXmemInit(1u << 20);  // as the start-up does before sound starts
  ASSERT_TRUE(ZXsoundInit(nullptr, nullptr));
  EXPECT_TRUE(ZXsoundAvailable());
  EXPECT_GE(PLsoundSoftwareCaps().max2dBuffers, ZXsoundMaxVoices);
  ZXsoundDistanceFactor(0.5f);
  EXPECT_EQ(PLsoundDistanceScale(), 0.5f);
  ZXsoundPlay(0x30000005, -100, 0, 0, 1);  // no such entry: the silent placeholder
  EXPECT_TRUE(ZXsoundIsPlaying(0x30000005));
  ZXsoundUpdate();
  ZXsoundShutdown();
  EXPECT_FALSE(ZXsoundAvailable());
}
