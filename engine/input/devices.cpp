// Input devices: the device layer, the device table and its object lists.

#include "engine/input/devices.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/debug/hooks.h"
#include "engine/input/capture.h"
#include "engine/input/poll.h"
#include "engine/input/signals.h"
#include "engine/shell/progress_dialog.h"

namespace {

// Finds the attached input devices, gives each a slot in one table and lets the poll and signal
// code read them by slot. ZXinputInit lets go of any earlier devices, opens the layer and the
// system keyboard, then passes each enumerated device to takeDevice. Only after that does it
// configure the filled slots, which also appends their objects to one shared list. A non-null
// device pointer marks a slot as in use, and the lookups rely on it. ZXinputRelease clears those
// pointers, so it can run again at exit or on a crash.
struct DeviceLayer {
  bool open;
  u32 version;
};

DeviceLayer g_layer;
ZXinputDevice g_devices[ZXinputSlotCount];
u32 g_objectList[ZXinputObjectListSize];
i32 g_objectListUsed;
// Must be set before configure runs, which reads it for each mouse.
u8 g_sharedMouse;

// Every device and the layer are let go at exit.
[[maybe_unused]] const bool g_exitRegistered = (std::atexit(ZXinputRelease), true);

// Never returns slots 0 to 3, even when they are free; -1 once slots 4 to 31 are taken.
i32 firstFreeSlot() {
  for (i32 s = ZXinputSlotFirstFree; s < ZXinputSlotCount; ++s)
    if (!g_devices[s].device) return s;
  return -1;
}

i32 slotOrFirstFree(i32 preferred) { return g_devices[preferred].device ? firstFreeSlot() : preferred; }

// With the mouse's 0.001, 100 units in a 20 ms frame (rate 0.05) give 100 * 0.001 * 0.05 * 1000 =
// 5 in the per-second formulas of the signal values.
void setFactors(ZXinputDevice& d) {
  d.factor[0] = 1.0f;
  d.factor[1] = d.factor[2] = d.factor[3] = 0.0f;
  if (d.kind == ZXinputKindMouse) d.factor[1] = d.factor[3] = 0.001f;
  if (d.kind == ZXinputKindJoystick) d.factor[2] = 1.0f;
}

// Takes one enumerated device into its slot; false stops the enumeration.
bool takeDevice(const PLinputDeviceInfo& info) {
  i32 slot;
  u32 kind;
  switch (info.type) {
    case PLinputTypeMouse:
      slot = slotOrFirstFree(ZXinputSlotMouse);
      kind = ZXinputKindMouse;
      break;
    case PLinputTypeKeyboard: {
      // The system keyboard is already open in slot 0, but its guid field is still zero, so the
      // device itself is asked for its instance. If it could not be opened, keyboards go to slot 4
      // onwards.
      PLinputDevice* system = g_devices[ZXinputSlotKeyboard].device;
      bool isSystem = system && PLinputGetDeviceInfo(system).instance == info.instance;
      slot = isSystem ? ZXinputSlotKeyboard : firstFreeSlot();
      kind = ZXinputKindKeyboard;
      break;
    }
    case PLinputTypeJoystick:
      switch (info.subtype) {
        case PLjoystickSubtypeUnknown:
        case PLjoystickSubtypeTraditional:
        case PLjoystickSubtypeFlightStick:
        case PLjoystickSubtypeRudder:
          slot = slotOrFirstFree(ZXinputSlotJoystick);
          kind = ZXinputKindJoystick;
          break;
        case PLjoystickSubtypeGamePad:
          slot = slotOrFirstFree(ZXinputSlotGamePad);
          kind = ZXinputKindGamePad;
          break;
        // Still usable as a joystick, but it never takes slot 2.
        default:
          ZXtrace("joystick subtype %08x unknown\n", info.subtype);
          slot = firstFreeSlot();
          kind = ZXinputKindJoystick;
          break;
      }
      break;
    default:
      ZXtrace("input dev type %08x unknown\n", info.type);
      return true;
  }
  if (slot < 0) {
    ZXtrace("exceeded max device count\n");
    return false;
  }
  ZXinputDevice& d = g_devices[slot];
  // Only the system keyboard arrives here already open; it keeps its handle and gains its name and
  // GUID.
  if (!d.device) {
    d.device = PLinputCreateDevice(info.instance);
    // The slot stays free for a later device, and the enumeration goes on.
    if (!d.device) return true;
    d.version = g_layer.version;
  }
  d.kind = kind;
  std::string name = info.productName + "/" + info.instanceName;
  std::snprintf(d.name, sizeof d.name, "%s", name.c_str());
  d.guid = info.instance;
  setFactors(d);
  return true;
}

bool appendObject(u32 code) {
  if (g_objectListUsed >= ZXinputObjectListSize) return false;
  g_objectList[g_objectListUsed++] = code;
  return true;
}

// Lists the device's objects in the shared list; an axis twice, its halves.
// A device whose objects no longer fit keeps those that did.
void listObjects(ZXinputDevice& d) {
  d.firstObject = g_objectListUsed;
  d.objectCount = 0;
  bool stick = d.kind == ZXinputKindJoystick || d.kind == ZXinputKindGamePad;
  PLinputObjectInfo info;
  for (u32 i = 0; PLinputObjectAt(d.device, i, &info); ++i) {
    bool axis = info.type == PLinputObjectType::absoluteAxis || info.type == PLinputObjectType::relativeAxis;
    // An axis needs two entries. With 2047 used, the negative half is stored and the positive one
    // refused; the reset below then takes the count back to 2047, so no lone half remains.
    bool fits = axis ? appendObject(info.offset | ZXinputAxisNegativeHalf) &&
                           appendObject(info.offset | ZXinputAxisPositiveHalf)
                     : appendObject(info.offset);
    if (!fits) {
      ZXtrace("$$$ input object list full: %s keeps %i objects\n", d.name, d.objectCount);
      g_objectListUsed = d.firstObject + d.objectCount;
      return;
    }
    d.objectCount += axis ? 2 : 1;
    // Each axis overwrites the range of the one before. A mouse keeps 0 and 0, which makes the
    // poll pass its values on unscaled.
    if (stick && axis) PLinputAxisRange(d.device, info.offset, &d.axisLow, &d.axisHigh);
  }
}

void configure(ZXinputDevice& d) {
  switch (d.kind) {
    case ZXinputKindKeyboard:
      PLinputSetCooperation(d.device, true, false);
      break;
    case ZXinputKindMouse:
      PLinputSetCooperation(d.device, true, g_sharedMouse == 0);
      break;
    default:
      PLinputSetCooperation(d.device, true, true);
      // The range is set before listObjects reads it back, so the poll rescales by the range in
      // force.
      if (PLinputSetAxisRange(d.device, ZXinputAxisMinimum, ZXinputAxisMaximum)) {
        PLinputSetDeadZone(d.device, ZXinputAxisDeadZone);
        PLinputSetSaturation(d.device, ZXinputAxisSaturation);
      }
      break;
  }
  // The poll's event array has this same size, so one read has room for a full buffer.
  PLinputSetBufferSize(d.device, ZXinputBufferedEvents);
  listObjects(d);
}

// The usages are numbers, not separate bits: Z (0x30000) equals X | Y, so the four bits must be
// compared as a whole.
u32 usageFlags(PLinputObjectUsage usage) {
  switch (usage) {
    case PLinputObjectUsage::xAxis: return ZXinputUsageX;
    case PLinputObjectUsage::yAxis: return ZXinputUsageY;
    case PLinputObjectUsage::zAxis: return ZXinputUsageZ;
    case PLinputObjectUsage::rxAxis: return ZXinputUsageRx;
    case PLinputObjectUsage::ryAxis: return ZXinputUsageRy;
    case PLinputObjectUsage::rzAxis: return ZXinputUsageRz;
    case PLinputObjectUsage::slider: return ZXinputUsageSlider;
    case PLinputObjectUsage::button: return ZXinputUsageButton;
    case PLinputObjectUsage::key: return ZXinputUsageKey;
    default: return 0;
  }
}

u32 typeFlags(PLinputObjectType type) {
  switch (type) {
    case PLinputObjectType::absoluteAxis: return ZXinputTypeAbsoluteAxis;
    case PLinputObjectType::relativeAxis: return ZXinputTypeRelativeAxis;
    case PLinputObjectType::pushButton: return ZXinputTypePushButton;
    case PLinputObjectType::toggleButton: return ZXinputTypeToggleButton;
    default: return 0;
  }
}

}  // namespace

