// The statistics log file, written at exit by a program of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/stats/stat_log.h"
#include "platform/system/system.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

using namespace kftest;

namespace {

const std::string kProgram = KF_TEST_PROGRAM_DIR "/stat_log_frames";

// Runs the program with the temporary folder as its data folder; its exit code.
int run(const TempFolder& tmp, const char* options) {
  ScopedEnv words("ZXOPTIONS", options);
  ChildProcess child(kProgram, {tmp.path()});
  return child.finish();
}

}  // namespace

TEST(StatLogFile, FramesAreWrittenAtExit) {
  TempFolder tmp;
  ASSERT_EQ(run(tmp, "nosound stat"), 0);

  std::vector<std::string> files = listTree(tmp / "knallfix/stats");
  ASSERT_EQ(files.size(), 2u);  // the date's folder and the file
  EXPECT_TRUE(std::regex_match(files[1], std::regex(R"(\d{4}-\d{2}-\d{2}/\d{2}-\d{2}-\d{2}\.log)"))) << files[1];
  std::string log = readFile(tmp / "knallfix/stats/" + files[1]);

  std::string header = "Zentrix stats\n=============\n\nEXE:  " + std::filesystem::canonical(kProgram).string() +
                       "\nUser: " + PLuserName() + "\n\n4 frames, 2 seconds total, 500.000 ms per frame\n\n";
  EXPECT_EQ(log.substr(0, header.size()), header);

  const std::string longest = "stat log test: a counter that is registered and never counts";
  auto name = [&](std::string n) { return n + std::string(longest.size() - n.size(), ' ') + " "; };
  std::string indent(longest.size() + 1, ' ');
  std::string counters =
      longest + " ---\n" +
      name("stat log test: keyed") + "00000001/00000002 (3)\n" + indent + "00000007 (2)\n" +
      name("stat log test: summed") + "5 (max/frame), 10 total, 2 avg\n" +
      name("stat log test: timed") + "20 (max/frame), 30 total, 7 avg\n" + indent + "00000abc/00000000 (2)\n";
  EXPECT_NE(log.find(counters), std::string::npos) << log;
}

TEST(StatLogFile, NothingIsWrittenWithoutStatInTheOptions) {
  TempFolder tmp;
  ASSERT_EQ(run(tmp, "nosound"), 0);
  EXPECT_EQ(listTree(tmp.path()), std::vector<std::string>{});
}

TEST(StatLogFile, LogsWrittenInOneSecondKeepEachOther) {
  TempFolder tmp;
  ScopedEnv data("XDG_DATA_HOME", tmp.path().c_str());
  ZXstatLogStart();
  ZXstatFrameEnd();  // a frame, so that there is something to write
  ZXstatDump();
  ZXstatDump();
  ZXstatDump();
  std::vector<std::string> logs;
  for (const std::string& file : listTree(tmp / "knallfix/stats"))
    if (file.ends_with(".log")) logs.push_back(file);
  // Three files whether or not a second turned between them.
  ASSERT_EQ(logs.size(), 3u);
  EXPECT_TRUE(std::regex_match(logs[0], std::regex(R"(.*/\d{2}-\d{2}-\d{2}(-2|-3)?\.log)"))) << logs[0];
}
