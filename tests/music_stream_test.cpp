// The music stream through OpenAL Soft's loopback device: what comes out
// across the end of the ring and of the music, and what the position says.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sound/adpcm.h"
#include "engine/sound/music_stream.h"
#include "engine/sound/sound.h"
#include "tests/support/sound_fixture.h"

namespace {

constexpr u32 kStreamId = 0x40000001;
constexpr u32 kStep = 1000;  // frames mixed between two frames of the game

std::vector<u8> music(u32 frames, u32 seed) {
  std::vector<u8> data(frames);
  for (u8& b : data) {
    seed = seed * 214013 + 2531011;
    b = static_cast<u8>(seed >> 16);
  }
  return data;
}

// What the stream should sound like: each frame's byte decoded, low nibble
// left, high nibble right; a looping stream starts over with fresh decoders.
struct Expected {
  std::vector<i16> left, right;
  Expected(const std::vector<u8>& data, u32 frames, bool loop) {
    ZXadpcmChannel l, r;
    for (u32 i = 0; i < frames; ++i) {
      u32 at = i % data.size();
      if (at == 0) l = r = ZXadpcmChannel{};
      if (!loop && i >= data.size()) {
        left.push_back(0);
        right.push_back(0);
        continue;
      }
      left.push_back(ZXadpcmStep(l, data[at] & 0x0F));
      right.push_back(ZXadpcmStep(r, data[at] >> 4));
    }
  }
};

class MusicStream : public KFsoundTest {
 protected:
  void add(u32 id, const std::vector<u8>& data) {
    // Rate and format of a stream entry are not read.
    KFsoundEntries()[id] = KFsoundEntry(0, 7, static_cast<u32>(data.size()), data);
  }
  // Plays like the game: mixes a step, then runs the sound update.
  KFframes play(u32 frames) {
    KFframes all;
    for (u32 done = 0; done < frames; done += kStep) {
      KFframes part = KFrender(kStep);
      all.left.insert(all.left.end(), part.left.begin(), part.left.end());
      all.right.insert(all.right.end(), part.right.begin(), part.right.end());
      ZXsoundUpdate();
    }
    return all;
  }
  static void expectSame(const KFframes& got, const Expected& want, f32 gain) {
    for (size_t i = 0; i < got.size(); ++i) {
      ASSERT_NEAR(got.left[i], want.left[i] / 32768.0f * gain, 1e-5f) << "frame " << i;
      ASSERT_NEAR(got.right[i], want.right[i] / 32768.0f * gain, 1e-5f) << "frame " << i;
    }
  }
};

}  // namespace

TEST_F(MusicStream, LoopsWithoutAGapAcrossTheEndOfTheRing) {
  // Shorter than the ring (loops inside it) and longer (wraps the ring mid-music).
  for (u32 frames : {30011u, 100003u}) {
    SCOPED_TRACE(std::to_string(frames) + " frames");
    std::vector<u8> data = music(frames, frames);
    add(kStreamId, data);
    ZXstreamStart(kStreamId, true, false);
    constexpr u32 kPlayed = 230000;  // more than two and a half rings
    expectSame(play(kPlayed), Expected(data, kPlayed, true), 1.0f);
    ZXstreamStop();
  }
}

TEST_F(MusicStream, EndedStreamFillsWithSilenceAndReportsNoPosition) {
  std::vector<u8> data = music(100000, 1);
  add(kStreamId, data);
  ZXstreamStart(kStreamId, false, false);
  // The ring is decoded ahead: the position runs ahead of what is heard.
  EXPECT_EQ(ZXstreamPosition(), 4009);
  constexpr u32 kPlayed = 150000;
  expectSame(play(kPlayed), Expected(data, kPlayed, false), 1.0f);
  EXPECT_EQ(ZXstreamPosition(), -1);

  // A stream shorter than the ring is decoded whole when it opens.
  add(kStreamId + 1, music(5000, 2));
  ZXstreamStart(kStreamId + 1, false, false);
  EXPECT_EQ(ZXstreamPosition(), -1);
}

TEST_F(MusicStream, LoopingPositionFallsBackWhenTheDecoderWraps) {
  add(kStreamId, music(100000, 3));
  ZXstreamStart(kStreamId, true, false);
  i32 previous = ZXstreamPosition(), lowest = previous;
  EXPECT_EQ(previous, 4009);
  for (int i = 0; i < 60; ++i) {
    play(kStep);
    i32 now = ZXstreamPosition();
    lowest = now < lowest ? now : lowest;
  }
  // 88200 decoded at the start, then about 60000 more: the decoder wrapped once.
  EXPECT_LT(lowest, 4009);
  EXPECT_GE(lowest, 0);
}

TEST_F(MusicStream, StartingTheSameStreamGoesOnUnlessRestarted) {
  add(kStreamId, music(200000, 4));
  ZXstreamStart(kStreamId, false, false);
  play(30000);
  const i32 on = ZXstreamPosition();
  EXPECT_GT(on, 4009);
  ZXstreamStart(kStreamId, false, false);
  EXPECT_EQ(ZXstreamPosition(), on);
  ZXstreamStart(kStreamId, false, true);
  EXPECT_EQ(ZXstreamPosition(), 4009);
}

TEST_F(MusicStream, VolumeHalvesTheGainAndHoldsForTheNextStream) {
  std::vector<u8> data = music(20000, 5);
  add(kStreamId, data);
  add(kStreamId + 1, data);
  ZXstreamStart(kStreamId, true, false);
  ZXstreamVolume(-600);
  ZXsoundUpdate();
  expectSame(play(5000), Expected(data, 5000, true), 0.5f);
  ZXstreamStart(kStreamId + 1, true, false);
  expectSame(play(5000), Expected(data, 5000, true), 0.5f);
  ZXstreamVolume(0);
}
