// The game's window: one borderless, desktop-sized window that can carry
// OpenGL, and the mouse pointer over it.
//
// A window has a window procedure that its messages are dispatched to
// (platform/video/messages.h). The window knows nothing of what runs in it.
#pragma once

#include <cstdint>

#include "base/types.h"

struct PLwindow;

// The program instance that the Windows form of the game hands to its
// dialogs and devices; this platform has none, so it is always null.
using PLinstance = void*;

using PLwparam = std::uintptr_t;
using PLlparam = std::intptr_t;
using PLresult = std::intptr_t;
using PLwindowProc = PLresult (*)(PLwindow* window, u32 message, PLwparam wParam, PLlparam lParam);

// Creates the window at 0,0 with the desktop's size, without a frame, hidden
// until shown, able to carry OpenGL (where the machine has no OpenGL it is
// created without). Null when no window can be created (PLwindowError tells why).
PLwindow* PLwindowCreate(const char* title, PLwindowProc proc);
void PLwindowDestroy(PLwindow* window);
const char* PLwindowError();

void PLwindowShow(PLwindow* window);
void PLwindowHide(PLwindow* window);
void PLwindowMinimize(PLwindow* window);
bool PLwindowVisible(const PLwindow* window);
bool PLwindowHasOpenGL(const PLwindow* window);
void PLwindowSize(const PLwindow* window, i32* width, i32* height);

// The pointer is shown over the game's windows while the display count is
// at least 0; each call moves the count by one. Returns the new count.
i32 PLcursorShow(bool show);
