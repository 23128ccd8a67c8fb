// Engine variables: named 32-bit values through which the settings code and
// the renderer modules exchange a few settings without linking to each other.
//
// A module registers a variable by name and keeps its slot; the settings code
// sets it by name; the module reads it by slot. A variable is known by its
// name id (ZXnameHash). Slots are never freed.
#pragma once

#include "base/types.h"

constexpr i32 ZXvarSlots = 100;

// The slot of the name: the one it already has, or the next free one with
// the value 0. More than ZXvarSlots names are fatal.
i32 ZXvarRegister(const char* name);
// Stores the value into every slot of the name's id; a name that no module
// registered changes nothing. Returns the name id.
u32 ZXvarSet(const char* name, u32 value);
// By slot; a slot that was never handed out is ignored and reads 0.
void ZXvarSetByIndex(i32 slot, u32 value);
u32 ZXvarGet(i32 slot);
