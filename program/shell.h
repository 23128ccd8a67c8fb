// The shell of the game program: the entry, the start-up that opens every
// engine service in a fixed order, the main window's procedure, the frame
// loop and the exit sequence. Everything here runs on the main thread.
#pragma once

#include "base/types.h"
#include "engine/shell/shell_state.h"
#include "platform/video/window.h"

// The input step of a frame: the capture for the key-binding editor when it
// is requested, else the poll.
void ZXrunInputStep();

// The program entry; returns the process exit code: 10 when DirectX is too
// old, else 0 (a fatal error ends the process with 250).
int ZXwinMain(int argc, char** argv);
bool ZXcheckDirectX();
// The start-up sequence; false when no render driver was chosen.
bool ZXstartup(PLinstance instance);
// Dispatches every queued message; then, with wait set and the application
// (still) inactive, blocks for exactly one. False as soon as the quit message
// comes.
bool ZXpumpMessages(bool wait);
PLresult ZXwndProc(PLwindow* window, u32 message, PLwparam wParam, PLlparam lParam);
bool ZXinitDisplay();
// Creates object 0 ("initexit") and object 1 ("world") and runs their init.
bool ZXstartObjects();
void ZXhideWindowOnCrash();
// Calls the snapshot operation (initexit_slotAfterLoad, ...BeforeSave or
// ...AfterSave) of the first "initexit" object with the name.
void ZXbroadcastInitExit(int operation, const char* name);
void ZXminimize(PLwindow* window);
bool ZXfalse();
void ZXstatsKeyCheck();

// Runs frames until the quit message; ZXrunFrame is one pass while active.
void ZXframeLoop();
void ZXrunFrame();
void ZXexitSequence();

// The memory cache's size for a machine with that much physical memory.
u32 ZXcacheSize(u64 physicalBytes, bool lowMemorySimulated);
