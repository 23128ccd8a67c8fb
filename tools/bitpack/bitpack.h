// bitpack: writes resource archives (*.bit) in the format the game reads
// (engine/resources/archive_format.h), from entries given in memory or by a
// description file (README.md tells its format).
#pragma once

#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/resources/archive_format.h"

namespace bitpack {

using Bytes = std::vector<u8>;

struct Entry {
  u32 id = 0;
  u8 type = 1;
  u8 version = 0;
  u8 palette = ZXbitFormat::noPalette;
  u8 method = ZXbitFormat::methodStored;
  u32 precedence = 0;
  std::string name;  // empty: not in the name table
  Bytes typeHeader;  // stored as it is, never packed
  Bytes data;        // unpacked; packed by `method`
};

struct Archive {
  bool shortHeader = false;
  // Long header only: the offset unit (entries are aligned to it), record
  // slots beyond the records, and the length of the bitmap in bits.
  u32 offsetUnit = 1;
  u32 spareSlots = 0;
  u32 bitmapBits = 0;
  std::vector<Entry> entries;  // in record order; ids may repeat
};

// The packed form of data by a packing method (0 to 4).
Bytes pack(u8 method, const Bytes& data);
// A stored entry: head, type header, packed data.
Bytes storedEntry(const Entry& entry);
// The archive, beginning "BITP". Entries with a name get a name table.
Bytes buildArchive(const Archive& archive);
// An executable with the archive appended behind it and the trailer
// (u32 position of the archive, "MTIB") at the end.
Bytes appendArchive(const Bytes& host, const Bytes& archive);

// Reads a description (text of the file, folder that its paths are relative
// to). `host` receives the executable named by a "host" line, or stays empty.
// `inputs` receives every file the description reads. False with a message
// naming the line.
bool parseDescription(const std::string& text, const std::string& folder, Archive& archive,
                      std::string& host, std::vector<std::string>& inputs, std::string& error);

bool readFile(const std::string& path, Bytes& out);
bool writeFile(const std::string& path, const Bytes& bytes);

}  // namespace bitpack
