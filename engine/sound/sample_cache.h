// The sample cache: each sound entry is decoded once into a source that is
// kept here; every play gets a duplicate of it. At most 200 entries and about
// 4 MB of decoded data; the entry used longest ago goes first.
#pragma once

#include "base/types.h"

struct PLsoundSource;

constexpr u32 ZXsampleCacheMaxEntries = 200;
constexpr u32 ZXsampleCacheMaxBytes = 0x400000;

struct ZXsampleCacheEntry {
  PLsoundSource* source;  // holds the decoded samples
  u32 id;
  u32 stamp;  // from a counter that every hit and every new entry advances
  u32 size;   // bytes of decoded data
};

// A fresh duplicate of the cached source of a sound entry, made from the
// entry on first use; null when the device cannot make one. Under the sound lock.
PLsoundSource* ZXsoundGetSource(u32 id);

// Releases every cached source.
void ZXsampleCacheClear();

u32 ZXsampleCacheCount();
u32 ZXsampleCacheBytes();
bool ZXsampleCacheHolds(u32 id);
