// Interface holders: a DirectDraw object or a surface together with the
// interface version it is used through, and the one DirectDraw holder in use.
//
// Kinds of a DirectDraw holder: 0 none, 2, 4, 7 (DirectDraw 2, 4, 7); of a
// surface holder: 0 none, 2, 3, 7. An operation on a holder of another kind
// does nothing, and one with a result answers PLddFailed.
#pragma once

#include "base/types.h"
#include "platform/video/direct_draw.h"

struct ZXcomHolder {
  void* iface;  // PLdirectDraw* or PLsurface*, by what the holder holds
  i32 kind;
};

constexpr i32 ZXkindNone = 0;
constexpr i32 ZXkindDD2 = 2;
constexpr i32 ZXkindDD4 = 4;
constexpr i32 ZXkindDD7 = 7;
constexpr i32 ZXkindSurface2 = 2;
constexpr i32 ZXkindSurface3 = 3;
constexpr i32 ZXkindSurface7 = 7;

// The DirectDraw object of a DirectDraw holder, the surface of a surface
// holder; null for a holder of no valid kind.
PLdirectDraw* ZXddObject(const ZXcomHolder* holder);
PLsurface* ZXsurfaceObject(const ZXcomHolder* holder);
bool ZXsurfaceKindValid(i32 kind);

// The DirectDraw holder in use, or null.
extern ZXcomHolder* ZXddHolder;

void ZXddReset(ZXcomHolder* dd);
// Creates the DirectDraw object for the window (null: no window) through the
// highest interface up to the wanted version; with a window it becomes the
// holder in use, the cooperative level is set, the pointer hidden and the
// vertex-size table filled. Failures end the program through the crash path.
void ZXddCreate(ZXcomHolder* dd, PLwindow* window, u8 windowed, const PLadapterId* adapter, i32 versionWanted);
void ZXddRelease(ZXcomHolder* dd);
PLddResult ZXddCreatePalette(ZXcomHolder* dd, u32 flags, const PLpaletteEntry* colours, PLpalette** out);
PLddResult ZXddSetDisplayMode(ZXcomHolder* dd, u32 width, u32 height, u32 bitsPerPixel, u32 refreshRate, u32 flags);
PLddResult ZXddGetCaps(ZXcomHolder* dd, PLddCaps* driverCaps, PLddCaps* emulationCaps);
// Calls the callback with each display mode until it answers false.
using ZXddModeCallback = bool (*)(const PLsurfaceDesc* mode, void* context);
PLddResult ZXddEnumModes(ZXcomHolder* dd, u32 flags, const PLsurfaceDesc* filter, void* context,
                         ZXddModeCallback callback);
PLddResult ZXddCreateSurface(ZXcomHolder* dd, const PLsurfaceDesc& desc, PLsurface** out);

// Sets the holder in use; the first call registers ZXxassertDD as a crash callback.
void ZXsetDirectDraw(ZXcomHolder* holder);
// Crash callback: gives the screen back to the desktop and releases DirectDraw.
void ZXxassertDD();
// Brings the desktop surface to the front when a DirectDraw object is in use,
// so that windows of the system can be seen over the game's frame.
void ZXddFlipToGDISurface();
