// Voices and the sample cache: how many play, which slot a new one takes,
// which cached sample goes first.

#include <gtest/gtest.h>

#include "engine/sound/sample_cache.h"
#include "engine/sound/sound.h"
#include "platform/sound/sound_source.h"
#include "tests/support/sound_fixture.h"

namespace {

class SoundVoices : public KFsoundTest {
 protected:
  // A sample of n 8-bit samples under id.
  void add(u32 id, u32 n) { KFsoundEntries()[id] = KFsoundEntry(KFsoundRate, 0, n, std::vector<u8>(n, 40)); }
  void touch(u32 id) { PLsoundSourceRelease(ZXsoundGetSource(id)); }
};

}  // namespace

TEST_F(SoundVoices, OneVoiceOfAnIdStartsPerFrame) {
  add(1, 5000);
  ZXsoundPlay(1, 0, 0, 0, 1);
  ZXsoundPlay(1, 0, 0, 0, 1);
  EXPECT_EQ(ZXsoundVoiceCount(), 1u);
  ZXsoundUpdate();
  ZXsoundPlay(1, 0, 0, 0, 1);
  EXPECT_EQ(ZXsoundVoiceCount(), 2u);
  // Both sound: twice the level of one.
  ZXsoundUpdate();
  EXPECT_NEAR(KFrender(10).left[5], 2 * 40 / 128.0f, 1e-4f);
}

TEST_F(SoundVoices, ThirtyThirdSoundIsDroppedAndAFreedSlotIsTaken) {
  add(100, 100);  // ends soon
  for (u32 id = 1; id <= 32; ++id) add(id, 20000);
  ZXsoundPlay(100, 0, 0, 0, 1);
  for (u32 id = 1; id <= 32; ++id) ZXsoundPlay(id, 0, 0, 0, 1);
  EXPECT_EQ(ZXsoundVoiceCount(), 32u);
  EXPECT_FALSE(ZXsoundIsPlaying(32));  // dropped: no voice, not even loaded
  EXPECT_FALSE(ZXsampleCacheHolds(32));

  ZXsoundUpdate();
  KFrender(200);  // the short one has ended
  ZXsoundUpdate();
  EXPECT_EQ(ZXsoundVoiceCount(), 31u);
  EXPECT_FALSE(ZXsoundIsPlaying(100));
  ZXsoundPlay(32, 0, 0, 0, 1);
  EXPECT_EQ(ZXsoundVoiceCount(), 32u);
  EXPECT_TRUE(ZXsoundIsPlaying(32));
  EXPECT_TRUE(ZXsoundIsPlaying(1));
}

TEST_F(SoundVoices, IsPlayingEndsAtEightyPercentWhileTheVoiceStillSounds) {
  add(1, 1000);
  ZXsoundPlay(1, 0, 0, 0, 1);
  EXPECT_TRUE(ZXsoundIsPlaying(1));  // started in this frame
  ZXsoundUpdate();
  KFrender(800);
  EXPECT_TRUE(ZXsoundIsPlaying(1));
  KFrender(1);
  EXPECT_FALSE(ZXsoundIsPlaying(1));
  ZXsoundUpdate();
  EXPECT_EQ(ZXsoundVoiceCount(), 1u);
  EXPECT_NE(KFrender(10).left[5], 0.0f);
  KFrender(200);
  ZXsoundUpdate();
  EXPECT_EQ(ZXsoundVoiceCount(), 0u);
}

TEST_F(SoundVoices, CacheDropsTheSampleUsedLongestAgo) {
  for (u32 id = 1; id <= 201; ++id) add(id, 10);
  for (u32 id = 1; id <= 200; ++id) touch(id);
  EXPECT_EQ(ZXsampleCacheCount(), 200u);
  touch(1);    // now 2 is the one used longest ago
  touch(201);  // the 201st distinct sample
  EXPECT_EQ(ZXsampleCacheCount(), 200u);
  EXPECT_TRUE(ZXsampleCacheHolds(1));
  EXPECT_FALSE(ZXsampleCacheHolds(2));
  EXPECT_TRUE(ZXsampleCacheHolds(3));
  EXPECT_TRUE(ZXsampleCacheHolds(201));
}

TEST_F(SoundVoices, CacheHoldsAboutFourMegabytesOfDecodedData) {
  for (u32 id = 1; id <= 6; ++id) add(id, 1u << 20);  // 1 MB each
  for (u32 id = 1; id <= 5; ++id) touch(id);
  // Evictions happen only while the total is above 4 MB, before a new entry.
  EXPECT_EQ(ZXsampleCacheCount(), 5u);
  EXPECT_EQ(ZXsampleCacheBytes(), 5u << 20);
  touch(6);
  EXPECT_EQ(ZXsampleCacheCount(), 5u);
  EXPECT_FALSE(ZXsampleCacheHolds(1));
  EXPECT_TRUE(ZXsampleCacheHolds(6));
}

TEST_F(SoundVoices, EvictedSampleGoesOnSoundingInItsVoice) {
  add(1, 4000);
  ZXsoundPlay(1, 0, 0, 0, 1);
  ZXsampleCacheClear();
  ZXsoundUpdate();
  EXPECT_NEAR(KFrender(100).left[50], 40 / 128.0f, 1e-4f);
}
