// Runs one of the test programs (tests/programs) as the game runs: in a
// folder of its own with the game's archive beside it, the software driver
// (or the driver asked for) stored as the default choice, no sound and no
// network, without frame pacing, with the arguments given. The caller reads
// the program's output and its screenshots there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/registry.h"
#include "tests/support/child_process.h"
#include "tests/support/resource_test_env.h"

namespace kftest {

struct GameProgramRun {
  int exitCode = -1;
  std::string out, err;
};

inline GameProgramRun runGameProgram(const ArchiveFolder& dir, const std::string& program, int timeoutMs,
                                     const std::vector<std::string>& args = {},
                                     const std::string& driver = "KF3") {
  const std::string config = dir.path() + "/config";
  ScopedEnv home("XDG_CONFIG_HOME", config.c_str());
  ScopedEnv options("ZXOPTIONS", "nosound nonet nopacing");
  PLregKey key;
  EXPECT_EQ(PLregCreateKey(PLregRootKey(PLregRoot::currentUser), "SOFTWARE\\Halmberg\\Knallfix\\renderInit", &key),
            PLregOk);
  PLregSetValue(key, "default", PLregText, driver.c_str(), static_cast<u32>(driver.size() + 1));
  std::filesystem::copy_file(std::string(KF_TEST_PROGRAM_DIR "/") + program, dir.file(program));
  std::filesystem::copy_file(KF_BINARY_DIR "/knallfix.bit", dir.file("knallfix.bit"));
  ChildProcess game(dir.file(program), args);
  GameProgramRun run;
  run.exitCode = game.finish(timeoutMs);
  run.out = game.out();
  run.err = game.err();
  return run;
}

}  // namespace kftest
