// A few of the game's synthesised sounds, taken from knallfix.bit as the
// build makes it, played through OpenAL Soft's loopback device: each comes
// out as long as it is stored and well above silence, the explosion loudest.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/resources/archives.h"
#include "engine/resources/entry_loader.h"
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
