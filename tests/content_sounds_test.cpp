// A few of the game's synthesised sounds, taken from knallfix.bit as the
// build makes it, played through OpenAL Soft's loopback device: each comes
// out as long as it is stored and well above silence, the explosion loudest.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/resources/archives.h"
#include "engine/resources/entry_loader.h"
#include "tests/support/child_process.h"
#include "tests/support/program_folder.h"
#include "tests/support/resource_test_env.h"
#include "tests/support/sound_fixture.h"

namespace {

constexpr u32 kExplosion = 0x30000005, kPickup = 0x30000009, kClick = 0x30000019, kForestStep = 0x30000013;

class ContentSounds : public KFsoundTest {
 protected:
  void SetUp() override {
    kftest::resetResources();
    ZXbitScan(KF_BINARY_DIR "/knallfix.bit");
    KFsoundTest::SetUp();
    for (u32 id : {kExplosion, kPickup, kClick, kForestStep}) {
      const u8* e = ZXbitLoad(id, 0, ZXsoundEntryType, ZXsoundEntryVersion);
      ZXsoundEntry parsed;
      ASSERT_TRUE(ZXsoundEntryParse(e, ZXmemSize(e), &parsed)) << std::hex << id;
      lengths[id] = parsed.length;
      KFsoundEntries()[id] = std::vector<u8>(e, e + ZXmemSize(e));
    }
  }
  void TearDown() override {
    KFsoundTest::TearDown();
    ZXbitReset();
  }

  struct Heard {
    u32 length;  // frames from the first to the last one above the noise floor
    f32 peak, rms;
  };
  Heard play(u32 id) {
    ZXsoundPlay(id, 0, 0, 0, 1);
    ZXsoundUpdate();
    const KFframes out = KFrender(lengths[id] + 4000);
    Heard h{0, 0, 0};
    size_t first = out.size(), last = 0;
    f64 sum = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      const f32 v = std::fabs(out.left[i]);
      h.peak = std::max(h.peak, v);
      sum += static_cast<f64>(out.left[i]) * out.left[i];
      if (v > 0.004f) {
        first = std::min(first, i);
        last = i;
      }
    }
    h.length = last >= first ? static_cast<u32>(last - first + 1) : 0;
    h.rms = static_cast<f32>(std::sqrt(sum / std::max<size_t>(1, h.length)));
    ZXsoundUpdate();
    return h;
  }
  std::map<u32, u32> lengths;
};

TEST_F(ContentSounds, RenderedLengthAndLevel) {
  const Heard explosion = play(kExplosion), pickup = play(kPickup), click = play(kClick), step = play(kForestStep);
  for (auto [id, h] : {std::pair{kExplosion, explosion}, {kPickup, pickup}, {kClick, click}, {kForestStep, step}}) {
    SCOPED_TRACE(testing::Message() << std::hex << id);
    EXPECT_GT(h.peak, 0.3f) << "well above silence";
    EXPECT_LE(h.peak, 1.0f);
    // As long as stored, less what fades below the floor at the end.
    EXPECT_LE(h.length, lengths[id] + 64);
    EXPECT_GE(h.length, lengths[id] / 3);
  }
  EXPECT_GT(explosion.length, 22050u * 6 / 10) << "the explosion rumbles for most of a second";
  EXPECT_LT(click.length, 22050u / 50) << "the click is a short tick";
  EXPECT_GT(explosion.peak, step.peak) << "the explosion is louder than a footstep";
  EXPECT_GT(explosion.rms, step.rms);
}

}  // namespace

