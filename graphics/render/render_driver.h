// Render drivers: up to ten records, one per device that can draw, each with
// its names, capabilities, display modes and its own render-table entries;
// and the opening, reopening, closing and shutdown of the chosen one.
//
// A back end registers a driver by taking the next record
// (ZXrenderNextRecord), filling it and counting it (ZXrenderCountRecord),
// which counts it only when it received at least one display mode. Records
// are filled at start-up before the driver dialog and stay as they are.
#pragma once

#include <vector>

#include "graphics/render/render_table.h"
#include "platform/video/window.h"

constexpr i32 ZXrenderDriverMax = 10;

// Bit-depth flags of display modes and of a driver's render and z depths.
constexpr u32 ZXdepth16 = 0x400;
constexpr u32 ZXdepth24 = 0x200;
constexpr u32 ZXdepth32 = 0x100;

// Open flags (ZXrenderOpenFlags).
constexpr u32 ZXrenderOpenTripleBuffer = 0x01;  // two back buffers instead of one
constexpr u32 ZXrenderOpenTrueColour = 0x02;    // a 24- or 32-bit mode where the driver renders one
constexpr u32 ZXrenderOpenZBuffer = 0x10;       // the display start-up always adds it
constexpr u32 ZXrenderOpenScreenCopy = 0x20;    // engine side only, never passed to a driver
constexpr u32 ZXrenderOpenDeepZ = 0x40;         // prefer a 24- or 32-bit z-buffer

struct ZXrenderMode {
  u32 width;
  u32 height;
  u32 depthFlags;  // ZXdepth16 / 24 / 32, one or more
  u32 lineMode;    // the software driver's line-mode word; 0 for others
};

// The front part of a driver record, which the back end's open copies as the
// capabilities of the open driver (ZXrenderGetCaps).
struct ZXrenderCaps {
  const char* name;  // shown in the driver dialog; points into the record's name buffer
  const char* id;    // short id, stored as option "Renderer"; points into the id buffer
  u8 present;        // 1 in every registered record
  u8 hardware;       // hardware rasterisation
  u8 zBuffer;        // can draw with a z-buffer (in the copy: 0 when opened without ZXrenderOpenZBuffer)
  u8 direct3D7;      // a record of the Direct3D 7 back end
  u8 alphaGouraud;
  u8 textureAlpha;
  u8 tableFog;
  u8 vertexFog;
  u8 specular;
  u8 bilinear;
  u8 mipmapping;
  u8 deepZBuffer;
  u8 trueColour;
  i32 maxTextureSide;
  ZXrenderEntries entries;
};

struct ZXrenderDriver : ZXrenderCaps {
  const u8* adapterGuid;  // null for the primary display adapter, else &adapterGuidCopy
  u8 adapterGuidCopy[16];
  u8 deviceGuid[16];
  u32 renderDepths;  // ZXdepth* flags
  u32 zDepths;
  u32 videoMemory;  // bytes
  char nameBuffer[256];
  char idBuffer[128];
  std::vector<ZXrenderMode> modes;  // in the order the back end added them
  u32 textureCaps;
  u8 noZHiddenSurfaces;  // removes hidden surfaces without a z-buffer
};

// The record at index count, zeroed, its names pointing at its empty
// buffers; null once ten are registered (the device is then not offered).
ZXrenderDriver* ZXrenderNextRecord();
// Copies name and id into the record's buffers, cut to fit.
void ZXrenderSetNames(ZXrenderDriver* record, const char* name, const char* id);
// Counts the record from ZXrenderNextRecord when it has a display mode.
bool ZXrenderCountRecord(ZXrenderDriver* record);
i32 ZXrenderDriverCount();

// The record, or null unless 0 <= index < count.
ZXrenderDriver* ZXrenderGetDriver(i32 index);
// False when the mode index is outside the driver's modes.
bool ZXrenderGetModeSize(i32 driver, i32 mode, u32* width, u32* height);

// Opens full screen, stepping through the option sets without triple
// buffering, deep z and truecolour until one works; false (and nothing
// open) when none does. With ZXrenderOpenScreenCopy a screen copy of the
// screen's size is kept.
bool ZXrenderSetMode(PLwindow* window, i32 driver, i32 mode, u32 flags);
// Reopens in a window: one try, no screen copy.
bool ZXrenderSetModeWindowed(PLwindow* window, i32 driver, i32 width, i32 height, u32 flags);
// Closes the open driver (slot 4) and drops the screen copy.
void ZXrenderShutdown();
// The exit routine: the same, only while a driver is open.
void ZXrenderShutdownAtExit();
bool ZXrenderIsOpen();

// The capabilities of the open driver, copied by its open.
ZXrenderCaps* ZXrenderGetCaps();
void ZXrenderCopyCaps(const ZXrenderDriver& record);

// The screen copy (ZXrenderOpenScreenCopy), or null.
CXbuf* ZXrenderScreenCopy();

// Empties every record's modes (at exit; also lets tests start afresh).
void ZXrenderDriversFree();
