// Test helpers for the resource tests: a folder that is the current one while
// it lives (bitused.txt and master.log go there), archives written by our
// writer, a clean resource state.
#pragma once

#include <cctype>
#include <string>

#include "engine/memory/cache.h"
#include "engine/resources/archives.h"
#include "tests/support/temp_folder.h"
#include "tools/bitpack/bitpack.h"

namespace kftest {

// A fresh folder that is the current one while it lives, with archives and
// files written into it.
class ArchiveFolder {
 public:
  const std::string& path() const { return folder_.path(); }
  std::string file(const std::string& name) const { return folder_ / name; }
  // How the archive module names that file: absolute and in lower case.
  std::string archivePath(const std::string& name) const {
    std::string p = file(name);
    for (char& c : p) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return p;
  }
  void write(const std::string& name, const bitpack::Bytes& bytes) const { bitpack::writeFile(file(name), bytes); }
  void writeText(const std::string& name, const std::string& text) const { writeFile(file(name), text); }
  std::string read(const std::string& name) const {
    return fileExists(file(name)) ? readFile(file(name)) : std::string("<missing>");
  }
  void writeArchive(const std::string& name, const bitpack::Archive& archive) const {
    write(name, bitpack::buildArchive(archive));
  }

 private:
  TempFolder folder_;
  ScopedCurrentFolder current_{folder_.path()};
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
