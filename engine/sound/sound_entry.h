// Sound entries: resource entries of type 2, version 9, as the memory cache
// holds them. Behind the cache head (its first byte is its length) lies the
// sample header, then the sample data:
//   u16 rate in Hz, u8 format, u32 length in samples (for music, in frames), data.
#pragma once

#include "base/types.h"

constexpr i32 ZXsoundEntryType = 2;
constexpr u32 ZXsoundEntryVersion = 9;
constexpr u32 ZXsoundHeaderSize = 7;
constexpr u8 ZXsampleFormatPcm8 = 0;   // 8-bit signed PCM
constexpr u8 ZXsampleFormatAdpcm = 1;  // 4-bit IMA ADPCM, two samples a byte, low nibble first

struct ZXsoundEntry {
  u8* block;  // the cached entry, for pinning; null when it is not in the memory cache
  u32 rate;
  u8 format;
  u32 length;  // as stored; the data may hold less
  const u8* data;
  u32 dataBytes;  // bytes of data behind the header
};

// Reads the sample header of an entry of size bytes (cache head included);
// false when the entry is too short to hold it.
bool ZXsoundEntryParse(const u8* entry, u32 size, ZXsoundEntry* out);

// The sound entry of an id, from the resource archives. A missing entry, or
// one too short for its header, gives the silent placeholder: 256 samples of
// 8-bit silence at 22050 Hz.
ZXsoundEntry ZXsoundLoadEntry(u32 id);
ZXsoundEntry ZXsoundPlaceholder();

// Tests hand sound entries over without archives: the loader answers an id
// with the entry's bytes (cache head, header, data) or false for a missing
// entry. Null goes back to the resource archives.
using ZXsoundEntryLoader = bool (*)(u32 id, const u8** entry, u32* size);
void ZXsoundSetEntryLoader(ZXsoundEntryLoader loader);
