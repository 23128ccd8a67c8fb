// A render driver for tests that draws nothing itself but keeps real
// surfaces of the DirectDraw layer: full screen a primary with one or two
// back buffers in the chosen mode (16 bits, 32 with the truecolour flag),
// windowed a 565 back buffer copied into the window's primary. Present flips
// (windowed: copies), the screen buffer is the back buffer, the front buffer
// the primary, the screenshot the front surface as the next dump file.
#pragma once

#include <vector>

#include "graphics/render/render_driver.h"
#include "graphics/surfaces/com_holder.h"

// The driver's entries; the ones it has no use for stay empty.
ZXrenderEntries memoryDriverEntries();
// Adds a driver record with these entries and modes; its index, or -1.
i32 memoryDriverRegister(const char* name, const char* id, const ZXrenderEntries& entries,
                         const std::vector<ZXrenderMode>& modes);
// The surfaces of the open driver (null while closed).
PLsurface* memoryDriverPrimary();
PLsurface* memoryDriverBackBuffer();
