// The rules of the 3D-driver dialog: which resolutions a driver offers and
// which rendering options fit, by its kind and its video memory, and the one
// list of resolutions that the dialog's mode buttons stand for.
#pragma once

#include <vector>

#include "base/types.h"
#include "graphics/render/render_driver.h"

// Dialog styles (the last argument of ZXdriverDialog; the start-up passes 0).
constexpr i32 ZXdriverStyleNormal = 0;
// Only 640 x 480, 800 x 600 and 1024 x 768, no option boxes but the skip box.
constexpr i32 ZXdriverStyleSkippable = 1;
// As normal, but drivers that are not hardware drivers offer nothing above 640 x 480.
constexpr i32 ZXdriverStyleLowSoftware = 2;

// The style the rules follow: the one of the dialog being shown.
void ZXdriverSetStyle(i32 style);
i32 ZXdriverStyle();

// The small-software style refuses anything above 640 x 480 to a driver that is not a hardware driver.
bool ZXdriverStyleRefuses(const ZXrenderDriver& driver, u32 width, u32 height);
bool ZXdriverModeAllowed(const ZXrenderDriver& driver, u32 width, u32 height);
bool ZXdriverOptionsFit(const ZXrenderDriver& driver, u32 width, u32 height, bool tripleBuffer, bool trueColour,
                        bool deepZ);

// One resolution of the dialog, with its button's text.
struct ZXdriverModeEntry {
  u32 width;
  u32 height;
  char text[32];  // "%i x %i"
};

// The union of the resolutions every registered driver allows, by area,
// smallest first; the mode buttons refer to it by position.
void ZXdriverBuildModeList();
const std::vector<ZXdriverModeEntry>& ZXdriverModeList();
void ZXdriverClearModeList();
// The position of the size in the list, or -1.
i32 ZXdriverModeListFind(u32 width, u32 height);
