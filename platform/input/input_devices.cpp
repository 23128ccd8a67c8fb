// The input layer's devices: opening the layer, creating and configuring
// devices, acquisition and reads.

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/input/input_device_state.h"
#include "platform/input/input_formats.h"

namespace {

// Runs the life of an input device, from opening the layer to reading and release. PLinputOpen
// starts SDL's subsystems and registers PLinputEventWatch, which from then on writes input into
// the devices in the layer's list. In between, a device is created, configured, acquired, read and
// released, and PLinputClose deletes those still left. The watch shares the devices' state and
// flags with the functions here, so changes to them are made under the layer's lock. SDL calls
// that can queue events or take time stay outside that lock.
u32 g_subsystems = 0;  // what PLinputOpen started, stopped again by PLinputClose

using Lock = std::lock_guard<std::recursive_mutex>;

// Called with the layer's lock released: SDL may queue events meanwhile.
void setRelativeMouse(bool on) {
  // Relative mode belongs to SDL's video subsystem, so without it, or after SDL_Quit, the request
  // is dropped.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

// Binary search, so the objects must be sorted by ascending offset; the builders add them in that
// order. The pointer leads into the device's own list and lasts only as long as that list is
// unchanged.
const PLinputObjectInfo* findObject(const PLinputDevice* d, u32 offset) {
  auto it = std::lower_bound(d->objects.begin(), d->objects.end(), offset,
                             [](const PLinputObjectInfo& o, u32 off) { return o.offset < off; });
  return it != d->objects.end() && it->offset == offset ? &*it : nullptr;
}

// Applies a new range, dead zone or saturation to the axes' state; the
// change itself is no event.
template <class Change>
bool changeAxes(PLinputDevice* d, Change change) {
  Lock hold(PLinputLayerState().lock);
  bool any = false;
  for (const PLinputObjectInfo& o : d->objects) any |= o.type == PLinputObjectType::absoluteAxis;
  // Keyboards and mice have no absolute axes: nothing is stored for them and the setter returns
  // false.
  if (!any) return false;
  change(d);
  for (const PLinputObjectInfo& o : d->objects) {
    if (o.type != PLinputObjectType::absoluteAxis) continue;
    // Scaling starts from the raw SDL value, not from the last scaled one, so repeated changes
    // lose no precision. Axes start at offset 0 with four bytes each, so offset 20 is rawAxes[5].
    u32 value = static_cast<u32>(PLinputScaleAxis(d, d->rawAxes[o.offset / 4]));
    PLinputWriteU32(d->state, o.offset, value);
    // Writing the same value to delivered keeps the new scaling from looking like a movement of
    // the axis.
    PLinputWriteU32(d->delivered, o.offset, value);
  }
  return true;
}

// Only this combination uses SDL's relative mode. Callers evaluate it under the lock and switch
// the mode after letting go of it.
bool isExclusiveMouse(const PLinputDevice* d) { return d->source == PLdeviceSource::mouse && d->exclusive; }

}  // namespace

PLinputLayer& PLinputLayerState() {
  static PLinputLayer* layer = new PLinputLayer;  // outlives every exit handler
  return *layer;
}

// Fails only when SDL's event subsystem does not start; without joysticks the keyboard and mouse
// still work. Calls are not counted: a second open changes nothing, and one PLinputClose ends the
// layer.
bool PLinputOpen() {
  PLinputLayer& layer = PLinputLayerState();
  if (layer.open) return true;
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
  g_subsystems = SDL_INIT_EVENTS;
  // Joysticks report in the background too; what a device in foreground mode
  // delivers is the layer's own decision.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  bool joysticks = false;
  // Both subsystems are tried together, then joysticks alone. g_subsystems records what succeeded,
  // so that PLinputClose stops the same set.
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0) {
    g_subsystems |= SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;
    joysticks = true;
  } else if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {
    g_subsystems |= SDL_INIT_JOYSTICK;
    joysticks = true;
  }
  {
    Lock hold(layer.lock);
    layer.joysticksUp = joysticks;
    // Until SDL reports a focus change the application counts as focused, as
    // the shell counts itself active from the start (headless video drivers
    // never report one).
    layer.focused = true;
    layer.open = true;
  }
  // Registered after the lock is released and open is set, because the watch takes the same lock
  // and ignores events while open is false.
  SDL_AddEventWatch(PLinputEventWatch, nullptr);
  return true;
}

