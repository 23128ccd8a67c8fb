// Who the input devices are: GUIDs, types and names.

#include <SDL.h>

#include <cstring>

#include "platform/input/input_device_state.h"
#include "platform/system/text_encoding.h"

// Fixed GUIDs of our own for the one keyboard and the one mouse SDL offers.
const PLguid PLguidSystemKeyboard = {0x4b6e616c, 0x6c66, 0x6978,
                                     {'K', 'e', 'y', 'b', 'o', 'a', 'r', 'd'}};
// Differs from the keyboard's GUID only in the last eight bytes, which the zeros fill up.
const PLguid PLguidSystemMouse = {0x4b6e616c, 0x6c66, 0x6978, {'M', 'o', 'u', 's', 'e', 0, 0, 0}};

// Writes 16 bytes. The three numbers go lowest byte first whatever the machine's byte order, so
// data1 = 0x11223344 becomes 44 33 22 11; data4 is copied as it is.
void PLguidToBytes(const PLguid& guid, u8* bytes) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<u8>(guid.data1 >> (8 * i));
  bytes[4] = static_cast<u8>(guid.data2);
  bytes[5] = static_cast<u8>(guid.data2 >> 8);
  bytes[6] = static_cast<u8>(guid.data3);
  bytes[7] = static_cast<u8>(guid.data3 >> 8);
  std::memcpy(bytes + 8, guid.data4, 8);
}

// The inverse of PLguidToBytes; a GUID passed through both comes back the same.
PLguid PLguidFromBytes(const u8* bytes) {
  PLguid guid{};
  // The cast comes before the shift because a byte of 0x80 or more, shifted by 24 as a signed int,
  // would not fit. The zeroed guid matters as the bytes are ORed in.
  for (int i = 0; i < 4; ++i) guid.data1 |= static_cast<u32>(bytes[i]) << (8 * i);
  guid.data2 = static_cast<u16>(bytes[4] | bytes[5] << 8);
  guid.data3 = static_cast<u16>(bytes[6] | bytes[7] << 8);
  std::memcpy(guid.data4, bytes + 8, 8);
  return guid;
}

namespace {

// SDL's GUID names a kind of device, not one device: the n-th of several
// identical devices (in SDL's order) gets SDL's GUID mixed with n, so every
// instance keeps its own GUID from run to run.
u64 mix(u64 x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Ordinal 0 keeps SDL's GUID unchanged. From 1 on, the first eight bytes are XORed with the mixed
// ordinal and the last eight with that result mixed again. Changing this would give identical
// devices new identities.
PLguid instanceGuid(const SDL_JoystickGUID& sdl, u32 ordinal) {
  u8 bytes[PLguidSize];
  std::memcpy(bytes, sdl.data, PLguidSize);
  if (ordinal > 0) {
    u64 a = mix(ordinal);
    u64 b = mix(a);
    for (int i = 0; i < 8; ++i) {
      bytes[i] ^= static_cast<u8>(a >> (8 * i));
      bytes[8 + i] ^= static_cast<u8>(b >> (8 * i));
    }
  }
  return PLguidFromBytes(bytes);
}

// Throttles are filed under rudder, and types without a case of their own under unknown.
u32 subtypeOf(SDL_JoystickType type) {
  switch (type) {
    case SDL_JOYSTICK_TYPE_GAMECONTROLLER:
    case SDL_JOYSTICK_TYPE_ARCADE_PAD:
      return PLjoystickSubtypeGamePad;
    case SDL_JOYSTICK_TYPE_WHEEL:
      return PLjoystickSubtypeWheel;
    case SDL_JOYSTICK_TYPE_FLIGHT_STICK:
      return PLjoystickSubtypeFlightStick;
    case SDL_JOYSTICK_TYPE_ARCADE_STICK:
      return PLjoystickSubtypeTraditional;
    case SDL_JOYSTICK_TYPE_THROTTLE:
      return PLjoystickSubtypeRudder;
    default:
      return PLjoystickSubtypeUnknown;
  }
}

}  // namespace

// The 0 is the subtype, which only joysticks fill in; the two names are the same.
PLinputDeviceInfo PLinputKeyboardInfo() {
  return {PLguidSystemKeyboard, PLinputTypeKeyboard, 0, "Keyboard", "Keyboard"};
}

PLinputDeviceInfo PLinputMouseInfo() { return {PLguidSystemMouse, PLinputTypeMouse, 0, "Mouse", "Mouse"}; }

std::vector<PLinputDeviceInfo> PLinputJoystickInfos() {
  std::vector<PLinputDeviceInfo> infos;
  // SDL's joystick list is only asked while its subsystem is up; otherwise the result is empty.
  if (!PLinputLayerState().joysticksUp) return infos;
  std::vector<SDL_JoystickGUID> seen;
  int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    SDL_JoystickGUID sdl = SDL_JoystickGetDeviceGUID(i);
    u32 ordinal = 0;
    // Counts earlier devices with the same SDL GUID: for the kinds A, B, A the ordinals are 0, 0
    // and 1.
    for (const SDL_JoystickGUID& g : seen)
      if (std::memcmp(g.data, sdl.data, PLguidSize) == 0) ++ordinal;
    seen.push_back(sdl);
    const char* name = SDL_JoystickNameForIndex(i);
    std::string text = PLutf8ToCp1252(name && *name ? name : "Joystick");
    // No index is skipped, even for a nameless device, because PLinputCreateDevice and reattach
    // use the position in this list as SDL's index.
    infos.push_back({instanceGuid(sdl, ordinal), PLinputTypeJoystick,
                     subtypeOf(SDL_JoystickGetDeviceType(i)), text, text});
  }
  return infos;
}