namespace {

// The 16-bit samples of a wave file's data chunk (channels interleaved);
// empty unless the file is 16-bit PCM with `channels` channels.
std::vector<i16> waveSamples(const std::string& file, u32 channels, u32* rate) {
  auto u16at = [&](size_t at) { return static_cast<u32>(static_cast<u8>(file[at]) | static_cast<u8>(file[at + 1]) << 8); };
  auto u32at = [&](size_t at) { return u16at(at) | u16at(at + 2) << 16; };
  if (file.size() < 12 || file.compare(0, 4, "RIFF") != 0 || file.compare(8, 4, "WAVE") != 0) return {};
  bool pcm16 = false;
  for (size_t at = 12; at + 8 <= file.size();) {
    const std::string id = file.substr(at, 4);
    const size_t size = std::min<size_t>(u32at(at + 4), file.size() - at - 8);
    if (id == "fmt " && size >= 16) {
      pcm16 = u16at(at + 10) == channels && u16at(at + 22) == 16;
      *rate = u32at(at + 12);
    }
    if (id == "data" && pcm16) {
      std::vector<i16> samples(size / 2);
      std::memcpy(samples.data(), file.data() + at + 8, samples.size() * 2);
      return samples;
    }
    at += 8 + size + (size & 1);
  }
  return {};
}

// The game's start-up with sound, and OpenAL Soft writing what it mixes into
// a wave file (tests/programs/sound_output): the explosion, played as the
// bomb plays it, reaches the output loud, long and unclipped; the footstep
// after it, at the game's footstep volume, is far quieter.
TEST(ContentSoundsOnTheDevice, TheExplosionIsLoudLongUnclippedAndLouderThanAFootstep) {
  kftest::ArchiveFolder dir;
  const std::string config = dir.path() + "/config", wave = dir.file("out.wav");
  kftest::ScopedEnv home("XDG_CONFIG_HOME", config.c_str());
  kftest::ScopedEnv options("ZXOPTIONS", "nonet");
  dir.writeText("alsoft.conf", "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 22050\n"
                               "[wave]\nfile = " + wave + "\n");
  kftest::ScopedEnv alsoftConfig("ALSOFT_CONF", dir.file("alsoft.conf").c_str());
  kftest::ScopedEnv alsoftDrivers("ALSOFT_DRIVERS", "wave");
  const std::string path = kftest::prepareProgramFolder(dir, "sound_output");
  ASSERT_FALSE(path.empty());

  ChildProcess program(path, {});
  ASSERT_EQ(program.finish(), 0) << program.err();
  u32 rate = 0;
  // The explosion plays in the middle: the left channel stands for both.
  const std::vector<i16> stereo = waveSamples(kftest::readFile(wave), 2, &rate);
  std::vector<i16> samples;
  for (size_t i = 0; i < stereo.size(); i += 2) samples.push_back(stereo[i]);
  ASSERT_EQ(rate, 22050u);
  ASSERT_GT(samples.size(), rate * 3 / 2) << "the device wrote for as long as the program ran";

  // Peaks of 50 ms windows; the loud stretch of each sound.
  const size_t window = rate / 20;
  std::vector<i32> peaks;
  i32 clipped = 0;
  for (size_t at = 0; at + window <= samples.size(); at += window) {
    i32 peak = 0;
    for (size_t i = at; i < at + window; ++i) {
      peak = std::max(peak, std::abs(static_cast<i32>(samples[i])));
      clipped += samples[i] == 32767 || samples[i] == -32768;
    }
    peaks.push_back(peak);
  }
  const auto loudest = std::max_element(peaks.begin(), peaks.end());
  ASSERT_GT(*loudest, 32768 / 2) << "the explosion is loud";
  EXPECT_EQ(clipped, 0);
  size_t rumble = 0;
  for (auto p = loudest; p != peaks.end() && *p > 32768 / 50; ++p) ++rumble;
  EXPECT_GE(rumble, 10u) << "the explosion rumbles on for half a second and more";
  // The footstep: the loudest window after the explosion has died away.
  i32 step = 0;
  for (auto p = loudest + static_cast<std::ptrdiff_t>(rumble); p != peaks.end(); ++p) step = std::max(step, *p);
  EXPECT_GT(step, 32768 / 100) << "the footstep is heard";
  EXPECT_LT(step * 3, *loudest) << "and is far quieter than the explosion";
}

}  // namespace
