// Statistics-page counters and the counting of the statistics log.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/stats/counters.h"
#include "engine/stats/stat_log.h"

namespace {

int g_callbackRuns = 0;
void countRun() { ++g_callbackRuns; }

// The page line of the counter, found by its name.
std::string pageLine(const char* name) {
  for (const std::string& line : ZXstatPageLines())
    if (line.rfind(name, 0) == 0) return line;
  return "<none>";
}

}  // namespace

TEST(StatPage, HistoryOfFiveFramesAndCallbacks) {
  g_callbackRuns = 0;
  CStatCounter fps("stat_counters_test fps", 0, 50, 100, countRun);
  EXPECT_EQ(g_callbackRuns, 1);  // once at registration
  for (int frame = 0; frame < 4; ++frame) {
    fps.set(50.0f);
    ZXstatPageFrame();
  }
  EXPECT_EQ(g_callbackRuns, 5);
  EXPECT_FLOAT_EQ(fps.average(), 40.0f);  // slot 0 still holds its starting 0
  fps.set(50.0f);
  ZXstatPageFrame();
  EXPECT_FLOAT_EQ(fps.average(), 50.0f);
  EXPECT_EQ(fps.historyIndex, 1);
  EXPECT_EQ(fps.current, 0.0f);  // every frame starts from 0
  ZXstatPageFrame();
  EXPECT_FLOAT_EQ(fps.average(), 40.0f);
}

TEST(StatPage, LinesAreSortedBytewiseAndAligned) {
  CStatCounter b("stat_counters_test b", 0, 1, 1);
  CStatCounter upper("stat_counters_test B", 0, 1, 1);
  CStatCounter umlaut("stat_counters_test \xE4", 0, 1, 1);
  CStatCounter longer("stat_counters_test a longer name", 0, 1, 1);
  for (int frame = 0; frame < 5; ++frame) {
    b.set(12.345f);
    ZXstatPageFrame();
  }
  std::vector<std::string> lines = ZXstatPageLines();
  std::vector<std::string> ours;
  for (const std::string& line : lines)
    if (line.rfind("stat_counters_test ", 0) == 0) ours.push_back(line.substr(0, line.find("  ")));
  EXPECT_EQ(ours, (std::vector<std::string>{"stat_counters_test B", "stat_counters_test a longer name",
                                            "stat_counters_test b", "stat_counters_test \xE4"}));
  size_t width = 0;
  for (const std::string& line : lines) width = std::max(width, line.size());
  for (const std::string& line : lines) EXPECT_EQ(line.size(), width) << line;
  std::string line = pageLine("stat_counters_test b ");
  EXPECT_EQ(line.substr(line.size() - 9), "    12.35");
}

TEST(StatPage, ToggleFlipsThePageFlag) {
  bool before = ZXstatsPageShown();
  ZXstatsToggle();
  EXPECT_NE(ZXstatsPageShown(), before);
  ZXstatsToggle();
  EXPECT_EQ(ZXstatsPageShown(), before);
}

// The counters a test registers are forgotten after it, so that the log's
// slots are there for the tests that follow in the same process.
class StatLog : public ::testing::Test {
 protected:
  void TearDown() override { ZXstatForgetAfter(registered_); }

 private:
  i32 registered_ = ZXstatCount();
};

TEST_F(StatLog, SummedCountersKeepTheLastFrame) {
  i32 sum = ZXstatRegister("stat_counters_test sum");
  ASSERT_GE(sum, 0);
  ZXstatAdd(sum, 1);
  ZXstatAdd(sum, 2);
  EXPECT_EQ(ZXstatGet(sum), 0);  // the running frame is not read
  ZXstatFrameEnd();
  EXPECT_EQ(ZXstatGet(sum), 3);
  ZXstatAdd(sum, 5);
  ZXstatFrameEnd();
  EXPECT_EQ(ZXstatGet(sum), 5);
  ZXstatFrameEnd();
  EXPECT_EQ(ZXstatGet(sum), 0);

  for (i32 outside : {-1, ZXstatLogMax, sum + 1}) {
    ZXstatAdd(outside, 9);  // ignored
    EXPECT_EQ(ZXstatGet(outside), 0) << outside;
  }
}

TEST_F(StatLog, RegisteringStopsAtTheLimit) {
  i32 last = 0;
  while ((last = ZXstatRegister("stat_counters_test filler")) >= 0 && last < ZXstatLogMax - 1) {}
  EXPECT_EQ(last, ZXstatLogMax - 1);
  EXPECT_EQ(ZXstatRegister("stat_counters_test one too many"), -1);
}
