/*
 * Checks an entry's type and version first and loads it only when both match a known sprite or
 * object layout, then keeps it locked until destruction. For kind 0 nothing is loaded or locked,
 * so kind() must be tested before the view is read.
 */
#include "graphics/sprites/spr3_entry.h"

#include "engine/memory/cache.h"
#include "engine/resources/archives.h"
#include "engine/resources/entry_loader.h"
#include "engine/resources/entry_types.h"

namespace {

u32 kindOf(u32 type, u32 version) {
  if ((type == ZXbitTypeSprite || type == ZXbitTypeLayeredSprite) && version == ZXbitVersionSprite) return type;
  if (type == ZXbitTypeObject && version == ZXbitVersionObject) return type;
  return 0;
}

}  // namespace

ZXspr3Entry::ZXspr3Entry(u32 id) : data_(nullptr) {
  u32 type = 0, version = 0;
  ZXbitEntryType(id, 0, &type, &version);
  kind_ = kindOf(type, version);
  if (kind_ == 0) return;
  data_ = ZXbitLoad(id, 0, static_cast<i32>(type), version);
  ZXmemLock(data_);
  view_ = ZXentryView::ofCached(data_);
}

ZXspr3Entry::~ZXspr3Entry() {
  if (data_) ZXmemUnlock(data_);
}
