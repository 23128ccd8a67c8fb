// 4 x 4 float matrices, row-major, applied to column vectors.
#pragma once

#include "engine/core/types.h"

struct ZXviewRecord;

class CMatrix {
 public:
  CMatrix() {}  // leaves the contents undefined

  // m := identity, no view record, no derived data valid.
  void setIdentity();

  f32 m[16];                   // row r, column c at 4 * r + c
  const ZXviewRecord* view;    // the view record the derived data are composed with
  u32 valid;                   // flags of the derived data that are valid
};
