// Test hooks that push input through SDL.

#include "platform/input/input_inject.h"

#include <SDL.h>

#include <vector>

#include "platform/input/input_keys.h"

namespace {

// Feeds made-up input into SDL so that it takes the same path as real input. Each PLinject
// function fills one zeroed event and pushes it; SDL shows it to the event watch during the push,
// so device states have changed when the call returns, and the event stays queued for other
// readers. Virtual joysticks are opened on attaching and kept in a list under their SDL instance
// id, which serves as the handle until they are detached.
struct VirtualJoystick {
  SDL_JoystickID id;
  SDL_Joystick* joystick;
};

// Created on first use and never freed, so it stays usable during exit. No lock guards it.
std::vector<VirtualJoystick>& virtualJoysticks() {
  static auto* list = new std::vector<VirtualJoystick>;
  return *list;
}

// Null for an unknown or detached handle, which makes the setters below do nothing.
SDL_Joystick* joystickOf(i32 handle) {
  for (const VirtualJoystick& v : virtualJoysticks())
    if (v.id == handle) return v.joystick;
  return nullptr;
}

// Without a focused window, as can happen headless, the id is 0.
Uint32 focusWindowId() {
  SDL_Window* w = SDL_GetKeyboardFocus();
  return w ? SDL_GetWindowID(w) : 0;
}

}  // namespace

void PLinjectKey(u8 key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = focusWindowId();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  // A key code without a scan code gives 0 here, which the watch ignores. The event's repeat field
  // stays 0, so the press is not taken for auto-repeat.
  e.key.keysym.scancode = static_cast<SDL_Scancode>(PLinputScancodeFromKey(key));
  e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
  SDL_PushEvent(&e);
}

void PLinjectText(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = focusWindowId();
  // Cuts text that does not fit the event's fixed buffer and always terminates it.
  SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
  SDL_PushEvent(&e);
}

void PLinjectMouseMove(i32 dx, i32 dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = focusWindowId();
  // Only the relative motion is filled in, which is what the watch reads; the absolute position
  // stays 0.
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  SDL_PushEvent(&e);
}

void PLinjectMouseButton(u32 button, bool down) {
  // Undoes mouseButtonIndex: button 1 is sent as SDL's right button and comes back as 1, while
  // button 3 is sent as 4 and comes back as 3.
  static const Uint8 kSdlButtons[3] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = focusWindowId();
  e.button.button = button < 3 ? kSdlButtons[button] : static_cast<Uint8>(button + 1);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  SDL_PushEvent(&e);
}

void PLinjectMouseWheel(i32 notches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = focusWindowId();
  e.wheel.y = notches;
  // With the normal direction the watch keeps the sign, so 2 notches arrive as 240.
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&e);
}

void PLinjectFocus(bool gained) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
}

i32 PLvirtualJoystickAttach(PLvirtualJoystickKind kind, i32 axes, i32 buttons, i32 hats) {
  SDL_JoystickType type = kind == PLvirtualJoystickKind::gamePad ? SDL_JOYSTICK_TYPE_GAMECONTROLLER
                          : kind == PLvirtualJoystickKind::wheel ? SDL_JOYSTICK_TYPE_WHEEL
                                                                 : SDL_JOYSTICK_TYPE_UNKNOWN;
  int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
  if (index < 0) return -1;
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  if (!joystick) {
    // Without a handle the joystick could not be controlled, so it is removed again and leaves no
    // stray device.
    SDL_JoystickDetachVirtual(index);
    return -1;
  }
  // The instance id is the handle because device indices shift as joysticks come and go.
  SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
  virtualJoysticks().push_back({id, joystick});
  return id;
}

void PLvirtualJoystickAxis(i32 handle, i32 axis, i16 value) {
  if (SDL_Joystick* j = joystickOf(handle)) SDL_JoystickSetVirtualAxis(j, axis, value);
}

void PLvirtualJoystickButton(i32 handle, i32 button, bool down) {
  if (SDL_Joystick* j = joystickOf(handle)) SDL_JoystickSetVirtualButton(j, button, down ? 1 : 0);
}

void PLvirtualJoystickHat(i32 handle, i32 hat, u8 directions) {
  // The direction bits are the same as SDL's, so they pass through unchanged.
  if (SDL_Joystick* j = joystickOf(handle)) SDL_JoystickSetVirtualHat(j, hat, directions);
}

void PLvirtualJoystickDetach(i32 handle) {
  std::vector<VirtualJoystick>& list = virtualJoysticks();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].id != handle) continue;
    // SDL detaches by device index, so the joystick's current index is looked up by its instance
    // id.
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
      if (SDL_JoystickGetDeviceInstanceID(index) == handle) SDL_JoystickDetachVirtual(index);
    SDL_JoystickClose(list[i].joystick);
    list.erase(list.begin() + static_cast<long>(i));
    // Returning at once matters, as the erase has shifted the entries the loop was counting
    // through.
    return;
  }
}
