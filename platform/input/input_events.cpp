// The event watch: SDL's keyboard, mouse, joystick and focus events as the
// devices' state changes. It sees every event as it is queued and leaves the
// queue to the window module.

#include <SDL.h>

#include "platform/input/input_device_state.h"
#include "platform/input/input_formats.h"
#include "platform/input/input_keys.h"

namespace {

// Turns SDL events into state changes as SDL queues them. PLinputEventWatch takes the layer's
// lock, decodes the event once and applies it to each matching device: by source for keyboard and
// mouse, by SDL instance id for joysticks. Several devices can exist for the same hardware, and
// all of them follow it. Events outside the data format are dropped before they reach a device,
// and loss of focus or of a joystick ends acquisitions.
template <class Fn>
void forSource(PLinputLayer& layer, PLdeviceSource source, Fn fn) {
  for (PLinputDevice* d : layer.devices)
    if (d->source == source) fn(d);
}

// Devices created for the same joystick share its id and are all updated. After reattach a device
// has a new id, so events still carrying the old one pass it by.
template <class Fn>
void forJoystick(PLinputLayer& layer, SDL_JoystickID id, Fn fn) {
  for (PLinputDevice* d : layer.devices)
    if (d->source == PLdeviceSource::joystick && d->joystickId == id) fn(d);
}

// SDL counts left, middle, right; the mouse's data format has left, right, middle.
u32 mouseButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    // Extra buttons start at 4 in SDL, giving index 3. A button 0 wraps round to the largest u32
    // and fails the caller's range check.
    default: return sdlButton - 1u;
  }
}

// Needs the layer's lock held by the caller. A device in background mode stays acquired, but its
// keys or mouse buttons are released all the same.
void focusLost(PLinputLayer& layer) {
  layer.focused = false;
  for (PLinputDevice* d : layer.devices) {
    if (d->foreground && d->acquired) {
      d->acquired = false;
      // Makes reads answer inputLost until the device is acquired again or unacquired.
      d->lost = true;
    }
    // Keys and mouse buttons let go while we cannot see them must not stay
    // held; joysticks keep reporting in the background.
    if (d->source != PLdeviceSource::joystick) PLinputReleaseButtons(d);
  }
}

}  // namespace

int PLinputEventWatch(void*, SDL_Event* e) {
  PLinputLayer& layer = PLinputLayerState();
  std::lock_guard<std::recursive_mutex> hold(layer.lock);
  if (!layer.open) return 0;
  switch (e->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      u8 key = PLinputKeyFromScancode(e->key.keysym.scancode);
      // Auto-repeat is no change of state, and key code 0 means the scan code has no counterpart.
      if (e->key.repeat || key == 0) break;
      u8 value = e->type == SDL_KEYDOWN ? PLinputPressed : 0;
      forSource(layer, PLdeviceSource::keyboard, [&](PLinputDevice* d) { PLinputSetByte(d, key, value); });
      break;
    }
    case SDL_MOUSEMOTION:
      forSource(layer, PLdeviceSource::mouse, [&](PLinputDevice* d) {
        // Relative motion is used because in relative mode the cursor's own position does not
        // move.
        PLinputMove(d, PLmouseOffsetX, e->motion.xrel);
        PLinputMove(d, PLmouseOffsetY, e->motion.yrel);
      });
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      u32 index = mouseButtonIndex(e->button.button);
      // Index 8 would lie at 12 + 8 = 20, just past the mouse's state.
      if (index >= PLmouseButtonCount) break;
      u8 value = e->type == SDL_MOUSEBUTTONDOWN ? PLinputPressed : 0;
      forSource(layer, PLdeviceSource::mouse,
                [&](PLinputDevice* d) { PLinputSetByte(d, PLmouseOffsetButton0 + index, value); });
      break;
    }
    case SDL_MOUSEWHEEL: {
      // With flipped scrolling SDL's sign is reversed, so it is turned back: one notch away from
      // the user arrives as -1 and still gives +120.
      i32 notches = e->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e->wheel.y : e->wheel.y;
      forSource(layer, PLdeviceSource::mouse,
                [&](PLinputDevice* d) { PLinputMove(d, PLmouseOffsetWheel, notches * PLmouseWheelNotch); });
      break;
    }
    case SDL_JOYAXISMOTION:
      if (e->jaxis.axis >= PLjoyAxisCount) break;
      forJoystick(layer, e->jaxis.which, [&](PLinputDevice* d) {
        // Kept unscaled for later changes of range. The scaled value goes to the axis's four
        // bytes: axis 7 is at offset 28, the last before the points of view.
        d->rawAxes[e->jaxis.axis] = e->jaxis.value;
        PLinputSetValue(d, PLjoyOffsetX + 4u * e->jaxis.axis,
                        static_cast<u32>(PLinputScaleAxis(d, e->jaxis.value)));
      });
      break;
    case SDL_JOYHATMOTION:
      if (e->jhat.hat >= PLjoyPovCount) break;
      forJoystick(layer, e->jhat.which, [&](PLinputDevice* d) {
        PLinputSetValue(d, PLjoyOffsetPov0 + 4u * e->jhat.hat, PLinputPovFromHat(e->jhat.value));
      });
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
      if (e->jbutton.button >= PLjoyButtonCount) break;
      u8 value = e->type == SDL_JOYBUTTONDOWN ? PLinputPressed : 0;
      forJoystick(layer, e->jbutton.which,
                  [&](PLinputDevice* d) { PLinputSetByte(d, PLjoyOffsetButton0 + e->jbutton.button, value); });
      break;
    }
    case SDL_JOYDEVICEREMOVED:
      forJoystick(layer, e->jdevice.which, [&](PLinputDevice* d) {
        d->unplugged = true;
        // lost must be set before acquired is cleared, since only a device that was acquired has
        // lost its input. The handle stays open until reattach or release.
        if (d->acquired) d->lost = true;
        d->acquired = false;
      });
      break;
    case SDL_WINDOWEVENT:
      // Regaining focus only sets the flag; devices that lost their acquisition must be acquired
      // again by the caller.
      if (e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) layer.focused = true;
      if (e->window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusLost(layer);
      break;
    default:
      break;
  }
  return 0;
}
