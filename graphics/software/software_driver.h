// The software driver: the render driver that draws with the processor into
// a 16-bit (565) DirectDraw surface, needing no 3D hardware.
//
// Its record is "KF software mode" (the localised system text) + " (16 bit)",
// short id "KF3", registered after the Direct3D 7 drivers. Its modes are the
// display's 16-bit RGB modes of at most 768 lines (the span buffer's limit),
// each followed, for the ones that allow it, by a half-height mode that is
// drawn on every second line of a display twice as high (line-mode word 1).
// The drawing slots are the polygon pipeline's (polygon_pipeline.h).
#pragma once

#include <vector>

#include "graphics/render/render_driver.h"
#include "platform/video/direct_draw.h"

constexpr u32 ZXswrLineModeWordHalfHeight = 1;
constexpr u32 ZXswrMaxTextureSide = 1024;
constexpr u32 ZXswrNoVideoMemory = 1048576;  // entered when the display reports none

// Adds the driver's record (ZXswrAddDevice); false when it is not offered
// (ten drivers already, or no 16-bit mode of at most 768 lines).
bool ZXswrRegister();
bool ZXswrAddDevice();

// The mode list as registration builds it: the enumeration callback appends
// every acceptable mode (16-bit RGB, at most 768 lines and 2048 pixels), then
// the half-height modes are added.
bool ZXswrModeCallback(const PLsurfaceDesc* mode, void* modes);
void ZXswrAddHalfHeightModes(std::vector<ZXrenderMode>& modes);
// The driver's 59 slot entries; slots 37, 38, 40 and 41 stay empty (engine defaults).
void ZXswrFillDriverTable(ZXrenderEntries& entries);

// Slot entries; their contracts are the render table's (render_table.h).
bool ZXswrOpenFullscreen(PLwindow* window, i32 driver, i32 mode, u32 flags);
bool ZXswrOpenWindowed(PLwindow* window, i32 driver, i32 width, i32 height, u32 flags);
void ZXswrGetSize(i32* width, i32* height);
void ZXswrReactivate();
void ZXswrClose();
void ZXswrScreenshot();
void ZXswrClear(u8 zOnly);
void ZXswrPresent(i32 x, i32 y);
CXbuf* ZXswrGetScreenBuffer();
ZXcomHolder* ZXswrGetFrontBuffer();
void ZXswrSetKeepDevice(u8 keep);
