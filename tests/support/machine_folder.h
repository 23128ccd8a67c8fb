// One machine's folder for a network test program run as a child process:
// the program, the archive and the arenas, its own configuration and data
// folders (set while the folder lives, so a process started meanwhile takes
// them), sound off and the software driver stored as the renderer choice.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/system/registry.h"
#include "tests/support/temp_folder.h"

namespace kftest {

struct MachineFolder {
  TempFolder home;
  ScopedEnv config{"XDG_CONFIG_HOME", (home / "config").c_str()};
  ScopedEnv data{"XDG_DATA_HOME", (home / "data").c_str()};
  ScopedEnv options{"ZXOPTIONS", "nosound"};
  std::string name;

  explicit MachineFolder(const std::string& program) : name(program) {
    PLregKey key;
    EXPECT_EQ(PLregCreateKey(PLregRootKey(PLregRoot::currentUser), "SOFTWARE\\Halmberg\\Knallfix\\renderInit", &key),
              PLregOk);
    PLregSetValue(key, "default", PLregText, "KF3", 4);
    std::filesystem::copy_file(KF_TEST_PROGRAM_DIR "/" + program, home / program);
    std::filesystem::copy_file(KF_BINARY_DIR "/knallfix.bit", home / "knallfix.bit");
    for (int n = 1; n <= 20; ++n) {
      const std::string arena = "mp-" + std::to_string(n) + ".txt";
      std::filesystem::copy_file(std::string(KF_BINARY_DIR) + "/" + arena, home / arena);
    }
  }
  std::string program() const { return home / name; }
};

}  // namespace kftest
