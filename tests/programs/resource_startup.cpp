// The resource services in the order the game's start-up and exit use them:
// size and open the memory cache, scan "*.bit" in the program's folder (here
// the folder given), load an entry, free the cache as the display opens, and
// end, when the exit routines run (bitused.txt is written).
//
//   resource_startup FOLDER ID   prints the entry's data behind its cache head

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/memory/cache.h"
#include "engine/resources/archives.h"
#include "engine/resources/entry_loader.h"
#include "platform/system.h"

int main(int argc, char** argv) {
  if (argc != 3 || chdir(argv[1]) != 0) return 2;
  ZXmemInit(ZXmemChooseSize(PLphysicalMemory(), std::getenv("SIM_LOW_MEMORY") != nullptr));
  ZXbitScan("*.bit");
  u32 id = static_cast<u32>(std::strtoul(argv[2], nullptr, 16));
  const u8* entry = ZXbitLoad(id, 0, -1, 0xFFFF);
  std::fwrite(entry + entry[0], 1, ZXmemSize(entry) - entry[0], stdout);
  ZXmemFlush();
  return 0;
}
