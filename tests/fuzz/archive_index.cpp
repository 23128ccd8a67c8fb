// Fuzzes everything that reads an archive file: discovery (plain and appended
// archives), the index build, names, entry types and loading every entry.
//
// The input is the archive file. Bad input must end in a trace line, a
// placeholder or the crash path; the crash path is turned into an exception
// here so that one run can go on with the next input.

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/debug/hooks.h"
#include "engine/memory/cache.h"
#include "engine/resources/archive_format.h"
#include "engine/resources/archives.h"
#include "engine/resources/entry_loader.h"
#include "engine/resources/entry_types.h"
#include "engine/resources/name_directory.h"
#include "tools/bitpack/bitpack.h"

namespace {

struct Fatal {};

__attribute__((noreturn)) void throwingCrash(const char*, ...) { throw Fatal{}; }

std::string g_folder;

void setUp() {
  char pattern[] = "/tmp/kf-fuzz-archive-XXXXXX";
  g_folder = mkdtemp(pattern);
  ZXdebugHooks.crash = throwingCrash;
  ZXmemInit(2u << 20);
}

template <typename F>
void guarded(F f) {
  try {
    f();
  } catch (const Fatal&) {
  }
}

// The ids of the first records, read as the index reads them.
std::vector<u32> recordIds(const u8* data, size_t size) {
  std::vector<u32> ids;
  u32 base = 0;
  if (size >= 8 && !ZXbitFormat::isArchiveStart(data, size)) ZXbitFormat::parseTrailer(data + size - 8, base);
  ZXbitFormat::Header h;
  if (base >= size || !ZXbitFormat::parseHeader(data + base, size - base, size - base, h)) return ids;
  for (u32 k = 0; k < h.count && k < 64; ++k) {
    u64 at = u64{base} + h.recordsStart + u64{k} * ZXbitFormat::recordSize;
    if (at + ZXbitFormat::recordSize > size) break;
    ids.push_back(ZXbitFormat::readU32(data + at));
  }
  return ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  static bool ready = (setUp(), true);
  (void)ready;
  bitpack::writeFile(g_folder + "/fuzz.bit", bitpack::Bytes(data, data + size));
  ZXbitReset();
  ZXmemFlush();
  // (Never protected: master.log would be written to the current folder.)
  guarded([] { ZXbitScan((g_folder + "/*.bit").c_str()); });
  guarded([] { ZXbitBuildIndex(); });
  for (u32 id : recordIds(data, size)) {
    guarded([&] { ZXbitExists(id, 0); });
    guarded([&] { ZXbitName(id); });
    guarded([&] {
      u32 type = 0, version = 0;
      ZXbitEntryType(id, 0, &type, &version);
    });
    guarded([&] { ZXbitLoad(id, 0, static_cast<i32>(ZXbitTypeTexture), ZXbitVersionTexture); });
    guarded([&] { ZXbitLoad(id, 1, ZXbitAnyType, ZXbitAnyVersion); });
  }
  return 0;
}
