// The drawing surface as the software driver hands it to the polygon
// pipeline: the 16-bit surface the rasteriser writes during a frame, and the
// screen's size and line mode. The driver sets it at open and clears it at
// close; while it is null no frame draws.
#pragma once

#include "base/types.h"

struct ZXswrLockedSurface {
  u16* pixels = nullptr;
  i32 pitchBytes = 0;
  i32 height = 0;  // lines of the locked surface
};

struct ZXswrSurfaceAccess {
  // Locks the drawing surface, restoring it when it was lost; false when it
  // cannot be locked (the frame then draws nothing).
  bool (*lock)(ZXswrLockedSurface* out);
  void (*unlock)();
  // Fills the whole drawing surface black.
  void (*fillBlack)();
};

struct ZXswrScreenState {
  const ZXswrSurfaceAccess* access = nullptr;
  i32 width = 0, height = 0;  // in drawn lines
  i32 lineMode = 0;           // ZXswrLineModeAll or ZXswrLineModeAlternate
  bool clearRequested = false;  // the next frame begins with a black fill
};
extern ZXswrScreenState ZXswrScreen;
