#include "setup/bit_archive_index.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/debug/hooks.h"
#include "platform/file_names.h"

namespace {

constexpr char kMagic[4] = {'B', 'I', 'T', 'P'};
constexpr char kTrailer[4] = {'M', 'T', 'I', 'B'};
constexpr u8 kVersion = 2;
constexpr u8 kShortHeaderFlag = 0x01;
constexpr long kShortCountAt = 6, kShortRecordsAt = 10;
constexpr long kLongCountAt = 10, kLongRecordsAt = 22;
constexpr size_t kRecordSize = 17;
constexpr size_t kRecordsPerRead = 256;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

u32 readU32(const unsigned char* p) {
  return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
}

bool readAt(std::FILE* f, long offset, void* out, size_t size) {
  return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(out, 1, size, f) == size;
}

// Where the archive begins in the file: 0 for an archive file, the trailer's
// position for an appended one; false when the file holds no archive.
bool findBase(std::FILE* f, long fileSize, long& base) {
  unsigned char head[6];
  if (!readAt(f, 0, head, sizeof head)) return false;
  base = 0;
  if (std::memcmp(head, kMagic, 4) != 0) {
    unsigned char tail[8];
    if (fileSize < 8 || !readAt(f, fileSize - 8, tail, sizeof tail)) return false;
    if (std::memcmp(tail + 4, kTrailer, 4) != 0) return false;
    base = static_cast<long>(readU32(tail));
    if (base > fileSize - 6 || !readAt(f, base, head, sizeof head)) return false;
    if (std::memcmp(head, kMagic, 4) != 0) return false;
  }
  return head[4] == kVersion;
}

}  // namespace

bool BitArchiveHasEntry(const std::string& file, u32 id) {
  std::string path = PLfindFile(file);
  struct stat st;
  // Only plain files: a folder or a device is no archive one could open.
  File f(stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? std::fopen(path.c_str(), "rb")
                                                             : nullptr);
  if (!f) ZXfatal("Can't open '%s' ($b)", file.c_str());

  long base = 0;
  if (!findBase(f.get(), static_cast<long>(st.st_size), base)) {
    ZXtrace("$$$ $b: '%s' is no resource archive\n", file.c_str());
    return false;
  }
  unsigned char flags = 0, count[4];
  if (!readAt(f.get(), base + 5, &flags, 1)) return false;
  bool shortHeader = flags & kShortHeaderFlag;
  if (!readAt(f.get(), base + (shortHeader ? kShortCountAt : kLongCountAt), count, 4)) return false;
  u32 left = readU32(count);
  if (std::fseek(f.get(), base + (shortHeader ? kShortRecordsAt : kLongRecordsAt), SEEK_SET) != 0)
    return false;

  unsigned char records[kRecordSize * kRecordsPerRead];
  while (left > 0) {
    size_t want = left < kRecordsPerRead ? left : kRecordsPerRead;
    size_t got = std::fread(records, kRecordSize, want, f.get());
    for (size_t i = 0; i < got; ++i)
      if (readU32(records + i * kRecordSize) == id) return true;
    if (got < want) return false;  // the index ends early: the rest is not there
    left -= static_cast<u32>(got);
  }
  return false;
}
