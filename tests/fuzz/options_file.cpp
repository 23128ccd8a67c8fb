// options.txt over arbitrary bytes: the settings read it at init and write
// it again at destroy, in a private temporary folder.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/script/script_helpers.h"
#include "game/world/settings.h"

namespace {

// The folder is made and entered once per process, on the first call. Later fopen calls with a
// relative name land there, so failing to enter it must stop the run before files elsewhere are
// overwritten.
const std::string& folder() {
  static const std::string path = [] {
    char name[] = "/tmp/kf_fuzz_options_XXXXXX";
    if (mkdtemp(name) == nullptr || chdir(name) != 0) __builtin_trap();
    return std::string(name);
  }();
  return path;
}

// Each key that the reader holds to a range, with that range.
struct KeyRange {
  const char* key;
  i32 settings::*field;
  // Both ends are allowed values.
  i32 low, high;
};
const KeyRange kRanges[] = {
    {"reset_controls", &settings::reset_controls, 0, 1},
    {"useGrid", &settings::useGrid, 0, 1},
    {"game_power", &settings::game_power, 1, 9},
    {"polycount", &settings::polycount, 0, 1},
    {"levelchoose", &settings::levelchoose, 0, 1},
    {"world", &settings::mpWorld, 0, 5},
    {"cd_off", &settings::cd_off, 0, 1},
    {"netTestLevel", &settings::netTestLevel, 0, 1},
    {"lok_spieler", &settings::lok_spieler, 0, settings_slotCount8},
    {"fast_test_tbgs", &settings::fast_test_tbgs, 0, 1},
    {"schraeg_verboten", &settings::schraeg_verboten, 0, 1},
    {"eigene_sprache", &settings::eigene_sprache, 0, 1},
    {"language", &settings::language, 0, 1},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  folder();
  // Opening with "wb" empties the file, so nothing that the previous input's settings wrote at
  // destroy is left in it.
  std::FILE* f = std::fopen(settings_fileName, "wb");
  if (f == nullptr) __builtin_trap();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  ZS_object* obj = ZS_obj_create(settings_class());
  auto* s = static_cast<settings*>(ZS_slotAs<ZS_object*(ZS_object*)>(obj, ZS_slotInit)(obj));
  for (const KeyRange& r : kRanges) {
    // The key is printed before the trap, because the trap alone would not tell which setting left
    // its range.
    if (s->*r.field >= r.low && s->*r.field <= r.high) continue;
    std::fprintf(stderr, "%s read as %d\n", r.key, s->*r.field);
    __builtin_trap();
  }
  // The loop above has already held polycount to 0 or 1, so the size expected here is 2 or 1.
  if (ZXrenderTexSize() != 2 - s->polycount) __builtin_trap();
  ZS_obj_delete(s);
  return 0;
}