void ZXinputLoadDirectInput(PLinstance) {
  if (g_layer.open) return;
  if (!PLinputOpen()) {
    ZXtrace("$$$ couldn't create di7\n");
    ZXfatal("DINPUT.DLL is damaged - please re-install DirectX");
  }
  g_layer = {true, ZXinputInterfaceVersion};
}

void ZXinputInit(PLinstance instance, PLwindow*, u8 sharedMouse) {
  ZXinputRelease();
  g_sharedMouse = sharedMouse;
  ZXinputLoadDirectInput(instance);
  ZXdebugHooks.addCrash(ZXinputRelease, "ZXinput", true);
  // Comes after ZXinputRelease, because it wipes the pointers needed to release the old devices.
  std::memset(g_devices, 0, sizeof g_devices);
  g_objectListUsed = 0;

  // Opened before the enumeration so that takeDevice can recognise it. Kind and first factor are
  // set here, so it works even if it is never enumerated.
  ZXinputDevice& keyboard = g_devices[ZXinputSlotKeyboard];
  keyboard.device = PLinputCreateDevice(PLguidSystemKeyboard);
  keyboard.version = g_layer.version;
  keyboard.kind = ZXinputKindKeyboard;
  keyboard.factor[0] = 1.0f;

  for (const PLinputDeviceInfo& info : PLinputAttachedDevices())
    if (!takeDevice(info)) break;

  i32 count = 0;
  for (ZXinputDevice& d : g_devices) {
    if (!d.device) continue;
    ++count;
    configure(d);
  }
  ZXprogressPrint("Input: %i devices found", count);
  // Bindings hold slot numbers, and the enumeration may have given those slots to other devices.
  ZXinputClearSignals();
  ZXinputResetPoll();
  ZXinputResetCapture();
}

