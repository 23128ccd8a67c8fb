// A sprite or 3D-object entry loaded for one drawing or query, locked in the
// memory cache while the value lives (loading other entries meanwhile cannot
// evict it).
#pragma once

#include "base/types.h"
#include "graphics/entries/entry_view.h"

class ZXspr3Entry {
 public:
  // Loads the entry when it is a sprite or object of the layout this system
  // reads; any other entry, or none, is not loaded and answers kind 0 (the
  // queries' empty result, as the drawing leaves such a model undrawn).
  explicit ZXspr3Entry(u32 id);
  ~ZXspr3Entry();
  ZXspr3Entry(const ZXspr3Entry&) = delete;
  ZXspr3Entry& operator=(const ZXspr3Entry&) = delete;

  // ZXbitTypeSprite, ZXbitTypeLayeredSprite or ZXbitTypeObject, else 0.
  u32 kind() const { return kind_; }
  const ZXentryView& view() const { return view_; }

 private:
  const u8* data_;
  u32 kind_ = 0;
  ZXentryView view_;
};
