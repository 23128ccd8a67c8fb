// A 16-byte globally unique id in its usual layout: one u32, two u16, eight bytes.
#pragma once

#include "base/types.h"

struct PLguid {
  u32 data1;
  u16 data2;
  u16 data3;
  u8 data4[8];
  friend bool operator==(const PLguid&, const PLguid&) = default;
};
static_assert(sizeof(PLguid) == 16, "a GUID is 16 bytes");

// A fresh random id (version 4).
PLguid PLguidCreate();