// A slot out of range leaves kind unwritten; kind may be null.
const char* ZXinputGetDevice(i32 n, u32* kind) {
  if (n < 0 || n >= ZXinputSlotCount) return nullptr;
  const ZXinputDevice& d = g_devices[n];
  if (kind) *kind = d.device ? d.kind : 0;
  return d.device ? d.name : "*";
}

const char* ZXinputDeviceObject(i32 slot, i32 n, u32* typeFlagsOut, u32* objectCode) {
  static char name[ZXinputNameSize];
  ZXinputDevice* d = ZXinputDeviceAt(slot);
  if (!d || n < 0 || n >= d->objectCount) return nullptr;
  u32 code = ZXinputObjectCode(*d, n);
  PLinputObjectInfo info;
  if (!PLinputObjectByOffset(d->device, code & ZXinputOffsetMask, &info))
    ZXfatal("%i/%i/%i\n", slot, n, static_cast<i32>(code));
  bool negative = code & ZXinputAxisNegativeHalf;
  bool positive = code & ZXinputAxisPositiveHalf;
  if (typeFlagsOut) *typeFlagsOut = usageFlags(info.usage) | typeFlags(info.type);
  // The half marks are dropped here: offset 4 is listed as 0x10004 and 0x20004 but returned as 6
  // for the negative half and 4 for the positive.
  if (objectCode) *objectCode = info.offset + (negative ? ZXinputNegativeHalfCode : 0);
  std::snprintf(name, sizeof name, "%s%s", negative ? "-" : positive ? "+" : "", info.name.c_str());
  return name;
}

// For a free slot the text is empty, the result 0 and the record untouched.
i32 ZXinputGuidText(i32 slot, char* text, u8* record) {
  ZXinputDevice* d = ZXinputDeviceAt(slot);
  if (!d) {
    text[0] = 0;
    return 0;
  }
  const PLguid& g = d->guid;
  i32 n = std::snprintf(text, ZXinputGuidTextSize, "%08x-%04x-%04x", g.data1, g.data2, g.data3);
  // Each byte is padded to eight digits, so the text takes 18 + 8 * 9 = 90 characters and its end,
  // the 91 of ZXinputGuidTextSize.
  for (u8 byte : g.data4) n += std::snprintf(text + n, ZXinputGuidTextSize - n, "-%08x", byte);
  record[0] = 0;
  PLguidToBytes(g, record + 1);
  for (int i = 0; i < 4; ++i) {
    u32 bits;
    std::memcpy(&bits, &d->factor[i], 4);
    // Lowest byte first on any machine: 1.0f (0x3F800000) is stored as 00 00 80 3F.
    for (int b = 0; b < 4; ++b) record[1 + PLguidSize + 4 * i + b] = static_cast<u8>(bits >> (8 * b));
  }
  return ZXinputDeviceRecordSize;
}

// Nulling each pointer and the open flag makes a repeated call do nothing. The devices go before
// the layer they came from.
void ZXinputRelease() {
  for (ZXinputDevice& d : g_devices) {
    if (!d.device) continue;
    PLinputUnacquire(d.device);
    PLinputReleaseDevice(d.device);
    d.device = nullptr;
  }
  if (g_layer.open) PLinputClose();
  g_layer = {false, 0};
}

ZXinputDevice* ZXinputDeviceAt(i32 slot) {
  if (slot < 0 || slot >= ZXinputSlotCount || !g_devices[slot].device) return nullptr;
  return &g_devices[slot];
}

// Does not check n; the caller must keep it from 0 to objectCount - 1.
u32 ZXinputObjectCode(const ZXinputDevice& device, i32 n) { return g_objectList[device.firstObject + n]; }

// Tests the pointer too, since a released slot still holds its old GUID.
i32 ZXinputSlotOfGuid(const PLguid& guid) {
  for (i32 s = 0; s < ZXinputSlotCount; ++s)
    if (g_devices[s].device && g_devices[s].guid == guid) return s;
  return -1;
}

// Tries the read first and acquires only when it fails, then reads once more. The acquired flag
// reports the acquire, not the outcome of that second read.
u32 ZXinputReadEvents(ZXinputDevice& device, PLinputEvent* events, u32 max, bool* acquired) {
  u32 count = 0;
  if (acquired) *acquired = true;
  if (PLinputReadEvents(device.device, events, max, &count) == PLinputStatus::ok) return count;
  if (!PLinputAcquire(device.device)) {
    if (acquired) *acquired = false;
    return 0;
  }
  PLinputReadEvents(device.device, events, max, &count);
  return count;
}

// Acquires and retries once, like ZXinputReadEvents, but here a failed second read also gives
// false.
bool ZXinputReadState(ZXinputDevice& device, void* state, u32 size) {
  if (PLinputReadState(device.device, state, size) == PLinputStatus::ok) return true;
  return PLinputAcquire(device.device) && PLinputReadState(device.device, state, size) == PLinputStatus::ok;
}
