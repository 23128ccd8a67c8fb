// The keyboard queue: key presses and characters in the order the window
// received them, drained by script code (chat, line editors, consoles).
#pragma once

#include "base/types.h"

constexpr i32 ZXkeyQueueSize = 64;
constexpr i32 ZXkeyVirtualBase = 256;  // ZXkeyGet answers 256 + a virtual-key code

// Appends the character, or when it is 0 the virtual-key code in bits 16-23
// of keyData; a full queue drops the entry. The window procedure pushes
// (0, virtual key << 16) for a key going down and (character, lParam) for a
// character.
void ZXkeyPush(u32 character, u32 keyData);
void ZXkeyClear();
// The oldest entry, removed: its character (1-255), else 256 + its
// virtual-key code; 0 when the queue is empty.
i32 ZXkeyGet();