// Devices the caller has not released are deleted here, so their pointers must not be used or
// released afterwards.
void PLinputClose() {
  PLinputLayer& layer = PLinputLayerState();
  if (!layer.open) return;
  // The watch goes first, so that no event is applied to devices while they are being torn down.
  SDL_DelEventWatch(PLinputEventWatch, nullptr);
  std::vector<PLinputDevice*> left;
  {
    Lock hold(layer.lock);
    // A copy is needed because PLinputReleaseDevice erases each device from layer.devices, which
    // would upset a loop over that list.
    left = layer.devices;
  }
  for (PLinputDevice* d : left) PLinputReleaseDevice(d);
  {
    Lock hold(layer.lock);
    layer.open = false;
    layer.joysticksUp = false;
  }
  // After SDL_Quit there is nothing left to stop.
  if (SDL_WasInit(g_subsystems)) SDL_QuitSubSystem(g_subsystems);
  g_subsystems = 0;
}

// SDL_PumpEvents collects pending system input, and the watch sees each event as it is queued, so
// this call is what brings device states up to date. The events stay in the queue for the window
// module.
void PLinputPump() {
  if (PLinputLayerState().open) SDL_PumpEvents();
}

// Keyboard and mouse come first, then joysticks in SDL's order; while the joystick subsystem is
// down the list is just those two.
std::vector<PLinputDeviceInfo> PLinputAttachedDevices() {
  std::vector<PLinputDeviceInfo> all = {PLinputKeyboardInfo(), PLinputMouseInfo()};
  for (PLinputDeviceInfo& info : PLinputJoystickInfos()) all.push_back(std::move(info));
  return all;
}

// Null when the layer is closed, the GUID matches nothing attached or SDL cannot open the
// joystick. Each call makes a separate device, even for the same GUID, to be ended with
// PLinputReleaseDevice.
PLinputDevice* PLinputCreateDevice(const PLguid& instance) {
  PLinputLayer& layer = PLinputLayerState();
  if (!layer.open) return nullptr;
  PLinputDevice* d = nullptr;
  if (instance == PLguidSystemKeyboard) {
    d = PLinputBuildKeyboard();
  } else if (instance == PLguidSystemMouse) {
    d = PLinputBuildMouse();
  } else {
    std::vector<PLinputDeviceInfo> joysticks = PLinputJoystickInfos();
    // The position in this list doubles as SDL's device index, because PLinputJoystickInfos adds
    // exactly one entry per index.
    for (size_t i = 0; i < joysticks.size() && !d; ++i)
      if (joysticks[i].instance == instance) d = PLinputBuildJoystick(static_cast<int>(i), joysticks[i]);
  }
  if (d) {
    // The device is listed only when fully built; before that the watch cannot reach it, so the
    // builders need no lock.
    Lock hold(layer.lock);
    layer.devices.push_back(d);
  }
  return d;
}

