// The services the shell calls that have no module of their own yet.
//
// Each is defined weak in absent_services.cpp and answers as a machine
// without that service would; the service's own module, once it is linked,
// replaces the stand-in. When a module lands, its declarations move to its
// own header and leave this one.
#pragma once

#include <vector>

#include "engine/core/types.h"
#include "platform/window.h"

struct ZXcomHolder;  // the holder of a display surface

// Statistics page.
void ZXstatsDraw();

// Physics.
void ZXphysicsStep(i32 gameTimeMs, f32 elapsedSeconds);

// Input.
void ZXinputInit(PLinstance instance, PLwindow* mainWindow, u8 sharedMouse);
void ZXinputPoll();
void ZXinputClearFrame();
bool ZXinputCaptureChange(u32* deviceSlot, u32* objectIndex);
u8* ZXinputKeys();       // the per-frame key-down array (768 bytes)
bool ZXinputKeepInput(); // the keep-input flag (set at start)


// Network.
struct ZXguid {
  u32 data1;
  u16 data2;
  u16 data3;
  u8 data4[8];
};
void ZXnetInit(const ZXguid* application, u8 listUntested, u32 directPlayVersion);

// Frame render, 3D sprites, debug console.
void ZXrenderFrame();
void ZXspr3Init();
void ZXconsoleSetup(ZXcomHolder* display);
void ZXconsoleRelease();
void ZXconsoleOpen();
void ZXconsoleClose();

// Render drivers: the least of the driver records and of the render table
// that the start-up, the interim driver choice and test drivers need.
constexpr int ZXrenderSlotCount = 59;
constexpr int ZXrenderSlotOpenFullscreen = 0;
constexpr int ZXrenderSlotReactivate = 3;
constexpr int ZXrenderSlotClose = 4;
constexpr int ZXrenderSlotPresent = 9;
constexpr int ZXrenderSlotGetFrontBuffer = 39;
constexpr int ZXrenderSlotEvictTextures = 42;
constexpr int ZXrenderSlotPreloadTexture = 55;
constexpr i32 ZXrenderDriverMax = 10;
constexpr u32 ZXrenderOpenZBuffer = 0x10;
constexpr u32 ZXrenderOpenScreenCopy = 0x20;

using ZXrenderFunc = void (*)();
using ZXrenderOpenFn = bool (*)(PLwindow* window, i32 driver, i32 mode, u32 flags);
using ZXrenderPresentFn = void (*)(i32 x, i32 y);
using ZXrenderFrontBufferFn = ZXcomHolder* (*)();

struct ZXrenderMode {
  u32 width;
  u32 height;
  u32 depthFlags;  // 0x400 16, 0x200 24, 0x100 32 bits
  u32 lineMode;
};

struct ZXrenderDriver {
  char name[256];  // shown in the driver dialog
  char id[128];    // short id, stored as option "Renderer"
  u8 present;
  u8 hardware;
  ZXrenderFunc entries[ZXrenderSlotCount];
  std::vector<ZXrenderMode> modes;
};

ZXrenderDriver* ZXrenderGetDriver(i32 index);
// Adds a driver record; only a record with at least one mode is counted,
// and at most ZXrenderDriverMax.
bool ZXrenderAddDriver(const ZXrenderDriver& record);
bool ZXrenderGetModeSize(i32 driver, i32 mode, u32* width, u32* height);
bool ZXrenderSetMode(PLwindow* window, i32 driver, i32 mode, u32 flags);
void ZXrenderShutdown();
void ZXrenderReactivate();
ZXcomHolder* ZXrenderGetFrontBuffer();
void ZXrenderEvictTextures();
// Makes the driver load the entry as a texture now; the byte size of its source entry.
u32 ZXrenderPreloadTexture(u32 id, u32 variant);
void ZXrenderPresent(i32 x, i32 y);

bool ZXdx7Enumerate(u32 flags);
bool ZXswrRegister();
i32 ZXdriverDialog(PLinstance instance, PLwindow* owner, i32* modeIndex, u32* openFlags, i32 style);
i32 ZXdriverDefault();
