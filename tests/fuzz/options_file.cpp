// options.txt over arbitrary bytes: the settings read it at init and write
// it again at destroy, in a private temporary folder.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "game/settings.h"

namespace {

const std::string& folder() {
  static const std::string path = [] {
    char name[] = "/tmp/kf_fuzz_options_XXXXXX";
    if (mkdtemp(name) == nullptr || chdir(name) != 0) __builtin_trap();
    return std::string(name);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  folder();
  std::FILE* f = std::fopen(settings_fileName, "wb");
  if (f == nullptr) __builtin_trap();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  ZS_object* obj = ZS_obj_create(settings_class());
  auto* s = static_cast<settings*>(ZS_slotAs<ZS_object*(ZS_object*)>(obj, ZS_slotInit)(obj));
  if (s->lok_spieler < 0 || s->lok_spieler > settings_slotCount8) __builtin_trap();
  if (s->game_power < 1 || s->game_power > 9) __builtin_trap();
  ZS_obj_delete(s);
  return 0;
}
