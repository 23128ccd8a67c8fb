// Fuzzes the driver dialog's stored settings: the bytes become a driver's
// value under "renderInit", which is loaded and merged with the driver's
// modes. Whatever was stored, the result holds only modes the driver allows,
// each once, and a chosen position inside them.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/options/option_store.h"
#include "tests/fuzz/private_store.h"
#include "graphics/driver_dialog/driver_rules.h"
#include "graphics/driver_dialog/driver_settings.h"
#include "graphics/render/render_driver.h"

using fuzz::check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::openPrivateStore("Fuzz");
  ZXrenderDriver* d = ZXrenderNextRecord();
  ZXrenderSetNames(d, "fuzz", "fuzz");
  d->hardware = 1;
  d->videoMemory = 8 * 1024 * 1024;
  d->modes = {{320, 240, ZXdepth16, 0}, {640, 480, ZXdepth16, 0}, {800, 600, ZXdepth16, 0}, {1024, 768, ZXdepth16, 0}};
  if (!ZXrenderCountRecord(d)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  ZXregWrite(ZXdriverSettingsKey, "fuzz", data, static_cast<u32>(size), ZXregTypeBinary);
  ZXdriverSettings s;
  ZXdriverLoadSettings(0, &s);
  const ZXrenderDriver& d = *ZXrenderGetDriver(0);
  check(s.count <= ZXdriverSettingsMaxModes);
  check(s.chosen >= 0 && (s.count == 0 || static_cast<u32>(s.chosen) < s.count));
  for (u32 i = 0; i < s.count; ++i) {
    check(ZXdriverModeAllowed(d, s.modes[i].width, s.modes[i].height));
    check(ZXdriverFindMode(s, s.modes[i].width, s.modes[i].height) == static_cast<i32>(i));
  }
  return 0;
}
