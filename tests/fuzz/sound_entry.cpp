// Sound entries as an archive may hold them, broken or not: parsed, decoded
// into the sample cache and played as a music stream through the loopback device.

#include <cstdlib>
#include <vector>

#include "engine/sound/music_stream.h"
#include "engine/sound/sample_cache.h"
#include "engine/sound/sound.h"
#include "engine/sound/sound_entry.h"
#include "platform/sound/sound_device.h"
#include "platform/sound/sound_source.h"

namespace {

std::vector<u8> g_entry;

bool loadEntry(u32, const u8** entry, u32* size) {
  *entry = g_entry.data();
  *size = static_cast<u32>(g_entry.size());
  return true;
}

bool startSound() {
  setenv("ALSOFT_DRIVERS", "null", 0);
  PLsoundUseLoopback(22050);
  ZXsoundSetEntryLoader(loadEntry);
  return ZXsoundInit(nullptr, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  static const bool on = startSound();
  if (!on || size > (1u << 16)) return 0;
  // The cache head's first byte says where the sample header starts.
  g_entry.assign(data, data + size);

  PLsoundSourceRelease(ZXsoundGetSource(1));
  ZXsampleCacheClear();

  ZXstreamStart(2, size % 2 == 0, true);
  std::vector<f32> mixed(2 * 4096);
  for (int frame = 0; frame < 3; ++frame) {
    PLsoundRenderLoopback(mixed.data(), 4096);
    ZXsoundUpdate();
  }
  ZXstreamPosition();
  ZXstreamStop();
  return 0;
}
