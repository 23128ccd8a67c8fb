// "chat_window": the overlay that shows the chat lines received in a network
// round. The arena makes it on the first line and feeds it two lines a
// message (the sender's name and ":", then the text). The four newest of
// its ten lines are drawn; eight seconds without a new line clear them.
#pragma once

#include "engine/script/classes/base_nocam.h"
#include "engine/script/strings.h"

constexpr i32 chat_window_lineCount = 10;
constexpr i32 chat_window_shownLines = 4;
constexpr f32 chat_window_showSeconds = 8.0f;

struct chat_window : base_nocam {
  f32 fadeTimer;  // seconds until the shown lines clear
  ZS_stringOf<100> lines[chat_window_lineCount];  // the oldest first
  ZS_stringOf<254> spare;
};

constexpr int chat_window_slotAddLine = ZS_slotFirstOwn + 0;      // void (w, const ZS_string*)
constexpr int chat_window_slotSetLastLine = ZS_slotFirstOwn + 1;  // void (w, const ZS_string*)

ZS_object* chat_window_init(chat_window* self);
void chat_window_main(chat_window* self);
// The lines move up by one; the text becomes the last; the lines show for eight seconds.
void chat_window_addLine(chat_window* self, const ZS_string* text);
void chat_window_setLastLine(chat_window* self, const ZS_string* text);

const ZS_class& chat_window_class();
