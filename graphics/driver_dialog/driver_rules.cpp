/*
 * Decides which resolutions a driver may offer and which option sets fit its video memory, and
 * keeps the merged resolution list. The style and the list are shared by the whole file: building
 * the list filters through the style, so the style has to be set first. Positions in the list hold
 * only until it is rebuilt or cleared.
 */
#include "graphics/driver_dialog/driver_rules.h"

#include <algorithm>
#include <cstdio>

namespace {

i32 g_style = ZXdriverStyleNormal;
std::vector<ZXdriverModeEntry> g_modes;

bool classicResolution(u32 width, u32 height) {
  return (width == 640 && height == 480) || (width == 800 && height == 600) || (width == 1024 && height == 768);
}

}  // namespace

void ZXdriverSetStyle(i32 style) { g_style = style; }
i32 ZXdriverStyle() { return g_style; }

bool ZXdriverStyleRefuses(const ZXrenderDriver& d, u32 width, u32 height) {
  return g_style == ZXdriverStyleLowSoftware && !d.hardware && (width > 640 || height > 480);
}

bool ZXdriverModeAllowed(const ZXrenderDriver& d, u32 width, u32 height) {
  if (d.hardware && (width < 400 || height < 300)) return false;
  if (g_style == ZXdriverStyleSkippable && !classicResolution(width, height)) return false;
  if (ZXdriverStyleRefuses(d, width, height)) return false;
  const u64 area = u64{width} * height;
  // Six bytes a pixel is the plainest option set below, three surfaces of two bytes: 640 x 480
  // needs more than 1,843,200 bytes. A driver without hardware gets by with two bytes a pixel.
  if (area * 6 < d.videoMemory) return true;
  return !d.hardware && area * 2 < d.videoMemory;
}

bool ZXdriverOptionsFit(const ZXrenderDriver& d, u32 width, u32 height, bool tripleBuffer, bool trueColour,
                        bool deepZ) {
  if (ZXdriverStyleRefuses(d, width, height)) return false;
  const u64 area = u64{width} * height;
  // With all options on this is 2 * 3 + 2 = 8 surfaces, so 800 x 600 takes 8 * 2 * 480000 =
  // 7,680,000 bytes.
  const u64 surfaces = (trueColour ? 2 : 1) * (tripleBuffer ? 3 : 2) + (deepZ ? 2 : 1);
  if (surfaces * 2 * area < d.videoMemory) return true;
  if (tripleBuffer || trueColour || deepZ || d.hardware) return false;
  return area * 44 / 10 < d.videoMemory;
}

void ZXdriverBuildModeList() {
  g_modes.clear();
  for (i32 i = 0; const ZXrenderDriver* d = ZXrenderGetDriver(i); ++i)
    for (const ZXrenderMode& m : d->modes) {
      // The search covers the entries added so far, so a resolution shared by several drivers
      // enters once.
      if (!ZXdriverModeAllowed(*d, m.width, m.height) || ZXdriverModeListFind(m.width, m.height) >= 0) continue;
      ZXdriverModeEntry e = {m.width, m.height, {}};
      std::snprintf(e.text, sizeof e.text, "%i x %i", static_cast<int>(m.width), static_cast<int>(m.height));
      g_modes.push_back(e);
    }
  // Stable, so sizes of equal area stay in the order the drivers gave them.
  std::stable_sort(g_modes.begin(), g_modes.end(), [](const ZXdriverModeEntry& a, const ZXdriverModeEntry& b) {
    return u64{a.width} * a.height < u64{b.width} * b.height;
  });
}

const std::vector<ZXdriverModeEntry>& ZXdriverModeList() { return g_modes; }

void ZXdriverClearModeList() {
  g_modes.clear();
  g_modes.shrink_to_fit();
}

i32 ZXdriverModeListFind(u32 width, u32 height) {
  for (size_t k = 0; k < g_modes.size(); ++k)
    if (g_modes[k].width == width && g_modes[k].height == height) return static_cast<i32>(k);
  return -1;
}
