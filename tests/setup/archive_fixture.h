// Small resource archives for the installer's "$b" test, built byte by byte
// in the game's archive format: "BITP", version 2, flags, then the short or
// the long header and 17-byte records.
#pragma once

#include <string>
#include <vector>

#include "engine/core/types.h"

namespace archive_fixture {

inline void putU32(std::string& out, u32 v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

inline std::string records(const std::vector<u32>& ids) {
  std::string out;
  u32 offset = 0;
  for (u32 id : ids) {
    putU32(out, id);
    putU32(out, offset);  // offset
    putU32(out, 4);       // stored size
    putU32(out, 0);       // precedence
    out += '\x01';        // type
    offset += 4;
  }
  return out;
}

inline std::string data(size_t count) { return std::string(4 * count, '\xAB'); }

// Short header: the count at +6, the records at +10.
inline std::string ShortArchive(const std::vector<u32>& ids) {
  std::string out = "BITP";
  out += '\x02';
  out += '\x01';
  putU32(out, static_cast<u32>(ids.size()));
  return out + records(ids) + data(ids.size());
}

// Long header: slots, count, offset unit, bitmap bits, then the record area
// of all slots (spare slots filled with ids that no test asks for), the
// bitmap and the data.
inline std::string LongArchive(const std::vector<u32>& ids, u32 spareSlots = 2) {
  std::string out = "BITP";
  out += '\x02';
  out += '\x00';
  putU32(out, static_cast<u32>(ids.size()) + spareSlots);
  putU32(out, static_cast<u32>(ids.size()));
  putU32(out, 1);   // offset unit
  putU32(out, 16);  // bitmap bits
  out += records(ids);
  out += records(std::vector<u32>(spareSlots, 0x5EA5E5EAu));
  out += std::string(2, '\0');
  return out + data(ids.size());
}

// An archive appended to another file: the file's bytes, the archive, then
// the archive's position and "MTIB".
inline std::string Appended(const std::string& front, const std::string& archive) {
  std::string out = front + archive;
  putU32(out, static_cast<u32>(front.size()));
  return out + "MTIB";
}

}  // namespace archive_fixture
