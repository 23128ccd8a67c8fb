// Which DirectX level this machine stands for: the game asks for a DirectX
// version and gets the one that what the machine offers corresponds to.
//
// A display through SDL's video stands for DirectDraw, SDL's event input for
// DirectInput, and an OpenGL library for Direct3D 7. Sound plays no part: the
// game runs without it (the sound module warns).
#pragma once

#include "base/types.h"

struct PLdirectXAnswer {
  u32 version;          // major << 8 | minor: 0, 0x200, 0x600 or 0x700
  const char* failure;  // the diagnostic of what is missing, or null
  const char* reason;   // the platform's own words on what failed (SDL's error), "" when nothing did
};

// Opens what it asks for and closes it again before it returns, but for the
// video, which the game's window uses next.
PLdirectXAnswer PLdirectXProbe();
