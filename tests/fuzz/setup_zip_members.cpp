// Fuzzes the walk over a .kfz archive's members: the input is the archive;
// every member's name is checked and every file member read to its end (at
// most 1 MB in all), as the copy engine does.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "setup/zip_members.h"

namespace {

// The archive is read from a file, as the installer reads it.
const std::string& archivePath() {
  static std::string path = [] {
    std::string p = "/tmp/kf_fuzz_zip_XXXXXX";
    int fd = mkstemp(p.data());
    if (fd >= 0) close(fd);
    return p;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = archivePath();
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  u64 unpacked = 0;
  ZipUnpackedSize(path, &unpacked);
  ZipArchive zip;
  if (!zip.open(path)) return 0;
  std::vector<char> buffer(65536);
  size_t budget = 1 << 20;
  for (u64 i = 0; i < zip.memberCount() && i < 64 && zip.nextMember(); ++i) {
    ZipMemberInfo info;
    if (!zip.openMember(&info)) break;
    if (info.folder) continue;
    for (long n; budget > 0 && (n = zip.read(buffer.data(), std::min(buffer.size(), budget))) > 0;)
      budget -= static_cast<size_t>(n);
  }
  return 0;
}
