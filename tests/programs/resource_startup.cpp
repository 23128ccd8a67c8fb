// The game's real start-up, frame loop and exit sequence with the test
// driver and a world that loads one resource entry in its first frame,
// prints the entry's data behind its cache head, and deletes itself. The
// start-up scans "*.bit" in the program's own folder; the exit writes
// bitused.txt there when it existed at start.
//
//   resource_startup ID

#include <cstdio>
#include <cstdlib>

#include "engine/memory/cache.h"
#include "engine/resources/entry_loader.h"
#include "engine/resources/entry_types.h"
#include "engine/script/shared_ops.h"
#include "game/world/world.h"
#include "platform/system/clock.h"
#include "program/shell.h"
#include "tests/support/test_driver.h"

namespace {

u32 g_entryId = 0;

struct loading_world : world {};

void loading_world_main(loading_world* self) {
  PLtestClockAdvance(20);
  const u8* entry = ZXbitLoad(g_entryId, 0, ZXbitAnyType, ZXbitAnyVersion);
  std::fwrite(entry + entry[0], 1, ZXmemSize(entry) - entry[0], stdout);
  ZS_obj_delete(self);
  ZS_state_leave();
}

const ZS_class& loading_world_class() {
  static const ZS_class cls("loading_world", sizeof(loading_world), 1, &world_class(),
                            {{ZS_slotMain, ZS_fn<loading_world_main>()}, {ZS_slotInit, ZS_fn<ZS_init_empty>()}});
  return cls;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  g_entryId = static_cast<u32>(std::strtoul(argv[1], nullptr, 16));
  testDriverRegister(true);
  ZXshell.worldClass = &loading_world_class();
  PLtestClockInstall();  // frames of 20 ms, whatever the machine's load
  return ZXwinMain(argc, argv);
}
