// A 16-byte globally unique id in its usual layout: one u32, two u16, eight bytes.
#pragma once

#include <cstring>

#include "engine/core/types.h"

struct PLguid {
  u32 data1;
  u16 data2;
  u16 data3;
  u8 data4[8];
};
static_assert(sizeof(PLguid) == 16, "a GUID is 16 bytes");

inline bool operator==(const PLguid& a, const PLguid& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A fresh random id (version 4).
PLguid PLguidCreate();
