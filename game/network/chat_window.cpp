/*
 * Keeps ten chat lines as a scrolling list and draws the last four every frame. Adding a line
 * shifts the list and restarts a countdown, which the main state runs down by the frame time. When
 * it expires, empty lines are pushed through the same add function until the visible part is
 * blank.
 */
#include "game/network/chat_window.h"

#include "engine/script/shared_ops.h"
#include "engine/stats/clock.h"
#include "graphics/matrix.h"
#include "graphics/text/text_natives.h"

namespace {

constexpr f32 kPosition[3] = {35.0f, 1.0f, 35.0f};
constexpr f32 kScale = 0.1f;
constexpr f32 kTextOrigin[3] = {-500.0f, -384.0f, 0.0f};
constexpr f32 kLineStep = 24.0f;
constexpr u32 kFont = 0x10001001;
constexpr f32 kSpacing = 0.1f;
constexpr f32 kWidth = 1000.0f;
constexpr u32 kFlags = 0;

// The row is the index in the whole list, so the four visible lines use rows 6 to 9, from y = -384
// + 144 = -240 down to -168.
void drawLine(i32 row, const ZS_string* text) {
  const f32 at[3] = {kTextOrigin[0], kTextOrigin[1] + kLineStep * static_cast<f32>(row), kTextOrigin[2]};
  ZXgetViewMatrix(&ZXfont3Matrix);
  ZXmatTranslateBy(&ZXfont3Matrix, at);
  ZXfont3PutsPara(kFont, kSpacing, text, kWidth, kFlags);
}

}  // namespace

ZS_object* chat_window_init(chat_window* self) {
  for (auto& line : self->lines) line.init();
  self->spare.init();
  base_nocam_init(self);
  for (int k = 0; k < 3; ++k) self->position[k] = kPosition[k];
  for (f32& s : self->scale) s = kScale;
  return self;
}

void chat_window_main(chat_window* self) {
  // A timer of 0 means idle, which keeps the clearing from running again on later frames.
  if (self->fadeTimer > 0.0f) {
    self->fadeTimer -= ZS_frame_dt;
    if (self->fadeTimer <= 0.0f) {
      ZS_stringOf<1> empty;
      empty.init();
      for (i32 k = 0; k < chat_window_shownLines; ++k) chat_window_addLine(self, empty);
      // Must follow the loop: chat_window_addLine sets the timer back to eight seconds, and the
      // blank window would otherwise be cleared over and over.
      self->fadeTimer = 0.0f;
    }
  }
  for (i32 k = chat_window_lineCount - chat_window_shownLines; k < chat_window_lineCount; ++k)
    drawLine(k, self->lines[k]);
}

void chat_window_addLine(chat_window* self, const ZS_string* text) {
  // Copies in ascending order, so a line is read before it is overwritten; the oldest line, at
  // index 0, drops out.
  for (i32 k = 0; k + 1 < chat_window_lineCount; ++k) ZS_str_assign(self->lines[k], self->lines[k + 1]);
  ZS_str_assign(self->lines[chat_window_lineCount - 1], text);
  self->fadeTimer = chat_window_showSeconds;
}

// Replaces the newest line without scrolling and leaves the countdown as it is.
void chat_window_setLastLine(chat_window* self, const ZS_string* text) {
  ZS_str_assign(self->lines[chat_window_lineCount - 1], text);
}

const ZS_class& chat_window_class() {
  static const ZS_class cls("chat_window", sizeof(chat_window), ZS_runLevelMax, &base_nocam_class(),
                            {
                                {ZS_slotMain, ZS_fn<chat_window_main>()},
                                {ZS_slotInit, ZS_fn<chat_window_init>()},
                                {ZS_slotDestroy, ZS_fn<ZXnop>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_main_only>()},
                                {chat_window_slotAddLine, ZS_fn<chat_window_addLine>()},
                                {chat_window_slotSetLastLine, ZS_fn<chat_window_setLastLine>()},
                            });
  return cls;
}
