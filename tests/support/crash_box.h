// Death tests: the crash box goes to standard error instead of a dialog.
#pragma once

#include <cstdio>

#include "platform/dialog/message_box.h"

inline void KFcrashBoxToStderr() {
  PLsetMessageBoxHook([](const char* text, const char* caption, PLboxIcon) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
  });
}
