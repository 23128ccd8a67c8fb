// The game's own archive, built from data/ during the build, read by the real
// start-up, with bitused.txt written at exit.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/child_process.h"
#include "tests/support/resource_test_env.h"

namespace {

TEST(ResourceStartup, LoadsAnEntryOfTheGameArchiveAndListsItInBitusedAtExit) {
  // The start-up scans the program's own folder: the program, the game's
  // archive and an empty bitused.txt go into one folder.
  kftest::ArchiveFolder dir;
  std::filesystem::copy_file(KF_TEST_PROGRAM_DIR "/resource_startup", dir.file("resource_startup"));
  std::filesystem::copy_file(KF_BINARY_DIR "/knallfix.bit", dir.file("knallfix.bit"));
  dir.writeText("bitused.txt", "");
  ChildProcess game(dir.file("resource_startup"), {"ffff0509"});
  EXPECT_EQ(game.finish(), 0) << game.err();
  EXPECT_EQ(game.out().rfind("\"Rechts!Links\" \"Right!Left\"\n", 0), 0u) << game.out();
  EXPECT_EQ(dir.read("bitused.txt"), "- 00000000-ffffffff\n+ ffff0509\n");
}

}  // namespace
