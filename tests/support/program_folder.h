// A folder to run one of the test programs (tests/programs) in as a child
// process: the program and the built archive copied in, and the software
// driver stored as the renderer choice, so that no driver dialog asks.
#pragma once

#include <filesystem>
#include <string>

#include "platform/system/registry.h"
#include "tests/support/resource_test_env.h"

namespace kftest {

// The program's path in the folder; "" when the choice could not be stored.
// XDG_CONFIG_HOME must already point where the program will look.
inline std::string prepareProgramFolder(const ArchiveFolder& dir, const std::string& program) {
  PLregKey key;
  if (PLregCreateKey(PLregRootKey(PLregRoot::currentUser), "SOFTWARE\\Halmberg\\Knallfix\\renderInit", &key) != PLregOk ||
      PLregSetValue(key, "default", PLregText, "KF3", 4) != PLregOk)
    return "";
  std::filesystem::copy_file(KF_TEST_PROGRAM_DIR "/" + program, dir.file(program));
  std::filesystem::copy_file(KF_BINARY_DIR "/knallfix.bit", dir.file("knallfix.bit"));
  return dir.file(program);
}

}  // namespace kftest
