// Small resource archives for the installer's "$b" test, made by our archive
// writer: one 4-byte entry per id.
#pragma once

#include <string>
#include <vector>

#include "tools/bitpack/bitpack.h"

namespace archive_fixture {

inline std::string text(const bitpack::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
inline bitpack::Bytes bytes(const std::string& text) { return bitpack::Bytes(text.begin(), text.end()); }

inline std::string build(const std::vector<u32>& ids, bool shortHeader, u32 spareSlots) {
  bitpack::Archive archive;
  archive.shortHeader = shortHeader;
  archive.spareSlots = spareSlots;
  archive.bitmapBits = shortHeader ? 0 : 16;
  for (u32 id : ids) {
    bitpack::Entry entry;
    entry.id = id;
    entry.data = {0xAB, 0xAB, 0xAB, 0xAB};
    archive.entries.push_back(entry);
  }
  return text(bitpack::buildArchive(archive));
}

inline std::string ShortArchive(const std::vector<u32>& ids) { return build(ids, true, 0); }
inline std::string LongArchive(const std::vector<u32>& ids, u32 spareSlots = 2) {
  return build(ids, false, spareSlots);
}

// An archive appended to another file, with the trailer ("MTIB") at the end.
inline std::string Appended(const std::string& front, const std::string& archive) {
  return text(bitpack::appendArchive(bytes(front), bytes(archive)));
}

inline void putU32(std::string& out, u32 v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

}  // namespace archive_fixture
