// The data formats of the input devices: the layout of a device's state, in
// which every input object has its offset. Object codes, stored bindings and
// the game's default bindings are these offsets. Axes and points of view are
// little-endian 32-bit values, buttons and keys one byte each.
#pragma once

#include "base/types.h"

// A button or key that is down has this bit set in its byte.
inline constexpr u8 PLinputPressed = 0x80;

// Keyboard: one byte per key code (platform/input/input_keys.h).
inline constexpr u32 PLkeyboardStateSize = 256;

// Mouse: three relative axes, then eight buttons (left, right, middle, then
// the extra ones). The wheel reports 120 per notch, positive away from the user.
inline constexpr u32 PLmouseOffsetX = 0;
inline constexpr u32 PLmouseOffsetY = 4;
inline constexpr u32 PLmouseOffsetWheel = 8;
inline constexpr u32 PLmouseOffsetButton0 = 12;
inline constexpr u32 PLmouseButtonCount = 8;
inline constexpr u32 PLmouseStateSize = 20;
inline constexpr i32 PLmouseWheelNotch = 120;

// Joystick and game pad: six axes (X, Y, Z and the rotations about them), two
// sliders, four points of view and 128 buttons, then velocity, acceleration
// and force blocks that stay 0.
inline constexpr u32 PLjoyOffsetX = 0;
inline constexpr u32 PLjoyOffsetY = 4;
inline constexpr u32 PLjoyOffsetZ = 8;
inline constexpr u32 PLjoyOffsetRx = 12;
inline constexpr u32 PLjoyOffsetRy = 16;
inline constexpr u32 PLjoyOffsetRz = 20;
inline constexpr u32 PLjoyOffsetSlider0 = 24;
inline constexpr u32 PLjoyOffsetPov0 = 32;
inline constexpr u32 PLjoyOffsetButton0 = 48;
inline constexpr u32 PLjoyAxisCount = 8;  // the six axes and the two sliders
inline constexpr u32 PLjoyPovCount = 4;
inline constexpr u32 PLjoyButtonCount = 128;
inline constexpr u32 PLjoyStateSize = 272;

// A point of view reports hundredths of degrees clockwise from straight
// ahead, or this when it is centred.
inline constexpr u32 PLpovCentred = 0xFFFFFFFF;
