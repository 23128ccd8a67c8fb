// The start-up progress dialog without a display: the bar's steps, the lines
// moving up, printing while closed, and the real start-up going through its
// steps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/shell/progress_dialog.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

// Reads row k of the dialog, 0 being the top one and 7 the bottom one; the extra byte holds the
// terminator of a line of full length.
std::string lineOf(i32 k) {
  char text[ZXprogressTextMax + 1];
  PLdialogGetItemText(ZXprogressDialog(), ZXprogressFirstLineId + k, text, sizeof text);
  return text;
}

i32 barPosition() { return static_cast<i32>(PLdialogSendItemMessage(ZXprogressDialog(), ZXprogressBarId, PLpbmGetPos, 0, 0)); }

}  // namespace

TEST(ProgressDialog, LinesMoveUpAndTheBarStopsFull) {
  kftest::TraceCapture traces;
  ZXprogressOpen(nullptr, 9);
  ASSERT_NE(ZXprogressDialog(), nullptr);
  EXPECT_TRUE(PLdialogVisible(ZXprogressDialog()));
  for (int n = 1; n <= 9; ++n) ZXprogressPrint("line %i", n);
  EXPECT_EQ(barPosition(), 90) << "nine lines fill the bar";
  EXPECT_EQ(lineOf(0), "line 2");
  EXPECT_EQ(lineOf(7), "line 9");
  ZXprogressPrint("%s", "line 10");
  EXPECT_EQ(barPosition(), 90) << "a tenth line leaves it full";
  EXPECT_EQ(lineOf(0), "line 3") << "the oldest went at the top";
  EXPECT_EQ(lineOf(7), "line 10") << "the newest is the bottom one";
  EXPECT_TRUE(traces.has("progress: line 1"));
  EXPECT_TRUE(traces.has("progress: line 10"));

  // Lines are cut at 1000 characters.
  ZXprogressPrint("%s", std::string(1500, 'x').c_str());
  EXPECT_EQ(lineOf(7).size(), ZXprogressTextMax);

  ZXprogressClose();
  EXPECT_EQ(ZXprogressDialog(), nullptr);
  // The earlier lines are dropped from the capture, so whatever it holds afterwards can only come
  // from the print after closing.
  traces.clear();
  ZXprogressPrint("nobody reads this");
  EXPECT_TRUE(traces.lines().empty());
}

TEST(ProgressDialog, StartUpGoesThroughItsSteps) {
  ChildProcess game(std::string(KF_TEST_PROGRAM_DIR) + "/startup_progress", {});
  EXPECT_EQ(game.finish(), 0) << game.err();
  EXPECT_NE(game.out().find("exit code 0, frames 1, dialog closed"), std::string::npos) << game.out();
  const std::string& err = game.err();
  size_t at = 0;
  for (const char* step : {"progress: Memory cache manager (", "progress: Resource path *.bit", "progress: Sound system",
                           "progress: Mixer", "progress: Network", "progress: Input: ", "progress: Display init..."}) {
    // Each search starts where the step before was found, so a step traced too early counts as
    // missing. A missing step leaves the position alone, and the later ones are still looked for.
    size_t found = err.find(step, at);
    EXPECT_NE(found, std::string::npos) << step << " in order in:\n" << err;
    if (found != std::string::npos) at = found;
  }
}
