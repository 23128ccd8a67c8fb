// A modal message box: a real dialog where a display exists, else standard error.
#pragma once

enum class PLboxIcon { none, info, warning, stop };

// Text and caption are Windows-1252; they are converted for the display.
void PLmessageBox(const char* text, const char* caption, PLboxIcon icon);

// Tests replace the box (it would block on a display).
using PLmessageBoxHook = void (*)(const char* text, const char* caption, PLboxIcon icon);
void PLsetMessageBoxHook(PLmessageBoxHook hook);
