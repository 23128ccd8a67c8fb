// The scaled show of a 565 frame into a window of four bytes a pixel in one
// pass of our own: each pixel converted through a table and scaled nearest-neighbour
// together, where SDL would convert the whole frame and then scale it. The
// tables are made by SDL itself (every 565 value converted once, the source
// columns and rows of each size scaled once), so the window receives SDL's
// own pixels, byte for byte.
#pragma once

#include <SDL.h>

#include "platform/video/direct_draw.h"

// Shows the frame scaled into `place` of the target; false (nothing drawn)
// when the frame is not 565, the target not of four bytes a pixel, the place
// not inside the target or of the frame's own size.
bool PLddShow565(const PLsurface& frame, SDL_Surface* target, const SDL_Rect& place);
