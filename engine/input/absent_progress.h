// The start-up progress dialog's line, until the dialog is part of the build.
#pragma once

void ZXprogressPrint(const char* format, ...);
