// The game's music from WAV files, through the CD-audio device, over a
// machine drive without a disc, heard through OpenAL Soft's loopback device.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/sound/cd_device.h"
#include "platform/sound/cd_drive.h"
#include "platform/sound/sound_device.h"
#include "tests/support/temp_folder.h"
#include "tools/musicgen/music.h"

namespace {

constexpr u32 kRate = 22050;

// A tone of the given amplitude (0..1) and length, interleaved over the channels.
std::vector<i16> tone(f32 seconds, f32 amplitude, u16 channels, u32 rate = kRate) {
  std::vector<i16> s(static_cast<size_t>(seconds * rate) * channels);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<i16>(amplitude * 32767 * std::sin(6.2831853f * 441.0f * static_cast<f32>(i / channels) / rate));
  return s;
}

void writeWav(const std::string& path, const std::vector<i16>& samples, u32 rate, u16 channels) {
  std::string error;
  ASSERT_TRUE(musicgen::writeWav(path, samples, rate, channels, error)) << error;
}

// The CD-audio device over the file drive of a folder, and the loopback sound device.
class CdMusicFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    PLsoundUseLoopback(kRate);
    ASSERT_TRUE(PLsoundOpen(nullptr));
  }
  void TearDown() override {
    if (device_) PLcdClose(device_);
    PLcdUseDrive(nullptr);
    PLsoundClose();
    PLsoundUseLoopback(0);
  }
  void open() {
    PLcdUseDrive(PLcdFileDrive(PLcdMachineDrive("/nonexistent/knallfix-cdrom"), folder_.path()));
    ASSERT_EQ(PLcdOpen(&device_), PLcdOk);
  }
  u32 status(PLcdItem item, u32 track = 0) {
    u32 value = 0xDEAD;
    EXPECT_EQ(PLcdStatus(device_, item, track, &value), PLcdOk);
    return value;
  }
  // The loudest sample heard in the next rendered seconds.
  f32 peak(f32 seconds) {
    std::vector<f32> out(static_cast<size_t>(seconds * kRate) * 2);
    EXPECT_TRUE(PLsoundRenderLoopback(out.data(), static_cast<u32>(out.size() / 2)));
    f32 m = 0;
    for (f32 v : out) m = std::max(m, std::fabs(v));
    return m;
  }
  bool playTrack(u32 track) {
    PLcdSetTimeFormat(device_, PLcdTimeFormat::tmsf);
    const bool last = track == status(PLcdItem::numberOfTracks);  // the last one plays to the end of the disc
    return PLcdPlay(device_, PLcdTmsf(track, 0, 0, 0), PLcdTmsf(track + 1, 0, 0, 0), last) == PLcdOk;
  }

  kftest::TempFolder folder_;
  u32 device_ = 0;
};

TEST_F(CdMusicFiles, FilesMakeADiscWithADataTrackAndTheReadableTracks) {
  writeWav(folder_ / "track02.wav", tone(1.0f, 0.5f, 1), kRate, 1);
  writeWav(folder_ / "TRACK03.WAV", tone(2.0f, 0.5f, 2, 11025), 11025, 2);  // names are found without case
  kftest::writeFile(folder_ / "track04.wav", "RIFF\x10\0\0\0WAVEjunk");  // broken
  // track05.wav is missing
  writeWav(folder_ / "track06.wav", tone(0.4f, 0.5f, 1), kRate, 1);
  open();
  EXPECT_EQ(status(PLcdItem::mediaPresent), 1u);
  EXPECT_EQ(status(PLcdItem::numberOfTracks), 6u);
  const u32 types[] = {PLcdTrackOther, PLcdTrackAudio, PLcdTrackAudio, PLcdTrackOther, PLcdTrackOther, PLcdTrackAudio};
  for (u32 t = 1; t <= 6; ++t) EXPECT_EQ(status(PLcdItem::trackType, t), types[t - 1]) << "track " << t;
  // A data track of 2 s first; the absent tracks below track 6 take as long.
  const u32 lengths[] = {2000, 1000, 2000, 2000, 2000, 400};
  for (u32 t = 1; t <= 6; ++t) EXPECT_EQ(status(PLcdItem::length, t), lengths[t - 1]) << "track " << t;
  EXPECT_EQ(status(PLcdItem::length, 0), 9400u);

  EXPECT_FALSE(playTrack(4));  // not an audio track
  EXPECT_EQ(status(PLcdItem::currentTrack), 0u);
}

