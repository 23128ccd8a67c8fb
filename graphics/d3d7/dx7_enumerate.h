// The Direct3D 7 back end's driver registration: one driver record per
// usable device of every display adapter, with names, capabilities, video
// memory and display modes.
#pragma once

#include <string>

#include "graphics/render/render_driver.h"
#include "graphics/surfaces/com_holder.h"
#include "platform/video/direct3d.h"

// Enumeration flags.
constexpr u32 ZXdx7EnumAllDevices = 0x02;  // devices that are not hardware too

// Enumerates and registers; true when at least one record was added.
bool ZXdx7Enumerate(u32 flags);

// What the device enumeration of one adapter knows of it.
struct ZXdx7AdapterContext {
  const PLadapterId* adapter = nullptr;  // null: the primary
  std::string description;
  std::string driverName;
  std::string identifier;   // the adapter identifier text, "" when unknown
  u32 rawVideoMemory = 0;   // total video memory
  u32 videoMemory = 0;      // plus the desktop's surface
  u32 flags = 0;            // the enumeration flags
  ZXcomHolder* dd = nullptr;  // for the display modes; null: none
};

bool ZXdx7AdapterCallback(const PLadapterId* adapter, const char* description, const char* driverName,
                          void* context);
// Registers the device unless the rules skip it; false ends the device
// enumeration (ten records exist).
bool ZXdx7AddDevice(const char* description, const char* name, const PLd3dDeviceDesc& device, void* context);
// Adds a display mode to the record (the context).
bool ZXdx7ModeCallback(const PLsurfaceDesc* mode, void* record);
// The video memory of a device of the 3dfx kind, or the total when the rule
// does not apply.
u32 ZXdx7TextureMemoryRule(const ZXrenderDriver& record, u32 rawTotal, u32 total);
