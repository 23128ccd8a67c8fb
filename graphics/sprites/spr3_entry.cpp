#include "graphics/sprites/spr3_entry.h"

#include "engine/memory/cache.h"
#include "engine/resources/archives.h"
#include "engine/resources/entry_loader.h"
#include "engine/resources/entry_types.h"

ZXspr3Entry::ZXspr3Entry(u32 id) : data_(ZXbitLoad(id, 0, ZXbitAnyType, ZXbitAnyVersion)) {
  ZXmemLock(data_);
  const u32 type = data_[ZXbitCacheHeadType], version = data_[ZXbitCacheHeadVersion];
  if ((type == ZXbitTypeSprite || type == ZXbitTypeLayeredSprite) && version == ZXbitVersionSprite) kind_ = type;
  if (type == ZXbitTypeObject && version == ZXbitVersionObject) kind_ = type;
  view_ = ZXentryView::ofCached(data_);
}

ZXspr3Entry::~ZXspr3Entry() { ZXmemUnlock(data_); }

bool ZXspr3Entry::available(u32 id) { return ZXmemFind(id, 0) != nullptr || ZXbitExists(id, 0); }