void PLinputReleaseDevice(PLinputDevice* d) {
  if (!d) return;
  PLinputLayer& layer = PLinputLayerState();
  bool relative;
  {
    Lock hold(layer.lock);
    // Leaving the list under the lock comes first: after that the watch cannot touch the device
    // while it is closed and deleted.
    std::erase(layer.devices, d);
    relative = d->acquired && isExclusiveMouse(d);
  }
  if (relative) setRelativeMouse(false);
  // Stopping the joystick subsystem ends its open handles, so a handle is closed only while the
  // subsystem runs.
  if (d->joystick && SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickClose(d->joystick);
  delete d;
}

const PLinputDeviceInfo& PLinputGetDeviceInfo(const PLinputDevice* d) { return d->info; }

// Only stores the flags. PLinputAcquire and a loss of focus look at foreground; the relative mouse
// mode is switched on acquiring, unacquiring and release, by the exclusive flag as it is then.
void PLinputSetCooperation(PLinputDevice* d, bool foreground, bool exclusive) {
  Lock hold(PLinputLayerState().lock);
  d->foreground = foreground;
  d->exclusive = exclusive;
}

// One range serves all absolute axes of the device; current positions are rescaled at once by
// changeAxes.
bool PLinputSetAxisRange(PLinputDevice* d, i32 minimum, i32 maximum) {
  return changeAxes(d, [&](PLinputDevice* dev) {
    dev->rangeMin = minimum;
    dev->rangeMax = maximum;
  });
}

bool PLinputSetDeadZone(PLinputDevice* d, u32 deadZone) {
  // Larger values are capped, so 12000 is stored as 10000.
  return changeAxes(d, [&](PLinputDevice* dev) { dev->deadZone = std::min<u32>(deadZone, 10000); });
}

bool PLinputSetSaturation(PLinputDevice* d, u32 saturation) {
  return changeAxes(d, [&](PLinputDevice* dev) { dev->saturation = std::min<u32>(saturation, 10000); });
}

// Shrinking drops events from the back, while PLinputReadEvents takes from the front: with five
// queued and a new size of 3, the first three remain. Size 0 empties the buffer.
void PLinputSetBufferSize(PLinputDevice* d, u32 events) {
  Lock hold(PLinputLayerState().lock);
  d->bufferSize = events;
  while (d->buffer.size() > events) d->buffer.pop_back();
}

// Callers can list the objects by counting up from 0 until this returns false; info is then left
// untouched.
bool PLinputObjectAt(const PLinputDevice* d, u32 index, PLinputObjectInfo* info) {
  if (index >= d->objects.size()) return false;
  *info = d->objects[index];
  return true;
}

// Only the exact start of an object matches: on a mouse, offset 4 is the Y axis and offset 5 finds
// nothing.
bool PLinputObjectByOffset(const PLinputDevice* d, u32 offset, PLinputObjectInfo* info) {
  const PLinputObjectInfo* o = findObject(d, offset);
  if (!o) return false;
  *info = *o;
  return true;
}

// The offset only has to name an absolute axis; the range returned is the device's common one. A
// mouse's relative axes give false.
bool PLinputAxisRange(const PLinputDevice* d, u32 offset, i32* minimum, i32* maximum) {
  const PLinputObjectInfo* o = findObject(d, offset);
  if (!o || o->type != PLinputObjectType::absoluteAxis) return false;
  *minimum = d->rangeMin;
  *maximum = d->rangeMax;
  return true;
}

namespace {

// A joystick that was unplugged and is attached again (the same identity)
// is opened anew and takes its current state; the acquisition then reports
// every change since its last event. False while it is not there.
bool reattach(PLinputDevice* d) {
  std::vector<PLinputDeviceInfo> joysticks = PLinputJoystickInfos();
  int index = -1;
  // Matched by instance GUID, since SDL's index and instance id can both differ after plugging in
  // again.
  for (size_t i = 0; i < joysticks.size() && index < 0; ++i)
    if (joysticks[i].instance == d->info.instance) index = static_cast<int>(i);
  if (index < 0) return false;
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  if (!joystick) return false;
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
  // Everything is read into zeroed local arrays before the lock is taken. An object the reopened
  // joystick no longer has reads as 0, which for a hat means centred.
  i16 axes[PLjoyAxisCount] = {};
  u8 hats[PLjoyPovCount] = {};
  u8 buttons[PLjoyButtonCount] = {};
  const int axisCount = std::min(SDL_JoystickNumAxes(joystick), static_cast<int>(PLjoyAxisCount));
  const int hatCount = std::min(SDL_JoystickNumHats(joystick), static_cast<int>(PLjoyPovCount));
  const int buttonCount = std::min(SDL_JoystickNumButtons(joystick), static_cast<int>(PLjoyButtonCount));
  for (int a = 0; a < axisCount; ++a) axes[a] = SDL_JoystickGetAxis(joystick, a);
  for (int h = 0; h < hatCount; ++h) hats[h] = SDL_JoystickGetHat(joystick, h);
  for (int b = 0; b < buttonCount; ++b) buttons[b] = SDL_JoystickGetButton(joystick, b);

  SDL_Joystick* old = nullptr;
  {
    Lock hold(PLinputLayerState().lock);
    old = d->joystick;
    // Handle and id change together under the lock, so the watch matches events to the new id from
    // here on.
    d->joystick = joystick;
    d->joystickId = id;
    d->unplugged = false;
    // State is written directly and delivered stays as it was; the difference between them is what
    // PLinputAcquire then has reported.
    for (const PLinputObjectInfo& o : d->objects) {
      if (o.type == PLinputObjectType::absoluteAxis) {
        d->rawAxes[o.offset / 4] = axes[o.offset / 4];
        PLinputWriteU32(d->state, o.offset, static_cast<u32>(PLinputScaleAxis(d, axes[o.offset / 4])));
      } else if (o.type == PLinputObjectType::pov) {
        // Offsets are turned back into indices: point of view offset 40 is hat (40 - 32) / 4 = 2,
        // and button offset 50 is button 2.
        PLinputWriteU32(d->state, o.offset, PLinputPovFromHat(hats[(o.offset - PLjoyOffsetPov0) / 4]));
      } else if (o.offset >= PLjoyOffsetButton0) {
        d->state[o.offset] = buttons[o.offset - PLjoyOffsetButton0] ? PLinputPressed : 0;
      }
    }
  }
  if (old) SDL_JoystickClose(old);
  return true;
}

}  // namespace

bool PLinputAcquire(PLinputDevice* d) {
  PLinputLayer& layer = PLinputLayerState();
  bool unplugged;
  {
    Lock hold(layer.lock);
    unplugged = d->unplugged;
  }
  // Only a joystick can come back after being unplugged. The flag was copied under the lock, which
  // is free again because reattach opens the device through SDL.
  if (unplugged && (d->source != PLdeviceSource::joystick || !reattach(d))) return false;
  bool relative = false;
  {
    Lock hold(layer.lock);
    // unplugged is tested again because the watch may have set it while the lock was free. A
    // foreground device cannot be acquired without focus.
    if (d->unplugged || (d->foreground && !layer.focused)) return false;
    // Acquiring twice is harmless: motion already collected is kept.
    if (d->acquired) return true;
    d->acquired = true;
    d->lost = false;
    // The three axes in the first 12 bytes hold motion from before the acquisition, which must not
    // count; the button bytes after them are kept.
    if (d->source == PLdeviceSource::mouse)
      std::fill(d->state.begin(), d->state.begin() + PLmouseOffsetButton0, 0);
    PLinputReportChanges(d);
    relative = isExclusiveMouse(d);
  }
  if (relative) setRelativeMouse(true);
  return true;
}

// Clears lost as well, so later reads report notAcquired instead of inputLost.
void PLinputUnacquire(PLinputDevice* d) {
  bool relative;
  {
    Lock hold(PLinputLayerState().lock);
    relative = d->acquired && isExclusiveMouse(d);
    d->acquired = false;
    d->lost = false;
  }
  if (relative) setRelativeMouse(false);
}

PLinputStatus PLinputReadEvents(PLinputDevice* d, PLinputEvent* events, u32 max, u32* count) {
  Lock hold(PLinputLayerState().lock);
  *count = 0;
  if (!d->acquired) return d->lost ? PLinputStatus::inputLost : PLinputStatus::notAcquired;
  // Events are removed as they are copied, and those beyond max wait for the next call. The events
  // array needs room for max entries.
  while (*count < max && !d->buffer.empty()) {
    events[(*count)++] = d->buffer.front();
    d->buffer.pop_front();
  }
  return PLinputStatus::ok;
}

PLinputStatus PLinputReadState(PLinputDevice* d, void* state, u32 size) {
  Lock hold(PLinputLayerState().lock);
  if (!d->acquired) return d->lost ? PLinputStatus::inputLost : PLinputStatus::notAcquired;
  // Copies no more than the smaller of both sizes; any rest of a larger caller buffer is left as
  // it was.
  std::memcpy(state, d->state.data(), std::min<size_t>(size, d->state.size()));
  // Mouse axes report motion since the last read, so they restart at 0 here, while buttons keep
  // their level.
  if (d->source == PLdeviceSource::mouse)
    std::fill(d->state.begin(), d->state.begin() + PLmouseOffsetButton0, 0);
  return PLinputStatus::ok;
}
