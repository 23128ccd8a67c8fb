/*
 * Holds pending keys in a fixed array, oldest first, with one word per entry.
 */
#include "engine/script/key_queue.h"

#include <algorithm>

namespace {
constexpr u32 kCharacterMask = 0xFF;
constexpr u32 kVirtualKeyMask = 0xFF0000;
constexpr int kVirtualKeyShift = 16;

u32 g_entries[ZXkeyQueueSize];
i32 g_count = 0;
}  // namespace

void ZXkeyPush(u32 character, u32 keyData) {
  if (g_count >= ZXkeyQueueSize) return;
  g_entries[g_count++] = character != 0 ? character : (keyData & kVirtualKeyMask);
}

void ZXkeyClear() { g_count = 0; }

i32 ZXkeyGet() {
  if (g_count == 0) return 0;
  u32 entry = g_entries[0];
  // The ranges overlap, which std::copy allows because the destination starts before the source.
  std::copy(g_entries + 1, g_entries + g_count, g_entries);
  --g_count;
  if (entry & kCharacterMask) return static_cast<i32>(entry & kCharacterMask);
  // Key 0x25 was stored as 0x250000, so it answers 256 + 37 = 293.
  return ZXkeyVirtualBase + static_cast<i32>(entry >> kVirtualKeyShift);
}
