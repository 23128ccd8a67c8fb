// Test helpers for the resource tests: a scratch folder that is removed
// afterwards (and is the current folder while it lives, where bitused.txt and
// master.log go), captured trace lines, and archives written by our writer.
#pragma once

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/debug/hooks.h"
#include "engine/memory/cache.h"
#include "engine/resources/archives.h"
#include "tools/bitpack/bitpack.h"

namespace kftest {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kf-res-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // How the archive module names that file: absolute and in lower case.
  std::string archivePath(const std::string& name) const {
    std::string p = file(name);
    for (char& c : p) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return p;
  }
  void write(const std::string& name, const bitpack::Bytes& bytes) const { bitpack::writeFile(file(name), bytes); }
  void writeText(const std::string& name, const std::string& text) const {
    write(name, bitpack::Bytes(text.begin(), text.end()));
  }
  std::string read(const std::string& name) const {
    bitpack::Bytes bytes;
    return bitpack::readFile(file(name), bytes) ? std::string(bytes.begin(), bytes.end()) : std::string("<missing>");
  }
  void writeArchive(const std::string& name, const bitpack::Archive& archive) const {
    write(name, bitpack::buildArchive(archive));
  }

 private:
  std::string path_;
  std::filesystem::path previous_;
};

// Trace lines while it lives.
class TraceCapture {
 public:
  TraceCapture() {
    lines().clear();
    ZXdebugSetTraceSink([](const char* line) { lines().emplace_back(line); });
    previous_ = ZXdebugCtrl(ZXdebugTraceToOutput, 0);
  }
  ~TraceCapture() { ZXdebugSetTraceSink(nullptr); }
  static std::vector<std::string>& lines() {
    static std::vector<std::string> captured;
    return captured;
  }
  bool contains(const std::string& text) const {
    for (const std::string& l : lines())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  u32 previous_;
};

// A clean resource state over a fresh cache of the given size.
inline void resetResources(u32 cacheSize = 4u << 20) {
  ZXbitReset();
  ZXmemInit(cacheSize);
}

inline bitpack::Entry textEntry(u32 id, const std::string& text, u8 method = 0, u32 precedence = 0,
                                std::string name = {}) {
  bitpack::Entry e;
  e.id = id;
  e.type = 1;
  e.version = 11;
  e.method = method;
  e.precedence = precedence;
  e.name = std::move(name);
  e.data.assign(text.begin(), text.end());
  return e;
}

// The unpacked data of a cached entry, behind its cache head and type header.
inline std::string cachedText(const u8* entry, u32 typeHeaderLength = 0) {
  u32 size = ZXmemSize(entry);
  u32 start = entry[0] + typeHeaderLength;
  return size >= start ? std::string(reinterpret_cast<const char*>(entry) + start, size - start) : std::string();
}

}  // namespace kftest
