/*
 * Finds the bytes of a sound entry and reads its header into a ZXsoundEntry that points into them
 * without copying the samples. ZXsoundLoadEntry takes the bytes from the set loader or else from
 * the resource cache, and has ZXsoundEntryParse check them. Each failure ends in the placeholder,
 * so callers get a readable entry in every case.
 */
#include "engine/sound/sound_entry.h"

#include "engine/debug/hooks.h"
#include "engine/memory/cache.h"
#include "engine/resources/entry_loader.h"

namespace {

constexpr u32 kCacheHeadSize = 12;
constexpr u32 kPlaceholderRate = 22050;
constexpr u32 kPlaceholderLength = 256;

// Cache head {12, type 2, version 9, no palette, colour key 0, 1 byte a
// pixel}, then the sample header and 256 samples of silence.
struct Placeholder {
  u8 bytes[kCacheHeadSize + ZXsoundHeaderSize + kPlaceholderLength] = {
      kCacheHeadSize, ZXsoundEntryType, ZXsoundEntryVersion, 0xFF, 0, 0, 0, 0, 1, 0, 0, 0,
      kPlaceholderRate & 0xFF, kPlaceholderRate >> 8, ZXsampleFormatPcm8,
      kPlaceholderLength & 0xFF, kPlaceholderLength >> 8 & 0xFF, 0, 0};
};
// Static, so the data pointer of a placeholder entry stays valid without pinning.
const Placeholder g_placeholder;

ZXsoundEntryLoader g_loader = nullptr;

u32 readU16(const u8* p) { return p[0] | p[1] << 8; }
// The length field starts at an odd offset in the header, so it is put together from bytes. The
// cast keeps a top byte of 128 or more out of the sign bit of an int.
u32 readU32(const u8* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<u32>(p[3]) << 24; }

}  // namespace

bool ZXsoundEntryParse(const u8* entry, u32 size, ZXsoundEntry* out) {
  if (!entry || size == 0) return false;
  const u32 head = entry[0];
  // Keeps the subtraction below from wrapping: a head of 12 needs at least 19 bytes, and exactly
  // 19 leave 0 bytes of data.
  if (static_cast<u64>(head) + ZXsoundHeaderSize > size) return false;
  const u8* h = entry + head;
  *out = {nullptr, readU16(h), h[2], readU32(h + 3), h + ZXsoundHeaderSize,
          size - head - ZXsoundHeaderSize};
  return true;
}

ZXsoundEntry ZXsoundPlaceholder() {
  ZXsoundEntry e{};
  ZXsoundEntryParse(g_placeholder.bytes, sizeof g_placeholder.bytes, &e);
  return e;
}

ZXsoundEntry ZXsoundLoadEntry(u32 id) {
  const u8* bytes = nullptr;
  u32 size = 0;
  u8* block = nullptr;
  if (g_loader) {
    if (!g_loader(id, &bytes, &size)) return ZXsoundPlaceholder();
  } else {
    block = ZXbitLoad(id, 0, ZXsoundEntryType, ZXsoundEntryVersion);
    if (!block) return ZXsoundPlaceholder();
    bytes = block;
    size = ZXmemSize(block);
  }
  ZXsoundEntry e{};
  if (!ZXsoundEntryParse(bytes, size, &e)) {
    ZXtrace("$$$ sound #%08x is damaged (%i bytes)\n", id, static_cast<i32>(size));
    return ZXsoundPlaceholder();
  }
  // Set after parsing, which writes null here; entries from a set loader keep that null.
  e.block = block;
  return e;
}

void ZXsoundSetEntryLoader(ZXsoundEntryLoader loader) { g_loader = loader; }
