// For fuzz targets: an option store of its own in a fresh temporary folder,
// removed at exit, and a check that stops the fuzzer on a broken promise.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/options/option_store.h"

namespace fuzz {

inline std::string& storeRoot() {
  static std::string root;
  return root;
}

inline void check(bool ok) {
  if (!ok) __builtin_trap();
}

// Opens the store for application `app` with its registry and data folders
// below a new temporary folder; returns that folder.
inline const std::string& openPrivateStore(const char* app) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kf-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  storeRoot() = pattern;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(storeRoot(), ec);
  });
  setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (pattern + "/data").c_str(), 1);
  unsetenv("ZXOPTIONS");
  // The store takes the current folder as the program folder when it opens;
  // libFuzzer needs its own current folder back for the corpus.
  std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(pattern);
  ZXregOpen(app, 1, false);
  std::filesystem::current_path(here);
  return storeRoot();
}

}  // namespace fuzz
