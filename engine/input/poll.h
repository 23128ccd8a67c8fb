// The per-frame input poll: every bound device's buffered events fed into
// the bindings, each signal's value for the frame, and the keys that went down.
//
// The frame loop runs ZXinputPoll once per frame, then ZXinputClearFrame
// unless the keep-input flag is set (a capture frame clears in any case).
#pragma once

#include "base/types.h"

// The key-down array: byte 0 is the key code of the last key that went down
// in the poll (0: none), byte c is 1 when key c went down, bytes 256 + c when
// it went down while the left Windows key was held, 512 + c while the right one was.
inline constexpr i32 ZXinputKeyArraySize = 768;
inline constexpr i32 ZXinputKeysLeftWindows = 256;
inline constexpr i32 ZXinputKeysRightWindows = 512;

void ZXinputPoll();
// Clears the values, the keyboard state and the first 256 bytes of the key-down array.
void ZXinputClearFrame();
// One value per signal (ZXsignalCount).
f32* ZXinputAxes();
u8* ZXinputKeys();
// The keyboard's full state as the poll last read it (256 bytes).
const u8* ZXinputKeyboardState();
// While set (the initial value), the frame loop keeps the frame's input
// after the poll instead of clearing it.
void ZXsetKeepInput(u8 flag);
bool ZXinputKeepInput();

// Bindings changed: the next poll rebuilds its list of active bindings.
void ZXinputActiveListStale();
// A new start: no previous poll, nothing pressed.
void ZXinputResetPoll();
