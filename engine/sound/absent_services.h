// Services of other modules that the sound code calls and that are built
// elsewhere at the same time: declared here as they will be declared there.
// absent_services.cpp holds weak stand-ins that give way to the real ones.
#pragma once

#include "engine/core/types.h"

// Resource entries: the cached entry (id, variant) of the given type and
// version; its first byte is the length of the cache head in front of the
// type header. The stand-in answers null: no entry.
u8* ZXbitLoad(u32 id, u32 variant, i32 type, u32 version);

// Memory cache: the data size of a cached entry; pinning the pointer variable
// at the given address keeps the entry it points into from being evicted.
u32 ZXmemSize(const void* data);
void ZXmemPin(void* variable);
void ZXmemUnpin(void* variable);

// Start-up progress dialog: one status line.
void ZXprogressPrint(const char* format, ...);

// Localised system texts by id ((index << 16) | group).
const char* ZXsysMessage(u32 id);

// Engine variables: the slot of a name, registered on first use; a value by slot.
i32 ZXvarRegister(const char* name);
void ZXvarSetByIndex(i32 slot, u32 value);
