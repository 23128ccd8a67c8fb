// The view the text tests draw through: one text unit is one pixel at depth
// 1000, the origin at (320, 240).
#pragma once

#include <cstring>

#include "graphics/view_record.h"
#include "graphics/xform_context.h"

namespace kftest {

inline ZXviewRecord textTestView() {
  ZXviewRecord v{};
  std::memcpy(v.matrix, ZXidentity4, sizeof v.matrix);
  v.nearZ = 1;
  v.farZ = 5000;
  v.halfWidth = v.halfHeight = 1000;
  v.centreX = 320;
  v.centreY = 240;
  v.depthScale = -1.0f;
  v.depthBias = 1.0f;
  v.aspect = 1;
  ZXviewPrepare(&v);
  return v;
}

}  // namespace kftest
