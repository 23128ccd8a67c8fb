// Fuzzes the copy engine over a member list: the input names the members of
// a .kfz archive (names, contents, recorded sizes and checksums, the
// executable bit) and the damage done to the archive afterwards (its end cut
// off, bytes changed). The archive is made with minizip's writer, copied by
// `lr` into a fresh folder and removed again by the uninstall's `ct`, with
// the manifest read back from its stored text as the uninstall reads it.
// Promises checked: nothing is written outside the destination, every file
// left there is listed in the manifest, and the uninstall leaves nothing.
// Fatal errors (a damaged archive) are expected answers: the crash hook
// hands them back here. Everything lives in one temporary folder, removed at
// exit.

#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../setup/zip_fixture.h"
#include "engine/debug/hooks.h"
#include "setup/copy_engine.h"
#include "setup/file_lists.h"
#include "setup/manifest.h"
#include "setup/setup_session.h"
#include "setup/uninstall_commands.h"
#include "setup/variables.h"
#include "setup_fatal.h"

namespace {

namespace fs = std::filesystem;

using fuzz::crashToFuzzer;
using fuzz::guarded;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

struct Folders {
  std::string root, medium, destination, outside;
};

const Folders& folders() {
  static Folders f = [] {
    // In memory where the system offers it: the manifest is stored (and
    // synced) after every file.
    std::error_code shm;
    fs::path base = fs::is_directory("/dev/shm", shm) && access("/dev/shm", W_OK) == 0 ? "/dev/shm" : fs::temp_directory_path();
    std::string pattern = (base / "kf_fuzz_copy_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    Folders made{pattern, pattern + "/medium", pattern + "/home/Game", pattern + "/home/outside"};
    static std::string root = pattern;
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(root, ec);
    });
    fs::create_directories(made.medium);
    fs::create_directories(made.outside);
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) setenv(v, (pattern + "/home").c_str(), 1);
    setenv("XDG_DESKTOP_DIR", (pattern + "/home/Desktop").c_str(), 1);
    ZXdebugHooks.crash = crashToFuzzer;
    Session().baseFolder = made.medium;
    return made;
  }();
  return f;
}

std::vector<ZipFixtureMember> memberList(FuzzedDataProvider& in) {
  std::vector<ZipFixtureMember> members;
  int count = in.ConsumeIntegralInRange(0, 12);
  for (int i = 0; i < count && in.remaining_bytes() > 0; ++i) {
    ZipFixtureMember m;
    m.name = in.ConsumeRandomLengthString(40);
    m.data = in.ConsumeRandomLengthString(2048);
    u8 flags = in.ConsumeIntegral<u8>();
    if (flags & 1) m.recordedSize = in.ConsumeIntegralInRange<long>(0, 4096);
    m.badChecksum = (flags & 2) != 0;
    m.executable = (flags & 4) != 0;
    if (flags & 8) m.name += '/';
    members.push_back(std::move(m));
  }
  return members;
}

// The archive's end cut off and some of its bytes changed, as the input says.
void damage(FuzzedDataProvider& in, const std::string& path) {
  std::ifstream read(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(read)), std::istreambuf_iterator<char>());
  read.close();
  size_t cut = in.ConsumeBool() ? in.ConsumeIntegralInRange<size_t>(0, bytes.size()) : 0;
  bytes.resize(bytes.size() - cut);
  for (int i = in.ConsumeIntegralInRange(0, 4); i > 0 && !bytes.empty(); --i) {
    size_t at = in.ConsumeIntegralInRange<size_t>(0, bytes.size() - 1);
    bytes[at] = static_cast<char>(in.ConsumeIntegral<u8>());
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool isEmptyFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec) && fs::is_empty(path, ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Folders& f = folders();
  FuzzedDataProvider in(data, size);
  std::error_code ec;
  fs::remove_all(f.destination, ec);
  ResetFileLists();
  ResetSetupVariables();
  ManifestClear();
  Session().uninstall = false;

  const std::string archive = f.medium + "/game.kfz";
  std::vector<ZipFixtureMember> members = memberList(in);
  if (!WriteZipFixture(archive, members)) return 0;
  damage(in, archive);

  SetTextVariable('P', f.destination);
  guarded([] {
    SetListDestination("1P");
    AddFilesToList("1\"game.kfz\"");
    CopyFileLists("1");
  });

  // Nothing outside the destination; every file there is listed.
  check(isEmptyFolder(f.outside));
  if (fs::exists(f.destination, ec)) {
    for (auto it = fs::recursive_directory_iterator(f.destination, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      bool folder = it->is_directory(ec) && !it->is_symlink(ec);
      check(ManifestHas(folder ? ManifestKind::folder : ManifestKind::file, it->path().string()));
    }
  }

  // The uninstall, from the manifest as it was stored.
  ManifestParse(ManifestText());
  Session().uninstall = true;
  guarded([] { DeleteTree("P"); });
  check(!fs::exists(f.destination, ec));
  check(isEmptyFolder(f.outside));
  return 0;
}
