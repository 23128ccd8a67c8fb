// Services of modules built at the same time that the graphics code calls,
// declared as their own modules will declare them; absent_services.cpp holds
// weak stand-ins that give way to the real definitions.
#pragma once

#include "engine/core/types.h"

// Resource entries: the cached entry (id, variant) of the type and version;
// its first byte is the length of the cache head before the type header.
// The stand-in has no entries.
u8* ZXbitLoad(u32 id, u32 variant, i32 type, u32 version);
// Memory cache: the data size of a cached entry (0: unknown); hard locks.
u32 ZXmemSize(const void* data);
void ZXmemLock(const void* data);
void ZXmemUnlock(const void* data);
