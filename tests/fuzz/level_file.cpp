// Level files over arbitrary bytes: the reader and the set-up build an arena
// from them in a private temporary folder. A broken file is a fatal error,
// the expected answer: the crash hook hands it back here, and every object
// is deleted before the next input. The first byte chooses single player or
// a multiplayer mode.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine/debug/hooks.h"
#include "engine/script/classes/initexit.h"
#include "game/arena/arena.h"
#include "game/world/world.h"

namespace {

struct Fatal {};

__attribute__((noreturn)) void crashToFuzzer(const char*, ...) { throw Fatal{}; }

void privateFolder() {
  static const bool done = [] {
    char name[] = "/tmp/kf_fuzz_level_XXXXXX";
    if (mkdtemp(name) == nullptr || chdir(name) != 0) __builtin_trap();
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  privateFolder();
  ZXdebugHooks.crash = crashToFuzzer;
  if (size == 0) return 0;
  std::FILE* f = std::fopen("fuzz.txt", "wb");
  if (f == nullptr) __builtin_trap();
  std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);
  ZS_obj_create(initexit_class());
  auto* w = static_cast<world*>(ZS_obj_create(world_class()));
  w->gameType = data[0] % 2 ? world_gameSingle : world_gameLocal;
  w->mpMode = 1 + data[0] / 2 % 5;
  try {
    ZS_objref_assign(&w->arena, arena_create("fuzz.txt"));
  } catch (const Fatal&) {
  }
  ZS_obj_delete_all();
  return 0;
}
