// The OpenGL context the Direct3D layer draws with: a core-profile context
// on a hidden window of its own, made on first use and kept for the life of
// the process. It draws only into framebuffer objects; a finished frame goes
// from one to the game's window (made for GL) by a blit and a swap.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"
#include "platform/video/window.h"

// Makes the context current, creating it the first time; false when the
// machine has no OpenGL (then it is not tried again).
bool PLglMakeCurrent();
// The renderer string of the context ("" without one).
const std::string& PLglRenderer();
// Whether the context has the extension.
bool PLglHasExtension(const char* name);

// Shows the framebuffer object's colour (width x height, its row 0 the
// frame's top) in the window as a primary surface is shown (dd_present.h):
// full screen scaled with its aspect kept, windowed one to one from the top
// left, on black; then swaps, paced as a flip. False when the context cannot
// draw into the window (then it is not tried again for that window).
bool PLglShow(PLwindow* window, u32 framebuffer, u32 width, u32 height, bool fullscreen);
// Test hook: what the window's GL framebuffer holds after the last show
// (0xRRGGBB, top row first; empty when the context is not on the window).
std::vector<u32> PLglWindowPixels(PLwindow* window, i32* width, i32* height);
