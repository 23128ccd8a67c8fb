// Input devices: the keyboard, the mouse, joysticks and game pads, one per
// slot of a table of 32, each with the list of its input objects.
//
// Slots 0 to 3 are the system keyboard, the first mouse, the first joystick
// and the first game pad; further devices take the first free slot from 4.
// An object code is the object's offset in its device's data format
// (platform/input/input_formats.h); an axis is listed twice, as its negative and
// its positive half.
#pragma once

#include "base/types.h"
#include "platform/input/input.h"
#include "platform/video/window.h"

inline constexpr i32 ZXinputSlotCount = 32;
inline constexpr i32 ZXinputSlotKeyboard = 0;
inline constexpr i32 ZXinputSlotMouse = 1;
inline constexpr i32 ZXinputSlotJoystick = 2;
inline constexpr i32 ZXinputSlotGamePad = 3;
inline constexpr i32 ZXinputSlotFirstFree = 4;

// Device kinds.
inline constexpr u32 ZXinputKindKeyboard = 0x1000000;
inline constexpr u32 ZXinputKindMouse = 0x2000000;
inline constexpr u32 ZXinputKindJoystick = 0x3000000;
inline constexpr u32 ZXinputKindGamePad = 0x4000000;

// Marks of the two halves of an axis in the object list.
inline constexpr u32 ZXinputAxisNegativeHalf = 0x10000;
inline constexpr u32 ZXinputAxisPositiveHalf = 0x20000;
inline constexpr u32 ZXinputOffsetMask = 0xFFFF;

// Type flags of ZXinputDeviceObject: the object's usage in bits 16 to 19,
// then what kind of object it is.
inline constexpr u32 ZXinputUsageX = 0x10000;
inline constexpr u32 ZXinputUsageY = 0x20000;
inline constexpr u32 ZXinputUsageZ = 0x30000;
inline constexpr u32 ZXinputUsageRx = 0x40000;
inline constexpr u32 ZXinputUsageRy = 0x50000;
inline constexpr u32 ZXinputUsageRz = 0x60000;
inline constexpr u32 ZXinputUsageSlider = 0x70000;
inline constexpr u32 ZXinputUsageButton = 0x80000;
inline constexpr u32 ZXinputUsageKey = 0x90000;
inline constexpr u32 ZXinputTypePushButton = 1;
inline constexpr u32 ZXinputTypeToggleButton = 2;
inline constexpr u32 ZXinputTypeAbsoluteAxis = 4;
inline constexpr u32 ZXinputTypeRelativeAxis = 8;
// The object code of a negative axis half is its offset plus this.
inline constexpr u32 ZXinputNegativeHalfCode = 2;

// Sizes: the device name, the shared object list, the event buffer, the
// GUID text and the device record of ZXinputGuidText.
inline constexpr i32 ZXinputNameSize = 520;
inline constexpr i32 ZXinputObjectListSize = 2048;
inline constexpr u32 ZXinputBufferedEvents = 150;
inline constexpr i32 ZXinputGuidTextSize = 91;
inline constexpr i32 ZXinputDeviceRecordSize = 33;

// Joystick and game pad axes report -10000..10000 with this dead zone and
// saturation (in 1/10000 of the half range).
inline constexpr i32 ZXinputAxisMinimum = -10000;
inline constexpr i32 ZXinputAxisMaximum = 10000;
inline constexpr u32 ZXinputAxisDeadZone = 1000;
inline constexpr u32 ZXinputAxisSaturation = 9500;

// The interface generation of the device layer: the platform offers one,
// with joysticks and the larger mouse and joystick data formats.
inline constexpr u32 ZXinputInterfaceVersion = 7;

struct ZXinputDevice {
  PLinputDevice* device;  // null: the slot is free
  u32 version;
  u32 kind;
  f32 factor[4];  // sensitivity factors f0 to f3 (their use: signals)
  char name[ZXinputNameSize];
  i32 firstObject;  // slice of the shared object list
  i32 objectCount;
  PLguid guid;
  i32 axisLow;  // range of the device's absolute axes (the last listed)
  i32 axisHigh;
};

// Opens the device layer (called by ZXinputInit); a layer that cannot start
// ends the program.
void ZXinputLoadDirectInput(PLinstance instance);
// Sets up every attached device, then clears all signals. Once, at start-up.
void ZXinputInit(PLinstance instance, PLwindow* mainWindow, u8 sharedMouse);
// The name of the device in slot n ("*" and kind 0 for a free slot); null
// from slot 32 on.
const char* ZXinputGetDevice(i32 n, u32* kind);
// The name of the n-th object of a device (in a buffer that the next call
// overwrites), its type flags and object code; null after the last.
const char* ZXinputDeviceObject(i32 slot, i32 n, u32* typeFlags, u32* objectCode);
// The device's GUID text (ZXinputGuidTextSize bytes with its end) and its
// record: a byte 0, the GUID and the four factors. Returns the record's length.
i32 ZXinputGuidText(i32 slot, char* text, u8* record);
// Lets go of every device and of the device layer: at exit, on a crash
// (callback "ZXinput"), and before a second ZXinputInit.
void ZXinputRelease();

// For the other input files: the device in a slot, null when the slot is
// free or out of range; the n-th code of its object list; the slot whose
// device has a GUID (-1 for none).
ZXinputDevice* ZXinputDeviceAt(i32 slot);
u32 ZXinputObjectCode(const ZXinputDevice& device, i32 n);
i32 ZXinputSlotOfGuid(const PLguid& guid);
// Up to max buffered events of a device, acquiring it when it was lost or
// not yet acquired; 0 when it cannot be acquired.
u32 ZXinputReadEvents(ZXinputDevice& device, PLinputEvent* events, u32 max, bool* acquired = nullptr);
// The device's state; false when it cannot be acquired.
bool ZXinputReadState(ZXinputDevice& device, void* state, u32 size);
