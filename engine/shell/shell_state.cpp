// The shell's state: defined here, in the engine, so that the engine and the
// graphics read it without the program that drives it.

#include "engine/shell/shell_state.h"

ZXshellState ZXshell;
PLwindow* ZXmainWindow = nullptr;
u32 ZXgameTimeBase = 0;
u32 ZXframeStartMs = 0;
