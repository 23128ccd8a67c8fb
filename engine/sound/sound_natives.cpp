/*
 * Binds the script names of the sound natives to functions in one table, their types erased to a
 * common pointer. A caller has to cast each entry back to its real signature, because calling
 * through a different function type is undefined.
 */
#include "engine/sound/sound_natives.h"

#include "engine/sound/music_stream.h"
#include "engine/sound/sound.h"

namespace {
template <typename F>
void (*untyped(F* f))() {
  return reinterpret_cast<void (*)()>(f);
}
}  // namespace

void ZXsoundStreamStartNative(i32 id, i32 loop, i32 restart) {
  ZXstreamStart(static_cast<u32>(id), loop != 0, restart != 0);
}

const ZXsoundNative ZXsoundNatives[ZXsoundNativeCount] = {
    {"sounddistancescale", untyped(ZXsoundDistanceFactor), 1, 0},
    {"soundstreamstart", untyped(ZXsoundStreamStartNative), 3, 0},
    {"soundstreamvol", untyped(ZXstreamVolume), 1, 0},
    {"soundstreamstate", untyped(ZXstreamPosition), 0, 1},
    {"soundstreamstop", untyped(ZXstreamStop), 0, 0},
};
