#include "setup/bit_archive_index.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "engine/debug/hooks.h"
#include "engine/resources/archive_format.h"
#include "platform/system/file_names.h"

namespace {

namespace fmt = ZXbitFormat;
constexpr size_t kRecordsPerRead = 256;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool readAt(std::FILE* f, long offset, void* out, size_t size) {
  return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(out, 1, size, f) == size;
}

// Where the archive begins in the file: 0 for an archive file, the trailer's
// position for an appended one; false when the file holds no archive.
bool findBase(std::FILE* f, long fileSize, long& base) {
  u8 head[6];
  if (!readAt(f, 0, head, sizeof head)) return false;
  base = 0;
  if (fmt::isArchiveStart(head, sizeof head)) return true;
  u8 tail[fmt::trailerSize];
  u32 trailerBase = 0;
  if (fileSize < static_cast<long>(fmt::trailerSize) || !readAt(f, fileSize - 8, tail, sizeof tail) ||
      !fmt::parseTrailer(tail, trailerBase))
    return false;
  base = static_cast<long>(trailerBase);
  return base <= fileSize - 6 && readAt(f, base, head, sizeof head) && fmt::isArchiveStart(head, sizeof head);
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
  // The count is read as the header gives it and the records one by one up
  // to the end of the file: a truncated index answers false where it ends.
  u8 head[fmt::longHeaderSize];
  if (!readAt(f.get(), base, head, 6)) return false;
  bool shortHeader = head[5] & fmt::flagShortHeader;
  u8 count[4];
  if (!readAt(f.get(), base + (shortHeader ? 6 : 10), count, 4)) return false;
  u32 left = fmt::readU32(count);
  if (std::fseek(f.get(), base + (shortHeader ? fmt::shortHeaderSize : fmt::longHeaderSize), SEEK_SET) != 0)
    return false;

  u8 records[fmt::recordSize * kRecordsPerRead];
  while (left > 0) {
    size_t want = left < kRecordsPerRead ? left : kRecordsPerRead;
    size_t got = std::fread(records, fmt::recordSize, want, f.get());
    for (size_t i = 0; i < got; ++i)
      if (fmt::parseRecord(records + i * fmt::recordSize).id == id) return true;
    if (got < want) return false;
    left -= static_cast<u32>(got);
  }
  return false;
}
