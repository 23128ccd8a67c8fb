// Services of other modules that the sound code calls and that are built
// elsewhere at the same time: declared here as they will be declared there.
// absent_services.cpp holds weak stand-ins that give way to the real ones.
#pragma once

#include "engine/core/types.h"

// Engine variables: the slot of a name, registered on first use; a value by slot.
i32 ZXvarRegister(const char* name);
void ZXvarSetByIndex(i32 slot, u32 value);
