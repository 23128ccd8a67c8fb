// Stored input configuration values as they come back from the option store:
// the first byte chooses a signal or a device record, the rest is the value.

#include <cstddef>
#include <cstdint>

#include "engine/input/config.h"
#include "engine/input/devices.h"
#include "engine/input/signals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    ZXinputInit(nullptr, nullptr, 0);
    return true;
  }();
  (void)started;
  if (size == 0) return 0;
  ZXinputDefineSignal(10, "a10", ZXsignalDirect);
  u32 length = static_cast<u32>(size - 1);
  if (data[0] & 1) {
    ZXinputApplyDeviceRecord("fuzz", data + 1, length);
  } else {
    ZXinputApplySignalRecord(10, data + 1, length);
    u32 codes[3];
    ZXinputGetBindings(10, &codes[0], &codes[1], &codes[2]);
  }
  return 0;
}
