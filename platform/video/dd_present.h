// Showing a primary surface in the game's SDL window.
#pragma once

#include "platform/video/direct_draw.h"

// Full screen: the surface scaled to the window with its aspect kept, on
// black. Windowed: one to one from the window's top left. A show is paced to
// the display as a flip that waits for the vertical blank is: it comes one
// refresh period (of the window's display, 1/60 s when unknown) after the
// one before at the earliest. "nopacing" in ZXOPTIONS shows at once.
void PLddShow(PLwindow* window, const PLsurface& surface, bool fullscreen);
// Where a full-screen surface of that size lands in a window of that size.
PLrect PLddFitRect(u32 width, u32 height, i32 windowWidth, i32 windowHeight);

// Waits as a show does before it shows (for shows by other means).
void PLddPace(PLwindow* window);

// Test hooks: pacing on or off whatever ZXOPTIONS holds; back to ZXOPTIONS;
// how many shows have waited for a refresh so far.
void PLddSetPacing(bool on);
void PLddPacingByOptions();
u32 PLddPacedWaits();
