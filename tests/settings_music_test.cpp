// The settings' CD music over a fake drive: the track table, the first audio
// track, cd_off, the repeat clock across a track change, and tracks that
// have no length never started.

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/script/objects.h"
#include "engine/sound/cd_audio.h"
#include "game/world/settings.h"
#include "platform/sound/cd_drive.h"
#include "tests/support/quiet_settings.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace std::chrono_literals;
constexpr u32 kTrackFrames = 7500;  // 100 s at 75 frames a second

// A disc of n tracks of 100 s each; track 1 data or audio. Records the
// tracks it is asked to play; it never reports a track as playing, so every
// start reaches it.
class FakeDrive final : public PLcdDrive {
 public:
  struct State {
    std::mutex lock;
    u32 tracks = 0;
    bool dataFirst = false;
    std::vector<u32> played;
    u32 stops = 0;
    bool tocRead = false;
  };
  explicit FakeDrive(State* s) : s_(s) {}
  PLcdDriveStatus readToc(PLcdToc& toc) override {
    std::lock_guard<std::mutex> hold(s_->lock);
    for (u32 t = 0; t < s_->tracks; ++t) toc.tracks.push_back({t * kTrackFrames, !(t == 0 && s_->dataFirst)});
    toc.leadOut = s_->tracks * kTrackFrames;
    s_->tocRead = true;
    return PLcdDriveStatus::ready;
  }
  bool play(u32 start, u32) override {
    std::lock_guard<std::mutex> hold(s_->lock);
    s_->played.push_back(start / kTrackFrames + 1);
    return true;
  }
  bool stop() override {
    std::lock_guard<std::mutex> hold(s_->lock);
    ++s_->stops;
    return true;
  }
  u32 currentTrack() override { return 0; }
  void setVolume(f32) override {}

 private:
  State* s_;
};

class SettingsMusic : public ::testing::Test {
 protected:
  void start(u32 tracks, bool dataFirst) {
    drive.tracks = tracks;
    drive.dataFirst = dataFirst;
    PLcdUseDrive(std::make_unique<FakeDrive>(&drive));
    ASSERT_TRUE(ZXcdInit());
    ASSERT_TRUE(ZXcdReopen());
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (!ZXcdMediaPresent() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(2ms);
    ASSERT_TRUE(ZXcdMediaPresent());
    s = quietSettings();
    settings_readCd(s);
    settings_stopMusic(s);
    played().clear();
  }
  void TearDown() override {
    ZS_obj_delete_all();
    ZXcdClose();
    PLcdUseDrive(nullptr);
  }
  std::vector<u32>& played() { return drive.played; }
  // Seconds of the main state in steps of 0.1 s.
  void run(f32 seconds) {
    ZS_frame_dt = 0.1f;
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i) settings_musicMain(s);
  }
  FakeDrive::State drive;
  settings* s = nullptr;
};

TEST_F(SettingsMusic, AtMost39TracksAreKnown) {
  start(45, false);
  EXPECT_EQ(s->trackCount, 39);
  EXPECT_EQ(s->firstTrack, 1);
  EXPECT_EQ(s->trackSeconds[39], 110);
  EXPECT_EQ(s->stopped, 1) << "stopped after the start";
  settings_selectTrack(s, 40);
  run(200);
  EXPECT_TRUE(played().empty()) << "a track above the table plays nothing";
}

TEST_F(SettingsMusic, ADataTrackIsNeverStarted) {
  start(6, true);
  EXPECT_EQ(s->firstTrack, 2);
  EXPECT_EQ(s->currentTrack, 2);
  EXPECT_EQ(s->trackSeconds[1], 0);
  EXPECT_EQ(s->trackSeconds[2], 110);
  settings_selectTrack(s, 1);
  run(300);
  EXPECT_TRUE(played().empty());
  // Chosen while another track plays: that one is left alone, not restarted every frame.
  settings_selectTrack(s, 2);
  settings_selectTrack(s, 1);
  run(300);
  EXPECT_EQ(played(), std::vector<u32>{2});
}

TEST_F(SettingsMusic, AWorldTrackKeepsTheMenuTracksRepeatClock) {
  start(6, false);
  settings_selectTrack(s, 2);
  EXPECT_FLOAT_EQ(s->timeLeft, 110.0f);
  run(30);
  settings_selectTrack(s, 3);
  EXPECT_NEAR(s->timeLeft, 80.0f, 0.01f);
  kftest::TraceCapture trace;
  run(80.1f);
  EXPECT_EQ(played(), (std::vector<u32>{2, 3, 3})) << "track 3 starts again when the clock runs out";
  EXPECT_EQ(trace.lines(), std::vector<std::string>{"$$$ music: track 3 again\n"});
  EXPECT_NEAR(s->timeLeft, 110.0f, 0.2f);
  settings_stopMusic(s);
  run(300);
  EXPECT_EQ(played().size(), 3u) << "stopped: the main state does nothing";
}

TEST_F(SettingsMusic, CdOffKeepsEverythingSilent) {
  start(6, false);
  s->cd_off = 1;
  settings_selectTrack(s, 2);
  settings_selectTrack(s, 4);
  run(300);
  EXPECT_TRUE(played().empty());
}

TEST_F(SettingsMusic, ARandomTrackWithoutATableIsTheFirst) {
  start(2, false);
  EXPECT_EQ(s->trackCount, 2) << "two tracks: no table";
  s->firstTrack = 1;
  s->trackCount = 1;
  settings_playRandomTrack(s);
  EXPECT_EQ(s->currentTrack, 1);
  s->trackCount = 5;
  for (int i = 0; i < 20; ++i) {
    settings_playRandomTrack(s);
    EXPECT_GE(s->currentTrack, 1);
    EXPECT_LE(s->currentTrack, 4);
  }
}

}  // namespace
