#include "engine/resources/stand_ins.h"

// No frame has started and no dialog or render driver is open: the
// behaviour of the real services in that state.
__attribute__((weak)) u32 ZXframeStartMs = 0;
__attribute__((weak)) void ZXprogressPrint(const char*, ...) {}
__attribute__((weak)) void ZXrenderEvictTextures() {}
__attribute__((weak)) u32 ZXrenderPreloadTexture(u32, u32) { return 0; }
