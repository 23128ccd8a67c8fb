// Test hooks: input pushed through SDL's own event queue, as the system would
// deliver it, and SDL's virtual joysticks. Tests use them to drive the real
// input path headless; the game never calls them.
#pragma once

#include "base/types.h"

// A key by its key code (platform/input/input_keys.h).
void PLinjectKey(u8 key, bool down);
// Typed text (UTF-8), as the system delivers it after a key press.
void PLinjectText(const char* utf8);
void PLinjectMouseMove(i32 dx, i32 dy);
// Buttons in the mouse's data-format order: 0 left, 1 right, 2 middle, 3 and on the extra ones.
void PLinjectMouseButton(u32 button, bool down);
void PLinjectMouseWheel(i32 notches);
// The application gains or loses the keyboard focus.
void PLinjectFocus(bool gained);

enum class PLvirtualJoystickKind : u8 { joystick, gamePad, wheel };
// Attaches a virtual joystick; its handle, or -1 when SDL refuses. It shows
// up as an attached device from then on.
i32 PLvirtualJoystickAttach(PLvirtualJoystickKind kind, i32 axes, i32 buttons, i32 hats);
// New values take effect at the next pump.
void PLvirtualJoystickAxis(i32 handle, i32 axis, i16 value);
void PLvirtualJoystickButton(i32 handle, i32 button, bool down);
// Hat directions as bits: 1 up, 2 right, 4 down, 8 left; 0 centred.
void PLvirtualJoystickHat(i32 handle, i32 hat, u8 directions);
void PLvirtualJoystickDetach(i32 handle);
