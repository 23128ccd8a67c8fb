// Zip archives for the copy engine's tests: members written through
// minizip's zip.h, stored (not compressed), with their names, sizes and
// checksums as given, so that damaged archives can be made on purpose.
#pragma once

#include <minizip/zip.h>
#include <zlib.h>

#include <string>
#include <vector>

struct ZipFixtureMember {
  std::string name;
  std::string data;
  long recordedSize = -1;  // the size the archive records; -1: the data's size
  bool badChecksum = false;
  bool executable = false;
};

inline bool WriteZipFixture(const std::string& path, const std::vector<ZipFixtureMember>& members) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  for (const ZipFixtureMember& m : members) {
    zip_fileinfo info{};
    if (m.executable) info.external_fa = (0100755u << 16);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(m.data.data()), static_cast<uInt>(m.data.size()));
    if (m.badChecksum) crc ^= 1;
    // Raw: the data goes in as given, stored, with the size and checksum we name.
    if (zipOpenNewFileInZip4(zip, m.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1, -MAX_WBITS,
                             DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 3 << 8, 0) != ZIP_OK)
      return false;
    if (!m.data.empty()) zipWriteInFileInZip(zip, m.data.data(), static_cast<unsigned>(m.data.size()));
    zipCloseFileInZipRaw(zip, m.recordedSize < 0 ? m.data.size() : static_cast<uLong>(m.recordedSize), crc);
  }
  return zipClose(zip, nullptr) == ZIP_OK;
}
