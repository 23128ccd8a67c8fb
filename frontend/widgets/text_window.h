// "text_window": a scrolling window of 30 text lines with one extra line
// below them, drawn as a screen overlay. The lobby clients' console window,
// whose extra line is the typed command line.
#pragma once

#include "engine/script/classes/base_nocam.h"
#include "engine/script/strings.h"

constexpr i32 text_window_lineCount = 30;

struct text_window : base_nocam {
  ZS_stringOf<100> lines[text_window_lineCount];  // 0 oldest, 29 newest
  ZS_stringOf<254> inputLine;
  f32 textOrigin[3];
};

constexpr int text_window_slotClear = 4;        // void ()
constexpr int text_window_slotAddLine = 5;      // void (const ZS_string*)
constexpr int text_window_slotSetLastLine = 6;  // void (const ZS_string*)
constexpr int text_window_slotCount = 7;

// The window's set-up and drawing, shared with the classes derived from it.
struct text_window_layout {
  f32 position[3];
  f32 origin[3];
  i32 firstDrawn;    // lines firstDrawn .. 29 are drawn
  u32 inputFlags;    // alignment of the extra line
};
void text_window_setUp(text_window* self, const text_window_layout& layout);
void text_window_draw(text_window* self, const text_window_layout& layout);

// Calls through the slots.
void text_window_addLine(ZS_object* window, const ZS_string* text);
void text_window_setLastLine(ZS_object* window, const ZS_string* text);
void text_window_clear(ZS_object* window);

const ZS_class& text_window_class();
