/*
 * Makes a view of a cached entry's record, empty when the start byte points past the entry.
 */
#include "graphics/entries/entry_view.h"

#include "engine/memory/cache.h"

ZXentryView ZXentryView::ofCached(const u8* entry) {
  const u32 size = ZXmemSize(entry);
  if (size == 0 || entry[0] > size) return {};
  return {entry + entry[0], size - entry[0]};
}
