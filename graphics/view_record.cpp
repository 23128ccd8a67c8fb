/*
 * Derives the prepared rows from the matrix; they go stale when matrix, aspect or depthOffset
 * changes, so call it again.
 */
#include "graphics/view_record.h"

#include <cstring>

void ZXviewPrepare(ZXviewRecord* view) {
  const f32* m = view->matrix;
  f32* p = view->prepared;
  std::memcpy(p, m, 4 * sizeof(f32));
  for (int c = 0; c < 4; ++c) p[4 + c] = m[4 + c] * view->aspect;
  std::memcpy(p + 8, m + 8, 3 * sizeof(f32));
  p[11] = view->depthOffset + m[11];
  std::memcpy(p + 12, m + 12, 4 * sizeof(f32));
}
