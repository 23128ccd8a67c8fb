// A sprite or 3D-object entry loaded for one drawing or query, locked in the
// memory cache while the value lives (loading other entries meanwhile cannot
// evict it).
#pragma once

#include "engine/core/types.h"
#include "graphics/entries/entry_view.h"

class ZXspr3Entry {
 public:
  // Loads the entry whatever its type (a missing entry ends in the loader's
  // crash path, as every load of a model does).
  explicit ZXspr3Entry(u32 id);
  ~ZXspr3Entry();
  ZXspr3Entry(const ZXspr3Entry&) = delete;
  ZXspr3Entry& operator=(const ZXspr3Entry&) = delete;

  // The entry type when it is one of the kinds this system reads in the
  // layout version it reads (ZXbitTypeSprite, ZXbitTypeLayeredSprite,
  // ZXbitTypeObject), else 0.
  u32 kind() const { return kind_; }
  const ZXentryView& view() const { return view_; }

  // Whether the entry is in the cache or exists, without loading it.
  static bool available(u32 id);

 private:
  const u8* data_;
  u32 kind_ = 0;
  ZXentryView view_;
};
