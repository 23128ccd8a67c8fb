// Upper case of Windows-1252 text by a fixed table (as the system's
// upper-casing of that code page does).
#pragma once

#include <cstddef>

#include "base/types.h"

u8 ZXupperCase(u8 c);
void ZXupperCaseBuffer(char* text, size_t n);
