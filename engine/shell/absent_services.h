// The services the shell calls that have no module of their own yet.
//
// Each is defined weak in absent_services.cpp and answers as a machine
// without that service would; the service's own module, once it is linked,
// replaces the stand-in. When a module lands, its declarations move to its
// own header and leave this one.
#pragma once

#include <vector>

#include "engine/core/types.h"
#include "engine/script/objects.h"
#include "platform/window.h"

struct ZXcomHolder;  // the holder of a display surface

// Statistics page.
void ZXstatsDraw();

// Localised texts, progress dialog, DirectX probe, snapshots.
u32 ZXlocaleGetLanguage();
void ZXprogressOpen(PLinstance instance, i32 steps);
void ZXprogressPrint(const char* format, ...);
void ZXprogressClose();
u32 ZXdxGetVersion();
void* ZS_snapshot_save(u32* sizeBytes);
void ZS_snapshot_load(const ZS_class* const* classList, const void* block);
// The classes a snapshot may hold, ended by null.
const ZS_class* const* ZS_snapshot_classes();

// Physics.
void ZXphysicsStep(i32 gameTimeMs, f32 elapsedSeconds);

// Network.
struct ZXguid {
  u32 data1;
  u16 data2;
  u16 data3;
  u8 data4[8];
};
void ZXnetInit(const ZXguid* application, u8 listUntested, u32 directPlayVersion);

// Frame render, debug console.
void ZXrenderFrame();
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
