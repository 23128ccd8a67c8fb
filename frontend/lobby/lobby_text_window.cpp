/*
 * Specialises text_window with its own layout, a visible flag and a settable extra line. Set-up
 * and drawing use the same layout constant, and the main state draws nothing while the flag is
 * zero.
 */
#include "frontend/lobby/lobby_text_window.h"

#include "engine/script/shared_ops.h"

namespace {

constexpr text_window_layout kLayout = {{0.0f, 8.0f, 50.0f}, {-200.0f, -700.0f, 0.0f}, 16, 0};

void mainState(lobby_text_window* self) {
  if (self->visible != 0) text_window_draw(self, kLayout);
}

ZS_object* init(lobby_text_window* self) {
  text_window_setUp(self, kLayout);
  return self;
}

// Stores the text in the inherited inputLine. It may be set while the window is hidden, since
// visibility is tested only when drawing.
void setExtraLine(lobby_text_window* self, const ZS_string* text) { ZS_str_assign(self->inputLine, text); }

void setVisible(lobby_text_window* self, i32 flag) { self->visible = flag; }

}  // namespace

const ZS_class& lobby_text_window_class() {
  static const ZS_class cls("lobby_text_window", sizeof(lobby_text_window), 8, &text_window_class(),
                            {
                                {ZS_slotMain, ZS_fn<mainState>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {lobby_text_window_slotSetExtraLine, ZS_fn<setExtraLine>()},
                                {lobby_text_window_slotSetVisible, ZS_fn<setVisible>()},
                            });
  return cls;
}
