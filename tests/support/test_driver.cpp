#include "tests/support/test_driver.h"

#include <cstring>

#include "engine/shell/absent_services.h"

TestDriverCalls g_testDriverCalls;

namespace {

bool g_openSucceeds = true;

bool open(PLwindow*, i32, i32, u32) {
  ++g_testDriverCalls.opens;
  return g_openSucceeds;
}
void close() { ++g_testDriverCalls.closes; }
void present(i32, i32) { ++g_testDriverCalls.presents; }
void reactivate() { ++g_testDriverCalls.reactivations; }
void evict() { ++g_testDriverCalls.evictions; }

}  // namespace

void testDriverRegister(bool openSucceeds) {
  g_openSucceeds = openSucceeds;
  ZXrenderDriver record{};
  std::strcpy(record.name, "test driver");
  std::strcpy(record.id, "test/driver");
  record.entries[ZXrenderSlotOpenFullscreen] = reinterpret_cast<ZXrenderFunc>(open);
  record.entries[ZXrenderSlotClose] = close;
  record.entries[ZXrenderSlotPresent] = reinterpret_cast<ZXrenderFunc>(present);
  record.entries[ZXrenderSlotReactivate] = reactivate;
  record.entries[ZXrenderSlotEvictTextures] = evict;
  record.modes.push_back({640, 480, 0x400, 0});
  ZXrenderAddDriver(record);
}
