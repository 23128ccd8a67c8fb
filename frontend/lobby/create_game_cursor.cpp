/*
 * Runs the highlight frame over a six-cell form in which one row takes left and right as a value
 * change instead of a move. Each step aims the frame, lets it travel, and gets the next cell and
 * the row's step from create_game_cursor_move. The step stays in cursorStep until the next move
 * overwrites it, and the getStep slot hands it out.
 */
#include "frontend/lobby/create_game_cursor.h"

#include "engine/script/shared_ops.h"
#include "frontend/screens/front_end.h"
#include "frontend/widgets/highlight_frame.h"
#include "frontend/widgets/menu_list.h"
#include "game/world/input_actions.h"

namespace {

constexpr i32 kPlayersRow = 2;
constexpr i32 kModeRow = 3;
constexpr i32 kFirstButton = 4;
constexpr f32 kButtonX[] = {-18.0f, 18.0f};
constexpr f32 kButtonY = 7.5f;

// The frame's targets for the cell; the players and mode rows keep the
// frame's x and size, so the players row's left/right shifts stay.
void aim(highlight_frame* f, i32 cell) {
  if (cell < kPlayersRow) {
    form_cursor_aimAtTextRow(f, cell);
  } else if (cell < kFirstButton) {
    // Row 2 gives 2 * 3.5 - 10.8 = -3.8 and row 3 gives -0.3.
    f->targetY = static_cast<f32>(cell) * 3.5f - 10.8f;
    f->scale[2] = 0.0f;
  } else {
    form_cursor_aimAtButton(f, kButtonX[cell - kFirstButton], kButtonY);
  }
}

void main(create_game_cursor* self) {
  menu_list* page = form_cursor_page(self);
  auto* f = static_cast<highlight_frame*>(self->cursorFrame);
  if (page == nullptr || f == nullptr) return;
  aim(f, self->cursorCell);
  menu_list_setHighlight(page, self->cursorCell);
  f32 x, y;
  const bool arrived = form_cursor_travel(self, &x, &y);
  const i32 before = self->cursorCell;
  self->cursorCell = create_game_cursor_move(self->cursorCell, x, y, &self->cursorStep);
  // This must come after aim, which leaves targetX alone on the players row, so steps add up: two
  // steps right shift the target by 16. With a step of 0 nothing moves.
  f->targetX += create_game_cursor_playerShift * static_cast<f32>(self->cursorStep);
  if (self->cursorCell != before) {
    menuClickSound();
    if (self->cursorCell < kFirstButton) form_cursor_selectField(self, front_end_slotSelectGameField);
  }
  // Confirm only once the frame stands still (see login_cursor).
  if (!arrived || x != 0 || y != 0 || inputFire() <= 0) return;
  menuClickSound();
  // Cells 0 to 2 jump to OK on a confirm. The mode row is left out of this test, so a confirm
  // there chooses page item 3 just as a button would.
  if (self->cursorCell <= kPlayersRow)
    self->cursorCell = kFirstButton;
  else
    form_cursor_choose(page, self->cursorCell);
}

}  // namespace

i32 create_game_cursor_move(i32 cell, f32 x, f32 y, i32* step) {
  *step = 0;
  if (x > 0) {
    if (cell == kPlayersRow) *step = 1;
    if (cell == 4) cell = 5;
  }
  if (x < 0) {
    if (cell == kPlayersRow) *step = -1;
    // Left from Back goes to OK, and left from OK goes on to the mode row, so 5 becomes 4 and 4
    // becomes 3. Right has no such way out of the buttons.
    if (cell == 4 || cell == 5) --cell;
  }
  if (y > 0) {
    // Up from either button returns to the mode row, whichever button it was. The step was already
    // taken from the cell before this vertical move.
    if (cell >= 1 && cell <= kModeRow) --cell;
    else if (cell >= kFirstButton) cell = kModeRow;
  }
  if (y < 0 && cell <= kModeRow) ++cell;
  return cell;
}

i32 create_game_cursor_getStep(create_game_cursor* self) { return self->cursorStep; }

create_game_cursor* create_game_cursor_create() {
  ZS_object* c = ZS_obj_create(create_game_cursor_class());
  ZS_slotAs<ZS_object*(ZS_object*)>(c, ZS_slotInit)(c);
  return static_cast<create_game_cursor*>(c);
}

const ZS_class& create_game_cursor_class() {
  static const ZS_class cls("create_game_cursor", sizeof(create_game_cursor), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<main>()},
                                {ZS_slotInit, ZS_fn<form_cursor_init>()},
                                {ZS_slotDestroy, ZS_fn<form_cursor_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                                {create_game_cursor_slotGetStep, ZS_fn<create_game_cursor_getStep>()},
                            },
                            {ZS_pointerField(&form_cursor::cursorFrame), ZS_pointerField(&form_cursor::world)});
  return cls;
}
