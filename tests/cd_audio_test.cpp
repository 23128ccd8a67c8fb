// CD audio over a machine without a drive, and over a drive with a disc.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/sound/cd_audio.h"
#include "platform/sound/cd_drive.h"

namespace {

using namespace std::chrono_literals;

// A drive with a disc: five tracks, the first one data.
class DiscDrive final : public PLcdDrive {
 public:
  struct State {
    std::mutex lock;
    std::vector<std::pair<u32, u32>> plays;
    u32 stops = 0;
    u32 tocReads = 0;
    u32 playing = 0;
  };
  explicit DiscDrive(State* state) : s_(state) {}

  PLcdDriveStatus readToc(PLcdToc& toc) override {
    std::lock_guard<std::mutex> hold(s_->lock);
    ++s_->tocReads;
    toc.tracks = {{0, false}, {7500, true}, {15000, true}, {30000, true}, {45000, true}};
    toc.leadOut = 60000;
    return PLcdDriveStatus::ready;
  }
  bool play(u32 start, u32 end) override {
    std::lock_guard<std::mutex> hold(s_->lock);
    s_->plays.emplace_back(start, end);
    s_->playing = start >= 45000 ? 5 : start >= 30000 ? 4 : start >= 15000 ? 3 : 2;
    return true;
  }
  bool stop() override {
    std::lock_guard<std::mutex> hold(s_->lock);
    ++s_->stops;
    s_->playing = 0;
    return true;
  }
  u32 currentTrack() override {
    std::lock_guard<std::mutex> hold(s_->lock);
    return s_->playing;
  }
  void setVolume(f32) override {}

 private:
  State* s_;
};

template <typename F>
bool within(std::chrono::milliseconds limit, F done) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

}  // namespace

TEST(CdAudio, MachineWithoutADriveIsADriveWithoutADisc) {
  PLcdUseDrive(PLcdMachineDrive("/nonexistent/knallfix-cdrom"));
  EXPECT_TRUE(ZXcdInit());
  EXPECT_TRUE(ZXcdInit());  // opened once; the second call gives the first result
  ASSERT_TRUE(within(2s, [] { return !ZXcdMediaPresent(); }));  // the first poll
  EXPECT_TRUE(ZXcdMediaChanged());
  EXPECT_EQ(ZXcdTrackCount(), 0u);
  EXPECT_EQ(ZXcdTrackLength(1), 0u);
  EXPECT_FALSE(ZXcdTrackIsAudio(1));
  ZXcdPlay(2);
  ZXcdResume();
  ZXcdStop();
  const auto start = std::chrono::steady_clock::now();
  ZXcdClose();  // the poll thread is woken and joined, not left sleeping
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
  PLcdUseDrive(nullptr);
}

TEST(CdAudio, TracksPlayToTheNextTrackOrTheEndOfTheDisc) {
  DiscDrive::State state;
  PLcdUseDrive(std::make_unique<DiscDrive>(&state));
  ASSERT_TRUE(ZXcdReopen());
  ASSERT_TRUE(within(2s, [&] {
    std::lock_guard<std::mutex> hold(state.lock);
    return state.tocReads > 0;
  }));
  EXPECT_TRUE(ZXcdMediaPresent());
  EXPECT_EQ(ZXcdTrackCount(), 5u);
  EXPECT_EQ(ZXcdTrackLength(2), 100000u);  // 7500 frames at 75 a second
  EXPECT_EQ(ZXcdTrackLength(5), 200000u);  // up to the lead-out
  EXPECT_FALSE(ZXcdTrackIsAudio(1));
  EXPECT_TRUE(ZXcdTrackIsAudio(2));
  EXPECT_FALSE(ZXcdTrackIsAudio(6));

  ZXcdPlay(5);  // the last track: to the end of the disc
  ZXcdPlay(2);
  ZXcdPlay(2);  // plays already: not started again
  ZXcdStop();
  ZXcdPlay(2);
  ZXcdClose();
  PLcdUseDrive(nullptr);

  using Play = std::pair<u32, u32>;
  EXPECT_EQ(state.plays, (std::vector<Play>{{45000, 60000}, {7500, 15000}, {7500, 15000}}));
  EXPECT_EQ(state.stops, 1u);
}
