// Lays out an archive: header, records, bitmap, then the entries and the name
// table in the data area.

#include <fstream>
#include <iterator>

#include "tools/bitpack/bitpack.h"

namespace bitpack {

using namespace ZXbitFormat;

// Turns entries in memory into the bytes of an archive, and reads and writes whole files.
// buildArchive packs the entries through storedEntry and gathers their names first, because the
// record count, and with it the place of the data area, depends on whether there is a name. It
// then reserves zeroed record slots and fills each one once its bytes have a place. appendArchive
// joins host and archive as plain bytes and checks neither.
Bytes storedEntry(const Entry& e) {
  Bytes packed = pack(e.method, e.data);
  Bytes out(entryHeadSize);
  // The head gives the unpacked length, while the archive's record gives the stored one. A 10-byte
  // type header with 100 data bytes that pack to 40 has 110 and 10 here, and entryHeadSize + 50 in
  // its record.
  writeEntryHead(out.data(), {e.method, e.type, e.version, e.palette,
                              static_cast<u32>(e.typeHeader.size() + e.data.size()),
                              static_cast<u16>(e.typeHeader.size())});
  out.insert(out.end(), e.typeHeader.begin(), e.typeHeader.end());
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

Bytes buildArchive(const Archive& a) {
  u32 unit = a.shortHeader || a.offsetUnit == 0 ? 1 : a.offsetUnit;
  std::vector<Bytes> stored;
  Bytes names;
  u32 nameCount = 0;
  for (const Entry& e : a.entries) {
    stored.push_back(storedEntry(e));
    if (e.name.empty()) continue;
    // Starts zeroed because copy() adds no terminator: a name cut at nameLength - 1 characters
    // still ends in a zero byte.
    u8 record[nameRecordSize] = {};
    writeU32(record, e.id);
    e.name.copy(reinterpret_cast<char*>(record + 4), nameLength - 1);
    names.insert(names.end(), record, record + sizeof record);
    nameCount++;
  }
  bool withNames = nameCount > 0;
  if (withNames) {
    u8 count[4];
    writeU32(count, nameCount);
    names.insert(names.begin(), count, count + 4);
  }
  u32 records = static_cast<u32>(a.entries.size()) + (withNames ? 1 : 0);

  Bytes out;
  out.insert(out.end(), magic, magic + 4);
  out.push_back(version);
  out.push_back(a.shortHeader ? flagShortHeader : 0);
  u8 word[4];
  auto put = [&](u32 v) {
    writeU32(word, v);
    out.insert(out.end(), word, word + 4);
  };
  if (a.shortHeader) {
    put(records);
  } else {
    put(records + a.spareSlots);
    put(records);
    put(unit);
    put(a.bitmapBits);
  }
  size_t recordsAt = out.size();
  u32 slots = records + (a.shortHeader ? 0 : a.spareSlots);
  out.resize(out.size() + size_t{recordSize} * slots);
  // Rounds up to whole bytes, so 9 bits take 2. resize fills with zeros, which is what the spare
  // slots and the bitmap keep.
  if (!a.shortHeader) out.resize(out.size() + (size_t{a.bitmapBits} + 7) / 8);
  // The short header's offsets count from the archive's start, the long
  // header's from its data area in units.
  size_t dataStart = a.shortHeader ? 0 : out.size();

  // Pads to the next unit, then appends. With a unit of 16 and 20 bytes in the data area, 12 zeros
  // follow and the offset is 2.
  auto place = [&](const Bytes& bytes) {
    while ((out.size() - dataStart) % unit) out.push_back(0);
    u32 offset = static_cast<u32>((out.size() - dataStart) / unit);
    out.insert(out.end(), bytes.begin(), bytes.end());
    return offset;
  };
  for (size_t i = 0; i < a.entries.size(); ++i) {
    const Entry& e = a.entries[i];
    u32 offset = place(stored[i]);
    // out.data() is taken after place(), whose inserts may move the buffer.
    writeRecord(out.data() + recordsAt + i * recordSize,
                {e.id, offset, static_cast<u32>(stored[i].size()), e.precedence, e.type});
  }
  if (withNames) {
    u32 offset = place(names);
    writeRecord(out.data() + recordsAt + a.entries.size() * recordSize,
                {nameTableId, offset, static_cast<u32>(names.size()), 0, 0});
  }
  return out;
}

Bytes appendArchive(const Bytes& host, const Bytes& archive) {
  Bytes out = host;
  u32 base = static_cast<u32>(out.size());
  out.insert(out.end(), archive.begin(), archive.end());
  u8 trailer[trailerSize];
  writeU32(trailer, base);
  std::copy(trailerMagic, trailerMagic + 4, trailer + 4);
  out.insert(out.end(), trailer, trailer + trailerSize);
  return out;
}

bool readFile(const std::string& path, Bytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state, so this reports it too.
  return static_cast<bool>(out);
}

}  // namespace bitpack
