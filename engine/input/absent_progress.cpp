// Stand-in for the progress dialog: without a dialog a line shows nowhere.

#include "engine/input/absent_progress.h"

__attribute__((weak)) void ZXprogressPrint(const char*, ...) {}
