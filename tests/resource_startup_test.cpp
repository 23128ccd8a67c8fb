// The game's own archive, built from data/ during the build, seen through the
// resource services in start-up order, with bitused.txt written at exit.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "tests/support/resource_test_env.h"

namespace {

TEST(ResourceStartup, LoadsAnEntryOfTheGameArchiveAndListsItInBitusedAtExit) {
  kftest::ScratchFolder dir;
  std::filesystem::copy_file(KF_BINARY_DIR "/knallfix.bit", dir.file("knallfix.bit"));
  dir.writeText("bitused.txt", "");
  std::string command = std::string(KF_TEST_PROGRAM_DIR) + "/resource_startup " + dir.path() + " ffff0509";
  std::FILE* run = popen(command.c_str(), "r");
  ASSERT_NE(run, nullptr);
  std::string printed;
  char buffer[256];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, run)) printed.append(buffer, n);
  int status = pclose(run);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(printed.rfind("# Translations of script texts on English systems", 0), 0u) << printed;
  EXPECT_EQ(dir.read("bitused.txt"), "- 00000000-ffffffff\n+ ffff0509\n");
}

}  // namespace