TEST_F(CdMusicFiles, ATrackPlaysOnceAtTheCdVolumeAndStops) {
  writeWav(folder_ / "track02.wav", tone(0.5f, 0.5f, 2), kRate, 2);
  writeWav(folder_ / "track03.wav", tone(1.0f, 0.5f, 2), kRate, 2);
  open();
  EXPECT_EQ(status(PLcdItem::numberOfTracks), 3u);
  EXPECT_EQ(peak(0.1f), 0.0f);  // nothing before the play

  ASSERT_TRUE(playTrack(3));
  EXPECT_EQ(status(PLcdItem::currentTrack), 3u);
  EXPECT_NEAR(peak(0.2f), 0.5f, 0.02f);
  PLcdSetVolume(0.5f);
  peak(0.05f);  // the gain change is eased in
  EXPECT_NEAR(peak(0.2f), 0.25f, 0.02f);
  ASSERT_EQ(PLcdStop(device_), PLcdOk);
  EXPECT_EQ(status(PLcdItem::currentTrack), 0u);
  EXPECT_EQ(peak(0.1f), 0.0f);

  ASSERT_TRUE(playTrack(2));  // plays to its end, not on into track 3
  EXPECT_EQ(status(PLcdItem::currentTrack), 2u);
  EXPECT_GT(peak(0.45f), 0.2f);
  peak(0.1f);
  EXPECT_EQ(status(PLcdItem::currentTrack), 0u);
  EXPECT_EQ(peak(0.1f), 0.0f);
}

// Four seconds of a tone stream through the queued pieces (two seconds of
// them at a time) while the frames read on: the whole track is heard, then
// nothing.
TEST_F(CdMusicFiles, ATrackLongerThanItsQueuedPiecesPlaysToItsEnd) {
  writeWav(folder_ / "track02.wav", tone(4.0f, 0.5f, 2), kRate, 2);
  open();
  PLcdSetVolume(1.0f);
  ASSERT_TRUE(playTrack(2));
  for (int k = 0; k < 19; ++k) {
    EXPECT_GT(peak(0.2f), 0.4f) << "at " << k * 0.2f << " s";
    PLcdService();
  }
  peak(0.3f);
  PLcdService();
  EXPECT_EQ(status(PLcdItem::currentTrack), 0u);
  EXPECT_EQ(peak(0.1f), 0.0f);
}

// Resident memory of the process, in bytes.
u64 residentBytes() {
  const std::string statm = kftest::readFile("/proc/self/statm");
  return std::stoull(statm.substr(statm.find(' ') + 1)) * static_cast<u64>(sysconf(_SC_PAGESIZE));
}

// A track of 256 MB (a sparse file of silence) plays without being read
// into memory whole.
TEST_F(CdMusicFiles, ALongTrackIsNotReadIntoMemoryWhole) {
  constexpr u32 kDataBytes = 256u << 20;
  std::string head = "RIFF";
  auto le = [&head](u32 v, int bytes) {
    for (int i = 0; i < bytes; ++i) head += static_cast<char>(v >> (8 * i) & 0xFF);
  };
  le(36 + kDataBytes, 4);
  head += "WAVEfmt ";
  le(16, 4), le(1, 2), le(1, 2), le(kRate, 4), le(kRate * 2, 4), le(2, 2), le(16, 2);
  head += "data";
  le(kDataBytes, 4);
  const std::string path = folder_ / "track02.wav";
  kftest::writeFile(path, head);
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(head.size() + kDataBytes)), 0);
  open();
  EXPECT_GT(status(PLcdItem::length, 2), 6000000u) << "more than 100 minutes";
  const u64 before = residentBytes();
  ASSERT_TRUE(playTrack(2));
  EXPECT_EQ(status(PLcdItem::currentTrack), 2u);
  peak(0.5f);
  PLcdService();
  EXPECT_LT(residentBytes() - std::min(before, residentBytes()), u64{32} << 20) << "resident memory grew";
}

TEST_F(CdMusicFiles, WithoutReadableFilesTheDriveHasNoDisc) {
  kftest::writeFile(folder_ / "track02.wav", "");
  std::vector<i16> eightBit = tone(1.0f, 0.5f, 1);
  writeWav(folder_ / "track03.wav", eightBit, kRate, 1);
  // 8-bit samples are not taken: make the file say so.
  std::string bytes = kftest::readFile(folder_ / "track03.wav");
  bytes[34] = 8;
  kftest::writeFile(folder_ / "track03.wav", bytes);
  open();
  EXPECT_EQ(status(PLcdItem::mediaPresent), 0u);
  u32 value = 0;
  EXPECT_EQ(PLcdStatus(device_, PLcdItem::numberOfTracks, 0, &value), PLcdErrorNoMedium);
  EXPECT_EQ(PLcdPlay(device_, 0, 0, true), PLcdErrorNoMedium);
}

TEST(CdMusicTracks, TheGeneratedTracksAreHalfAMinuteToAMinuteOfSound) {
  for (u32 track = PLcdFirstMusicTrack; track <= PLcdLastMusicTrack; ++track) {
    const std::vector<i16> s = musicgen::renderTrack(track);
    EXPECT_GE(s.size(), 30u * kRate) << "track " << track;
    EXPECT_LE(s.size(), 60u * kRate) << "track " << track;
    const i16 loudest = s.empty() ? 0 : *std::max_element(s.begin(), s.end());
    EXPECT_GT(loudest, 16000) << "track " << track;
    EXPECT_LT(loudest, 32767) << "track " << track;  // no clipping
  }
}

}  // namespace
