// Helpers of the installer's tests: a crash hook that hands the fatal text
// back to the test, a fresh interpreter, temporary folders and files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/debug/hooks.h"
#include "setup/commands.h"
#include "setup/languages.h"
#include "setup/string_table.h"
#include "setup/variables.h"

// Thrown by the test crash hook: a fatal error of the installer ends the call
// under test instead of the process.
struct SetupFatal {
  std::string message;
};

__attribute__((noreturn)) inline void ThrowingCrash(const char* format, ...) {
  char text[4000];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  throw SetupFatal{text};
}

// The fatal text that f raises, or "" when it raises none.
template <class F>
std::string FatalText(F&& f) {
  auto saved = ZXdebugHooks.crash;
  ZXdebugHooks.crash = ThrowingCrash;
  std::string message;
  try {
    f();
  } catch (const SetupFatal& fatal) {
    message = fatal.message;
  }
  ZXdebugHooks.crash = saved;
  return message;
}

// Every test starts from the built-in string table, no commands, all
// variables cleared and an English user.
class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStringTable();
    ClearSetupCommands();
    ResetSetupVariables();
    SetSetupLanguage(9);
  }
};

// A fresh folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kf_setup_XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::string write(const std::string& name, const std::string& bytes) const {
    std::ofstream(file(name), std::ios::binary) << bytes;
    return file(name);
  }

 private:
  std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines joined with CR LF, as setup.inf wants them.
inline std::string InfLines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}
