/*
 * Keeps 30 lines of text that scroll up as new ones arrive and draws the newest of them with an
 * input line below. Set-up and drawing take a layout, so a derived class can reuse both with other
 * numbers. The outside helpers go through the slot table and so reach the window's own class.
 */
#include "frontend/widgets/text_window.h"

#include "engine/script/shared_ops.h"
#include "graphics/matrix.h"
#include "graphics/text/text_natives.h"

namespace {

constexpr u32 kFont = 0x10001001;
constexpr f32 kCharSize = 0.1f;
constexpr f32 kWidth = 1000.0f;
constexpr f32 kLineStep = 24.0f;
constexpr u32 kCentred = 2;

constexpr text_window_layout kLayout = {{0.0f, 8.0f, 65.0f}, {-500.0f, -384.0f, 0.0f}, 23, kCentred};

void mainState(text_window* self) { text_window_draw(self, kLayout); }

ZS_object* init(text_window* self) {
  text_window_setUp(self, kLayout);
  return self;
}

// Empties the 30 lines but leaves inputLine as it is.
void clear(text_window* self) {
  for (auto& line : self->lines) ZS_str_set(line, "");
}

void addLine(text_window* self, const ZS_string* text) {
  for (i32 i = 1; i < text_window_lineCount; ++i) ZS_str_assign(self->lines[i - 1], self->lines[i]);
  ZS_str_assign(self->lines[text_window_lineCount - 1], text);
}

// Replaces the newest of the 30 lines, not inputLine.
void setLastLine(text_window* self, const ZS_string* text) { ZS_str_assign(self->lines[text_window_lineCount - 1], text); }

void moveAlongY(f32 units) {
  const f32 move[3] = {0.0f, units, 0.0f};
  ZXmatTranslateBy(&ZXfont3Matrix, move);
}

}  // namespace

void text_window_setUp(text_window* self, const text_window_layout& layout) {
  base_nocam_init(self);
  for (auto& line : self->lines) line.init();
  self->inputLine.init();
  for (int i = 0; i < 3; ++i) {
    self->scale[i] = 0.1f;
    self->position[i] = layout.position[i];
    self->textOrigin[i] = layout.origin[i];
  }
}

void text_window_draw(text_window* self, const text_window_layout& layout) {
  // Starting from the view matrix on each draw keeps the moves below from adding up over frames.
  ZXgetViewMatrix(&ZXfont3Matrix);
  ZXmatTranslateBy(&ZXfont3Matrix, self->textOrigin);
  for (i32 i = 0; i < text_window_lineCount; ++i) {
    if (i >= layout.firstDrawn) ZXfont3PutsPara(kFont, kCharSize, self->lines[i], kWidth, 0);
    moveAlongY(kLineStep);
  }
  // The extra step leaves a blank row: inputLine stands at -384 + 31 * 24 = 360.
  moveAlongY(kLineStep);
  ZXfont3PutsPara(kFont, kCharSize, self->inputLine, kWidth, layout.inputFlags);
}

void text_window_addLine(ZS_object* window, const ZS_string* text) {
  ZS_slotAs<void(ZS_object*, const ZS_string*)>(window, text_window_slotAddLine)(window, text);
}

void text_window_setLastLine(ZS_object* window, const ZS_string* text) {
  ZS_slotAs<void(ZS_object*, const ZS_string*)>(window, text_window_slotSetLastLine)(window, text);
}

void text_window_clear(ZS_object* window) { ZS_slotAs<void(ZS_object*)>(window, text_window_slotClear)(window); }

const ZS_class& text_window_class() {
  static const ZS_class cls("text_window", sizeof(text_window), 8, &base_nocam_class(),
                            {
                                {ZS_slotMain, ZS_fn<mainState>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<ZXnop>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_main_only>()},
                                {text_window_slotClear, ZS_fn<clear>()},
                                {text_window_slotAddLine, ZS_fn<addLine>()},
                                {text_window_slotSetLastLine, ZS_fn<setLastLine>()},
                            });
  return cls;
}
