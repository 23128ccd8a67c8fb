// The one mapping of Windows-1252 text to the OEM character set, code page
// 850, that every user of OEM fonts shares.
#pragma once

#include "base/types.h"

extern const u8 ZXansiToOem[256];

inline u8 ZXcharToOem(char c) { return ZXansiToOem[static_cast<u8>(c)]; }
