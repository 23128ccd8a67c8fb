// The on-disk format of resource archives (*.bit): header forms, records, the
// trailer of an archive appended to an executable, the name table and the head
// of a stored entry.
//
// This header needs nothing but the standard library, so that every program
// that reads or writes archives (the game, the installer's archive test, the
// archive writer in tools/) compiles the same definitions.
//
// All integers are little-endian and unaligned. An archive starts at a base
// position inside its file (0 for a file of its own):
//   base + 0   "BITP", u8 version 2, u8 flags (bit 0: short header)
//   long:  base + 6 u32 record slots A, u32 record count N, u32 offset unit S,
//          u32 bitmap length K in bits, then 17 x A record slots (the first N
//          are records), ceil(K / 8) bitmap bytes, then the data area
//   short: base + 6 u32 record count N, then 17 x N records; the data area
//          starts at base itself and S is 1
// Record: u32 id, u32 offset (units of S from the data area), u32 stored size,
// u32 precedence, u8 entry type. The record with id 0xFFFFFFFF locates the
// name table: u32 count, then records of u32 id and 256 name bytes ending in 0.
// An executable carries an archive when its last 8 bytes are u32 base, "MTIB".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ZXbitFormat {

constexpr char magic[4] = {'B', 'I', 'T', 'P'};
constexpr std::uint8_t version = 2;
constexpr std::uint8_t flagShortHeader = 0x01;
constexpr std::uint32_t longHeaderSize = 22;
constexpr std::uint32_t shortHeaderSize = 10;
constexpr std::uint32_t recordSize = 17;

constexpr char trailerMagic[4] = {'M', 'T', 'I', 'B'};
constexpr std::uint32_t trailerSize = 8;

constexpr std::uint32_t nameTableId = 0xFFFFFFFFu;
constexpr std::uint32_t nameLength = 256;
constexpr std::uint32_t nameRecordSize = 4 + nameLength;

// Stored entry: u8 method, u8 type, u8 version, u8 palette (0xFF none),
// u32 unpacked size (type header plus unpacked data), u16 type-header length
// L, then L type-header bytes (never packed), then the packed data.
constexpr std::uint32_t entryHeadSize = 10;
constexpr std::uint8_t noPalette = 0xFF;

constexpr std::uint8_t methodStored = 0;    // the bytes as they are
constexpr std::uint8_t methodRuns = 1;      // literals and runs
constexpr std::uint8_t methodCopies = 2;    // literals, copies from behind, runs
constexpr std::uint8_t methodScrambled = 3; // method 2 after the scrambling below
constexpr std::uint8_t methodPlain = 4;     // stored, like method 0
constexpr std::uint8_t methodLast = methodPlain;

inline std::uint16_t readU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t readU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void writeU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void writeU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// True when the bytes begin "BITP" followed by the format version.
inline bool isArchiveStart(const std::uint8_t* p, std::size_t available) {
  return available >= 5 && std::memcmp(p, magic, 4) == 0 && p[4] == version;
}

// The base that the last 8 bytes of a file name, when they are a trailer.
inline bool parseTrailer(const std::uint8_t* last8, std::uint32_t& base) {
  if (std::memcmp(last8 + 4, trailerMagic, 4) != 0) return false;
  base = readU32(last8);
  return true;
}

struct Header {
  bool shortHeader = false;
  std::uint32_t slots = 0;       // record slots A (N for the short header)
  std::uint32_t count = 0;       // records N
  std::uint32_t unit = 1;        // offset unit S
  std::uint32_t bitmapBits = 0;  // K
  std::uint32_t recordsStart = 0;  // from the base
  std::uint64_t dataStart = 0;     // from the base
};

// Bytes a header needs before parseHeader can read it: the long form's.
constexpr std::uint32_t headerReadSize = longHeaderSize;

// Reads the header at the start of `p` (available bytes there) of an archive
// that has `archiveSize` bytes from its base to the end of its file. False
// when it is no archive or when its record slots and bitmap do not fit inside
// the file, so that no count is ever trusted beyond the file's size.
inline bool parseHeader(const std::uint8_t* p, std::size_t available, std::uint64_t archiveSize,
                        Header& out) {
  if (!isArchiveStart(p, available) || available < 6) return false;
  Header h;
  h.shortHeader = (p[5] & flagShortHeader) != 0;
  std::uint64_t end;
  if (h.shortHeader) {
    if (available < shortHeaderSize) return false;
    h.count = h.slots = readU32(p + 6);
    h.unit = 1;
    h.recordsStart = shortHeaderSize;
    h.dataStart = 0;
    end = shortHeaderSize + std::uint64_t{recordSize} * h.count;
  } else {
    if (available < longHeaderSize) return false;
    h.slots = readU32(p + 6);
    h.count = readU32(p + 10);
    h.unit = readU32(p + 14);
    h.bitmapBits = readU32(p + 18);
    h.recordsStart = longHeaderSize;
    h.dataStart = longHeaderSize + std::uint64_t{recordSize} * h.slots +
                  (std::uint64_t{h.bitmapBits} + 7) / 8;
    if (h.count > h.slots) return false;
    end = h.dataStart;
  }
  if (end > archiveSize) return false;
  out = h;
  return true;
}

struct Record {
  std::uint32_t id;
  std::uint32_t offset;
  std::uint32_t size;
  std::uint32_t precedence;
  std::uint8_t type;
};

inline Record parseRecord(const std::uint8_t* p) {
  return {readU32(p), readU32(p + 4), readU32(p + 8), readU32(p + 12), p[16]};
}

inline void writeRecord(std::uint8_t* p, const Record& r) {
  writeU32(p, r.id);
  writeU32(p + 4, r.offset);
  writeU32(p + 8, r.size);
  writeU32(p + 12, r.precedence);
  p[16] = r.type;
}

// Position in the file of what a record's offset points at.
inline std::uint64_t recordPosition(const Header& h, std::uint32_t base, std::uint32_t offset) {
  return base + h.dataStart + std::uint64_t{offset} * h.unit;
}

struct EntryHead {
  std::uint8_t method;
  std::uint8_t type;
  std::uint8_t version;
  std::uint8_t palette;
  std::uint32_t unpackedSize;
  std::uint16_t typeHeaderLength;
};

inline EntryHead parseEntryHead(const std::uint8_t* p) {
  return {p[0], p[1], p[2], p[3], readU32(p + 4), readU16(p + 8)};
}

inline void writeEntryHead(std::uint8_t* p, const EntryHead& h) {
  p[0] = h.method;
  p[1] = h.type;
  p[2] = h.version;
  p[3] = h.palette;
  writeU32(p + 4, h.unpackedSize);
  writeU16(p + 8, h.typeHeaderLength);
}

// Method 3 scrambling. Byte i of the packed data (i counted from 0 at the
// first byte behind the type header) is XORed with the top byte of
// (i + 1) x 0x9E3779B1 (a 32-bit product). The key depends on the position
// alone, so the step is its own inverse: the writer applies it to the method-2
// stream, the reader applies it again before decoding.
inline std::uint8_t scrambleKey(std::uint32_t position) {
  return static_cast<std::uint8_t>(((position + 1u) * 0x9E3779B1u) >> 24);
}

inline void scramble(std::uint8_t* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) bytes[i] ^= scrambleKey(static_cast<std::uint32_t>(i));
}

}  // namespace ZXbitFormat
