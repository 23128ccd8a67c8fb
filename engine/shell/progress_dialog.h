// The start-up progress dialog: a modeless dialog with a progress bar and
// the last eight status lines, the newest at the bottom. Each start-up step
// prints one line, which also moves the bar on by one step. Without a display
// the lines are traced instead of shown.
#pragma once

#include "base/types.h"
#include "platform/dialog/dialog.h"

constexpr i32 ZXprogressBarId = 1100;
constexpr i32 ZXprogressFirstLineId = 1200;  // the top line; 1207 is the newest
constexpr i32 ZXprogressLineCount = 8;
constexpr i32 ZXprogressStep = 10;
constexpr u32 ZXprogressTextMax = 1000;

// Opens the dialog (closing one that is open); with steps not 0 the bar's
// range is 0 .. steps * ZXprogressStep.
void ZXprogressOpen(PLinstance instance, i32 steps);
PLresult ZXprogressDlgProc(PLdialog* dialog, u32 message, PLwparam wParam, PLlparam lParam);
// While the dialog is open: one step of the bar, the lines one up, the
// formatted line (at most 1000 characters) at the bottom.
void ZXprogressPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ZXprogressClose();
// The open dialog, or null.
PLdialog* ZXprogressDialog();
