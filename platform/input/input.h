// Keyboard, mouse, joysticks and game pads over SDL2, shaped as the engine's
// input code expects of a DirectInput-style layer: attached devices with
// instance GUIDs, input objects named by their offset in the device's data
// format (platform/input/input_formats.h), acquisition bound to the application's
// focus, buffered and immediate reads.
//
// The layer never takes events from SDL's queue: an event watch sees every
// event as it is queued and the window module drains the queue as it likes.
// Joystick instance GUIDs come from SDL's joystick GUIDs, so they stay the
// same across runs; identical devices are told apart by their order.
//
// Focus: a device in foreground mode can be acquired only while the
// application has the keyboard focus, as SDL's focus events tell (it counts
// as focused until the first one). When the focus goes, every acquired
// device loses its acquisition and keyboard and mouse count as released;
// when a device is acquired again it first reports, as events, every change
// of a key, button, axis or point of view since the last event it reported,
// so nothing stays held that was let go meanwhile.
//
// Main thread only, except that the event watch may run wherever SDL queues
// an event.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"
#include "platform/system/guid.h"

inline constexpr u32 PLguidSize = 16;
// The GUID's 16 bytes as stored: data1, data2 and data3 little-endian, then data4.
void PLguidToBytes(const PLguid& guid, u8* bytes);
PLguid PLguidFromBytes(const u8* bytes);

// The GUID of no device.
inline constexpr PLguid PLguidNone = {};
// The system keyboard and the system mouse.
extern const PLguid PLguidSystemKeyboard;
extern const PLguid PLguidSystemMouse;

// Device types and joystick subtypes.
inline constexpr u32 PLinputTypeMouse = 2;
inline constexpr u32 PLinputTypeKeyboard = 3;
inline constexpr u32 PLinputTypeJoystick = 4;
inline constexpr u32 PLjoystickSubtypeUnknown = 1;
inline constexpr u32 PLjoystickSubtypeTraditional = 2;
inline constexpr u32 PLjoystickSubtypeFlightStick = 3;
inline constexpr u32 PLjoystickSubtypeGamePad = 4;
inline constexpr u32 PLjoystickSubtypeRudder = 5;
inline constexpr u32 PLjoystickSubtypeWheel = 6;

struct PLinputDeviceInfo {
  PLguid instance;
  u32 type;
  u32 subtype;
  std::string productName;   // Windows-1252
  std::string instanceName;  // Windows-1252
};

enum class PLinputObjectType : u8 { absoluteAxis, relativeAxis, pushButton, toggleButton, pov };
// What an object is: which axis, a button, a key or a point of view.
enum class PLinputObjectUsage : u8 { xAxis, yAxis, zAxis, rxAxis, ryAxis, rzAxis, slider, button, key, pov };

struct PLinputObjectInfo {
  u32 offset;
  PLinputObjectType type;
  PLinputObjectUsage usage;
  std::string name;  // Windows-1252
};

struct PLinputEvent {
  u32 offset;    // the object
  u32 data;      // the new value, or the movement of a relative axis
  u32 timeMs;    // PLclockMs when the event arrived
  u32 sequence;  // order of arrival over all devices
};

enum class PLinputStatus : u8 { ok, notAcquired, inputLost };

struct PLinputDevice;

// Starts the layer: SDL's event and joystick subsystems and the event watch.
// False when SDL cannot deliver events at all; without joysticks it still
// starts. Close releases every device that is left.
bool PLinputOpen();
void PLinputClose();
// Brings every device up to date (SDL collects pending input and updates the
// joysticks). Events stay in SDL's queue.
void PLinputPump();

// Keyboard, mouse, then the joysticks in SDL's order.
std::vector<PLinputDeviceInfo> PLinputAttachedDevices();

// Null when no attached device has that instance GUID.
PLinputDevice* PLinputCreateDevice(const PLguid& instance);
void PLinputReleaseDevice(PLinputDevice* device);
const PLinputDeviceInfo& PLinputGetDeviceInfo(const PLinputDevice* device);

// Devices start in foreground, non-exclusive mode with no event buffer and
// absolute axes ranging over 0..65535 with no dead zone and full saturation.
// An exclusive mouse is held in relative mode while acquired.
void PLinputSetCooperation(PLinputDevice* device, bool foreground, bool exclusive);
// Range, dead zone and saturation of every absolute axis (dead zone and
// saturation in 1/10000 of the half range); false when the device has none.
bool PLinputSetAxisRange(PLinputDevice* device, i32 minimum, i32 maximum);
bool PLinputSetDeadZone(PLinputDevice* device, u32 deadZone);
bool PLinputSetSaturation(PLinputDevice* device, u32 saturation);
// Events beyond a full buffer are dropped.
void PLinputSetBufferSize(PLinputDevice* device, u32 events);

// The device's objects in offset order; false past the last.
bool PLinputObjectAt(const PLinputDevice* device, u32 index, PLinputObjectInfo* info);
bool PLinputObjectByOffset(const PLinputDevice* device, u32 offset, PLinputObjectInfo* info);
// Range of an absolute axis; false for any other object.
bool PLinputAxisRange(const PLinputDevice* device, u32 offset, i32* minimum, i32* maximum);

bool PLinputAcquire(PLinputDevice* device);
void PLinputUnacquire(PLinputDevice* device);
// Takes up to max buffered events, oldest first.
PLinputStatus PLinputReadEvents(PLinputDevice* device, PLinputEvent* events, u32 max, u32* count);
// The device's state in its data format (at most size bytes); a mouse's axes
// give the movement since the previous state read.
PLinputStatus PLinputReadState(PLinputDevice* device, void* state, u32 size);
