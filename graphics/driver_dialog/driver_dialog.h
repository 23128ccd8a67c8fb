// The 3D-driver dialog: before the display is set up the user picks a render
// driver, a resolution and rendering options. The dialog is built as an
// in-memory template from the system texts, shown modal (with GTK where a
// display exists; without one its default button answers), and remembers the
// choices in the option store (driver_settings.h) under the rules of
// driver_rules.h.
#pragma once

#include <vector>

#include "base/types.h"
#include "platform/dialog/dialog.h"
#include "platform/video/window.h"

// Control ids.
constexpr i32 ZXdriverButtonFirst = 100;  // + driver index
constexpr i32 ZXmodeButtonFirst = 200;    // + position in the mode list
constexpr i32 ZXoptionTripleBuffer = 300;
constexpr i32 ZXoptionTrueColour = 301;
constexpr i32 ZXoptionDeepZ = 302;
constexpr i32 ZXoptionSkipDialog = 310;

// Shows the dialog (style: driver_rules.h). Returns the driver index, with the
// index of the chosen resolution in that driver's own mode list and the
// ZXrenderOpenFlags; -1 without drivers, when cancelled, or when the chosen
// resolution is not in the driver's list.
i32 ZXdriverDialog(PLinstance instance, PLwindow* owner, i32* modeIndex, u32* openFlags, i32 style);
// Builds the mode list and the dialog's template for the registered drivers.
std::vector<u8> ZXdriverBuildTemplate(i32 style);
PLresult ZXdriverDialogProc(PLdialog* dialog, u32 message, PLwparam wParam, PLlparam lParam);
// Selects the driver in the open dialog: its button, the resolutions it
// offers and its chosen one. False (after a message box) when it offers none.
bool ZXdriverFillDialog(PLdialog* dialog, i32 driver);
// Selects the resolution at the mode-list position and sets up the option
// boxes by what fits; the driver's settings are stored.
void ZXdriverShowOptions(PLdialog* dialog, i32 driver, i32 modePosition);
