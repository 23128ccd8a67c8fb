// Inside the input layer: what a device holds and the layer's shared state.
// Only platform/input_*.cpp include this.
#pragma once

#include <SDL.h>

#include <deque>
#include <mutex>
#include <vector>

#include "platform/input/input.h"

enum class PLdeviceSource : u8 { keyboard, mouse, joystick };

struct PLinputDevice {
  PLinputDeviceInfo info;
  PLdeviceSource source;
  std::vector<PLinputObjectInfo> objects;  // in offset order
  std::vector<u8> state;      // the data format as the device stands now
  std::vector<u8> delivered;  // the data format as its events reported it
  std::deque<PLinputEvent> buffer;
  u32 bufferSize = 0;
  bool foreground = true;
  bool exclusive = false;
  bool acquired = false;
  bool lost = false;  // acquisition was taken away by a focus loss
  bool unplugged = false;
  SDL_Joystick* joystick = nullptr;
  SDL_JoystickID joystickId = -1;
  i16 rawAxes[8] = {};  // SDL's values, rescaled when the range changes
  i32 rangeMin = 0;
  i32 rangeMax = 65535;
  u32 deadZone = 0;
  u32 saturation = 10000;
};

struct PLinputLayer {
  bool open = false;
  bool joysticksUp = false;
  bool focused = false;
  u32 sequence = 0;
  std::vector<PLinputDevice*> devices;
  // The event watch may run on another thread; SDL is never called while
  // this is held, so its own locks and this one never cross.
  std::recursive_mutex lock;
};

PLinputLayer& PLinputLayerState();

// Building devices (input_devices_build.cpp).
PLinputDevice* PLinputBuildKeyboard();
PLinputDevice* PLinputBuildMouse();
// A joystick from SDL's device index; null when it cannot be opened.
PLinputDevice* PLinputBuildJoystick(int sdlIndex, const PLinputDeviceInfo& info);
u32 PLinputPovFromHat(u8 hat);
// Who the devices are (input_identity.cpp); the joysticks by SDL device index.
PLinputDeviceInfo PLinputKeyboardInfo();
PLinputDeviceInfo PLinputMouseInfo();
std::vector<PLinputDeviceInfo> PLinputJoystickInfos();

// State changes (input_device_data.cpp); the caller holds the lock.
void PLinputSetByte(PLinputDevice* d, u32 offset, u8 value);
void PLinputSetValue(PLinputDevice* d, u32 offset, u32 value);
void PLinputMove(PLinputDevice* d, u32 offset, i32 delta);
// An SDL axis value in the device's range, dead zone and saturation.
i32 PLinputScaleAxis(const PLinputDevice* d, i16 raw);
// Lets go of every key and button (the focus went).
void PLinputReleaseButtons(PLinputDevice* d);
// Reports every change since the last reported event (on acquisition).
void PLinputReportChanges(PLinputDevice* d);
u32 PLinputReadU32(const std::vector<u8>& bytes, u32 offset);
void PLinputWriteU32(std::vector<u8>& bytes, u32 offset, u32 value);

// The event watch (input_events.cpp).
int PLinputEventWatch(void* userdata, SDL_Event* event);
