// The script natives of sound with a body: "sounddistancescale" and the four
// of the music stream. Every other "sound..." native has none.
#pragma once

#include "base/types.h"

struct ZXsoundNative {
  const char* name;  // the native's name without its prefix, e.g. "soundstreamstart"
  void (*function)();  // call through the signature the argument and result counts give
  u32 argumentCount;
  u32 resultCount;
};

constexpr u32 ZXsoundNativeCount = 5;
extern const ZXsoundNative ZXsoundNatives[ZXsoundNativeCount];

// "soundstreamstart" (id, loop, restart).
void ZXsoundStreamStartNative(i32 id, i32 loop, i32 restart);
