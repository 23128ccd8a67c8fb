// Building the devices: their objects and their state at the start.

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/input/input_device_state.h"
#include "platform/input/input_formats.h"
#include "platform/input/input_keys.h"
#include "platform/system/text_encoding.h"

namespace {

// Builds the keyboard, mouse and joystick devices that PLinputCreateDevice hands out. Each builder
// starts from a zeroed state of its format's size and lists the objects in ascending offset order,
// which the lookup by offset depends on. Keyboard and mouse start with everything released, while
// a joystick is opened and its current position read. Each builder finishes by copying state to
// delivered, so the starting position does not count as a change.
PLinputDevice* newDevice(const PLinputDeviceInfo& info, PLdeviceSource source, u32 stateSize) {
  auto* d = new PLinputDevice;
  d->info = info;
  d->source = source;
  d->state.assign(stateSize, 0);
  return d;
}

// The longest text built here is "Button 128", well within the buffer; snprintf would cut off
// anything longer.
std::string numbered(const char* base, u32 n) {
  char text[32];
  std::snprintf(text, sizeof text, "%s %u", base, n);
  return text;
}

// The key's name in the current keyboard layout ("A", "Return", "Right Shift").
std::string keyName(int scancode, u8 key) {
  // SDL returns an empty string, not null, for a key without a name, so both are tested. The
  // layout's name is preferred, then SDL's scan code name, and last the code itself: key 0x0A
  // would become "Key 0A".
  const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode)));
  if (!name || !*name) name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
  if (name && *name) return PLutf8ToCp1252(name);
  char text[16];
  std::snprintf(text, sizeof text, "Key %02X", key);
  return text;
}

// SDL's hat value is a set of direction bits, with a diagonal having two set: right and down
// together are 135 degrees, or 13500. Centred and contradictory combinations, such as up with
// down, fall to the default.
u32 povFromHat(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return PLpovCentred;
  }
}

}  // namespace

u32 PLinputPovFromHat(u8 hat) { return povFromHat(hat); }

PLinputDevice* PLinputBuildKeyboard() {
  PLinputDevice* d = newDevice(PLinputKeyboardInfo(), PLdeviceSource::keyboard, PLkeyboardStateSize);
  // Starts at 1 because key code 0 means "no key" in PLinputKeyFromScancode.
  for (u32 key = 1; key < PLkeyboardStateSize; ++key) {
    int scancode = PLinputScancodeFromKey(static_cast<u8>(key));
    // A key code without a scan code can never be produced by SDL, so it gets no object, though
    // its byte in the state remains.
    if (scancode == 0) continue;
    d->objects.push_back({key, PLinputObjectType::pushButton, PLinputObjectUsage::key,
                          keyName(scancode, static_cast<u8>(key))});
  }
  d->delivered = d->state;
  return d;
}

PLinputDevice* PLinputBuildMouse() {
  PLinputDevice* d = newDevice(PLinputMouseInfo(), PLdeviceSource::mouse, PLmouseStateSize);
  d->objects.push_back({PLmouseOffsetX, PLinputObjectType::relativeAxis, PLinputObjectUsage::xAxis, "X axis"});
  d->objects.push_back({PLmouseOffsetY, PLinputObjectType::relativeAxis, PLinputObjectUsage::yAxis, "Y axis"});
  d->objects.push_back({PLmouseOffsetWheel, PLinputObjectType::relativeAxis, PLinputObjectUsage::zAxis, "Wheel"});
  // In the format's order, not SDL's. Later buttons are numbered from their position: b = 3 is
  // "Button 4" at offset 15.
  static const char* const kButtonNames[3] = {"Left button", "Right button", "Middle button"};
  for (u32 b = 0; b < PLmouseButtonCount; ++b)
    d->objects.push_back({PLmouseOffsetButton0 + b, PLinputObjectType::pushButton, PLinputObjectUsage::button,
                          b < 3 ? std::string(kButtonNames[b]) : numbered("Button", b + 1)});
  d->delivered = d->state;
  return d;
}

// Null if SDL cannot open the joystick. Otherwise the device owns the handle until reattach
// replaces it or PLinputReleaseDevice closes it.
PLinputDevice* PLinputBuildJoystick(int sdlIndex, const PLinputDeviceInfo& info) {
  SDL_Joystick* joystick = SDL_JoystickOpen(sdlIndex);
  if (!joystick) return nullptr;
  PLinputDevice* d = newDevice(info, PLdeviceSource::joystick, PLjoyStateSize);
  d->joystick = joystick;
  // Joystick events carry this instance id, not the device index, so forJoystick compares against
  // it.
  d->joystickId = SDL_JoystickInstanceID(joystick);

  // Both sliders share one usage; only offset and name tell them apart.
  static const PLinputObjectUsage kAxisUsage[PLjoyAxisCount] = {
      PLinputObjectUsage::xAxis,  PLinputObjectUsage::yAxis,  PLinputObjectUsage::zAxis,
      PLinputObjectUsage::rxAxis, PLinputObjectUsage::ryAxis, PLinputObjectUsage::rzAxis,
      PLinputObjectUsage::slider, PLinputObjectUsage::slider};
  static const char* const kAxisNames[PLjoyAxisCount] = {
      "X axis", "Y axis", "Z axis", "X rotation", "Y rotation", "Z rotation", "Slider", "Slider 2"};
  // SDL reports errors as negative counts. They are raised to 0 before becoming unsigned, or -1
  // would turn into a huge number and be cut to the full eight axes.
  u32 axes = std::min<u32>(std::max(SDL_JoystickNumAxes(joystick), 0), PLjoyAxisCount);
  u32 povs = std::min<u32>(std::max(SDL_JoystickNumHats(joystick), 0), PLjoyPovCount);
  u32 buttons = std::min<u32>(std::max(SDL_JoystickNumButtons(joystick), 0), PLjoyButtonCount);
  // All four are centred, even those the joystick lacks, because a zeroed value would mean
  // straight ahead.
  for (u32 p = 0; p < PLjoyPovCount; ++p) PLinputSetValue(d, PLjoyOffsetPov0 + 4 * p, PLpovCentred);
  for (u32 a = 0; a < axes; ++a) {
    u32 offset = PLjoyOffsetX + 4 * a;
    d->objects.push_back({offset, PLinputObjectType::absoluteAxis, kAxisUsage[a], kAxisNames[a]});
    // The raw value is kept so that changeAxes can rescale it when range, dead zone or saturation
    // change.
    d->rawAxes[a] = SDL_JoystickGetAxis(joystick, static_cast<int>(a));
    PLinputSetValue(d, offset, static_cast<u32>(PLinputScaleAxis(d, d->rawAxes[a])));
  }
  for (u32 p = 0; p < povs; ++p) {
    u32 offset = PLjoyOffsetPov0 + 4 * p;
    d->objects.push_back({offset, PLinputObjectType::pov, PLinputObjectUsage::pov, numbered("POV", p + 1)});
    PLinputSetValue(d, offset, povFromHat(SDL_JoystickGetHat(joystick, static_cast<int>(p))));
  }
  for (u32 b = 0; b < buttons; ++b) {
    u32 offset = PLjoyOffsetButton0 + b;
    d->objects.push_back({offset, PLinputObjectType::pushButton, PLinputObjectUsage::button, numbered("Button", b + 1)});
    PLinputSetByte(d, offset, SDL_JoystickGetButton(joystick, static_cast<int>(b)) ? PLinputPressed : 0);
  }
  // Must come after all values are set, or the stick's resting position would differ from what
  // counts as delivered.
  d->delivered = d->state;
  return d;
}
