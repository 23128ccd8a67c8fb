// The 3D-driver dialog's choices in the option store, under the sub-key
// "renderInit": one binary value per driver (the resolutions it offers, their
// options and the last one chosen), and "default", the last driver chosen.
#pragma once

#include <string>

#include "base/types.h"

constexpr const char* ZXdriverSettingsKey = "renderInit";
constexpr const char* ZXdriverDefaultValue = "default";
constexpr u32 ZXdriverSettingsMaxModes = 100;

// One resolution with its options; work is the merge's mark.
struct ZXdriverModeSetting {
  u32 width;
  u32 height;
  u8 tripleBuffer;
  u8 trueColour;
  u8 deepZ;
  u8 work;
};
static_assert(sizeof(ZXdriverModeSetting) == 12);

// The value as stored: its first count × 12 + 8 bytes.
struct ZXdriverSettings {
  u32 count;
  i32 chosen;  // -1: none
  ZXdriverModeSetting modes[ZXdriverSettingsMaxModes];
};
static_assert(sizeof(ZXdriverSettings) == 8 + 12 * ZXdriverSettingsMaxModes);

// The value name of a driver: its id with every '/' and '\' turned into '-'.
std::string ZXdriverValueName(const char* driverId);

// Reads the driver's value and merges it with the resolutions the driver
// allows now: a stored resolution it still allows keeps its options, a new
// one comes without options, one it no longer allows goes. The chosen
// resolution stays chosen when it is still there, else the first is. A value
// that is missing, or whose count exceeds what it holds, is taken as empty,
// wishing for 640 x 480.
void ZXdriverLoadSettings(i32 driver, ZXdriverSettings* settings);
void ZXdriverStoreSettings(i32 driver, const ZXdriverSettings& settings);
// The position of the resolution in the settings, or -1.
i32 ZXdriverFindMode(const ZXdriverSettings& settings, u32 width, u32 height);

// The driver stored as "default", else the last hardware driver, else the
// last one; -1 when none is registered.
i32 ZXdriverDefault();
// Writes "default" := the driver's value name.
void ZXdriverStoreDefault(i32 driver);

// Set by OK in the skippable style with the skip box ticked: later dialogs
// of this process take the default driver's chosen resolution at once.
bool ZXdriverSkipDialog();
void ZXdriverSetSkipDialog(bool skip);
