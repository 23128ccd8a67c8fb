// bitpack: writes resource archives (*.bit) in the format the game reads
// (engine/resources/archive_format.h), from entries given in memory or by a
// description file (README.md tells its format).
#pragma once

#include <string>
#include <vector>

#include "base/types.h"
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

// Palette entry (type 1, version 0) of palette `number`: id
// ZXbitPaletteBase + number, data 256 RGB triples (768 bytes).
constexpr u32 paletteBytes = 768;
Entry paletteEntry(u8 number, const Bytes& rgb);

// Texture entry (type 4, version 12): the type header holds u16 width,
// u16 height, u16 level count, u32 flags and one u32 offset per level
// (counted from the header's start); the data are the levels' texels one
// after the other, rows of (width >> level) texels, each side at least 1.
// A texel is a palette index, or an (index, alpha) byte pair with flag 0x02.
constexpr u32 textureFlagKeyed = 0x01;
constexpr u32 textureFlagAlpha = 0x02;
u32 textureTexelBytes(u32 flags);
// The levels below level 0, made by taking every second texel of every
// second row; `count` levels in all.
std::vector<Bytes> textureLevels(const Bytes& level0, u32 width, u32 height, u32 count, u32 flags);
Entry textureEntry(u32 id, u8 palette, u32 width, u32 height, u32 flags, const std::vector<Bytes>& levels);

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
