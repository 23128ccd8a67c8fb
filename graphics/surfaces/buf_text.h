// Text on a locked pixel buffer with the built-in 4 x 8 font.
#pragma once

#include "graphics/surfaces/pixel_buffer.h"

// Draws the text (Windows-1252, converted to the font's code page) from the
// position on, 4 pixels per character, writing every pixel of each 4 x 8
// cell: set font bits with the set pixel, clear ones with the clear pixel
// (pixels of the buffer's size: 3 bytes take the value's low three). No line
// breaks; pixels outside the buffer are left out. A buffer that is not
// locked, or whose lock failed, gets nothing.
void ZXbufDrawText(CXbuf* buffer, ZXpoint position, const char* text, u32 clearPixel, u32 setPixel);
