// The installer's backdrop: a window covering the screen that shows a
// picture painted by the caller for the window's size, with GTK where a
// display exists. It cannot be moved or resized; closing it ends the program
// (PLbackdropPump answers false).
#pragma once

#include <functional>
#include <vector>

#include "base/types.h"

// Paints width x height pixels (0xRRGGBB, row after row from the top).
using PLbackdropPainter = std::function<void(int width, int height, std::vector<u32>& pixels)>;

// False without a display.
bool PLbackdropOpen(const char* title, PLbackdropPainter painter);
void PLbackdropShow(bool show);
// Handles what the display has pending; false once the user closed the window.
bool PLbackdropPump();
