// The display's gamma ramp, where the window system offers one (headless
// drivers do not).
#pragma once

#include "base/types.h"
#include "platform/video/window.h"

bool PLgammaAvailable(PLwindow* window);
// 256 entries per channel; false when the window system refuses it.
bool PLgammaSetRamp(PLwindow* window, const u16* red, const u16* green, const u16* blue);
