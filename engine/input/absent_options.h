// The option store's operations that input uses, until the option store
// itself is part of the build.
#pragma once

#include "engine/core/types.h"

void ZXregOpen(const char* applicationName, u32 version, bool fileMode);
bool ZXregWrite(const char* subKey, const char* name, const void* data, u32 size, u32 type);
bool ZXregRead(const char* subKey, const char* name, void* buffer, u32* size, u32* type);
// The name of the n-th value of the sub-key, or null when there is none.
const char* ZXregEnum(const char* subKey, i32 n);
