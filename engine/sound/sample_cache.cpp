/*
 * Keeps decoded sounds as ready sources, so that a repeated sound costs a search and a duplicate
 * instead of a decode. ZXsoundGetSource answers a hit from g_entries; on a miss it first evicts
 * down to the limits, then loads, decodes and stores the entry. The stored source itself is not
 * handed out. g_totalBytes has to change along with g_entries, since eviction relies on it.
 */
#include "engine/sound/sample_cache.h"

#include <cstring>
#include <vector>

#include "engine/debug/hooks.h"
#include "engine/sound/adpcm.h"
#include "engine/sound/sound_entry.h"
#include "engine/sound/sound_lock.h"
#include "platform/sound/sound_source.h"

namespace {

std::vector<ZXsampleCacheEntry> g_entries;
u32 g_totalBytes = 0;
u32 g_counter = 0;

void evictOldest() {
  // Expects at least one entry; the caller checks that.
  size_t oldest = 0;
  for (size_t i = 1; i < g_entries.size(); ++i)
    if (g_entries[i].stamp < g_entries[oldest].stamp) oldest = i;
  ZXsampleCacheEntry& e = g_entries[oldest];
  PLsoundSourceStop(e.source);
  PLsoundSourceRelease(e.source);
  g_totalBytes -= e.size;
  // The last entry fills the gap. The order of the list carries no meaning, as age is read from
  // the stamps.
  e = g_entries.back();
  g_entries.pop_back();
}

// Samples the entry really holds: a length beyond its data is cut to the data.
u32 samplesHeld(const ZXsoundEntry& e, u32 id) {
  // An ADPCM byte holds two samples, so 100 bytes allow 200; 64 bits keep the doubling from
  // overflowing.
  u64 held = e.format == ZXsampleFormatAdpcm ? u64{e.dataBytes} * 2 : e.dataBytes;
  if (e.length <= held) return e.length;
  ZXtrace("$$$ sound #%08x holds %i of %u samples\n", id, static_cast<i32>(held), e.length);
  return static_cast<u32>(held);
}

void fill(u8* out, const ZXsoundEntry& e, u32 length) {
  // Flipping the top bit shifts the range: -128 becomes 0, 0 becomes 128 and 127 becomes 255.
  if (e.format == ZXsampleFormatPcm8) {
    // Signed samples to the unsigned 8-bit format of the source.
    for (u32 i = 0; i < length; ++i) out[i] = e.data[i] ^ 0x80;
  } else if (e.format == ZXsampleFormatAdpcm) {
    // One call: the decoder starts from a predictor of 0 every time.
    std::vector<i16> samples(length / 2 * 2);
    // Only whole bytes are decoded: for a length of 201, 100 bytes give 200 samples and the last
    // one stays as allocated.
    ZXadpcmDecode(e.data, length / 2, samples.data());
    std::memcpy(out, samples.data(), samples.size() * sizeof(i16));
  }
  // Any other format stays as allocated: silence.
}

// Decodes the sound entry of an id into a new source; its data size goes to *size.
PLsoundSource* createSource(u32 id, u32* size) {
  ZXsoundEntry e = ZXsoundLoadEntry(id);
  if (e.rate == 0) {
    ZXtrace("$$$ sound #%08x has no sample rate\n", id);
    e = ZXsoundPlaceholder();
  }
  // Measured after the swap above, so that length and data belong to the same entry.
  const u32 length = samplesHeld(e, id);
  const u16 bits = e.format == ZXsampleFormatPcm8 ? 8 : 16;
  const u32 bytes = length * (bits / 8u);
  PLsoundSource* s = PLsoundSourceCreate(0);
  if (!s || !PLsoundSourceSetFormat(s, {e.rate, 1, bits}) || !PLsoundSourceAllocate(s, bytes)) {
    PLsoundSourceRelease(s);
    return nullptr;
  }
  if (u8* out = PLsoundSourceLock(s, 0, bytes)) {
    fill(out, e, length);
    PLsoundSourceUnlock(s, 0, bytes);
  }
  *size = bytes;
  return s;
}

}  // namespace

PLsoundSource* ZXsoundGetSource(u32 id) {
  ZXsoundLock lock(ZXsoundLockPlaceGetSource);
  for (ZXsampleCacheEntry& e : g_entries) {
    if (e.id == id) {
      e.stamp = ++g_counter;
      return PLsoundSourceDuplicate(e.source);
    }
  }
  // Room is made before the new size is known, so the total may pass the byte limit by the sound
  // just added, until the next miss. With 200 entries one goes, and the new one brings the count
  // back to 200.
  while (!g_entries.empty() &&
         (g_entries.size() >= ZXsampleCacheMaxEntries || g_totalBytes > ZXsampleCacheMaxBytes))
    evictOldest();
  u32 size = 0;
  PLsoundSource* source = createSource(id, &size);
  // A failure is not stored, so the next request for this id tries again.
  if (!source) return nullptr;
  g_entries.push_back({source, id, ++g_counter, size});
  g_totalBytes += size;
  return PLsoundSourceDuplicate(source);
}

void ZXsampleCacheClear() {
  ZXsoundLock lock(ZXsoundLockPlaceGetSource);
  for (ZXsampleCacheEntry& e : g_entries) PLsoundSourceRelease(e.source);
  g_entries.clear();
  g_totalBytes = 0;
}

u32 ZXsampleCacheCount() { return static_cast<u32>(g_entries.size()); }

u32 ZXsampleCacheBytes() { return g_totalBytes; }

// Leaves the stamp alone, so asking does not change which entry is evicted next.
bool ZXsampleCacheHolds(u32 id) {
  for (const ZXsampleCacheEntry& e : g_entries)
    if (e.id == id) return true;
  return false;
}
