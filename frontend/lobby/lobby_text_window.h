// "lobby_text_window": the chat window of the lobby client, a text_window
// at another place that draws only while visible, with the chat entry line
// as its extra line.
#pragma once

#include "frontend/widgets/text_window.h"

struct lobby_text_window : text_window {
  i32 visible;
};

constexpr int lobby_text_window_slotSetExtraLine = text_window_slotCount + 0;  // void (const ZS_string*)
constexpr int lobby_text_window_slotSetVisible = text_window_slotCount + 1;    // void (i32)
constexpr int lobby_text_window_slotCount = text_window_slotCount + 2;

const ZS_class& lobby_text_window_class();
