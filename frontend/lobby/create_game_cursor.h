// "create_game_cursor": the cursor of the create-game form, six cells: the
// name and password fields (0, 1), the local players (2, changed by left
// and right, which the form reads through getStep), the game mode (3) and
// the buttons OK and Back (4, 5); the cells are also the page's item ranks.
#pragma once

#include "frontend/widgets/form_cursor.h"

struct create_game_cursor : form_cursor {
  i32 cursorStep;  // left/right step of this frame on the local-players row: -1, 0, +1
};

constexpr int create_game_cursor_slotGetStep = 4;  // i32 (cursor)
constexpr f32 create_game_cursor_playerShift = 8.0f;  // the frame's shift per step on the players row

// The cell after a move by the UI axes (right, left, up, down in that order);
// *step is the left/right step taken on the local-players row (-1, 0, +1).
i32 create_game_cursor_move(i32 cell, f32 x, f32 y, i32* step);
i32 create_game_cursor_getStep(create_game_cursor* self);
// Creates a cursor over the world's current page and runs its init.
create_game_cursor* create_game_cursor_create();

const ZS_class& create_game_cursor_class();
