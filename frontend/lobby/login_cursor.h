// "login_cursor": the cursor of the login form, five cells: the name and
// password fields (0, 1) and the buttons OK, New, Cancel (2, 3, 4), which
// are also the page's item ranks.
#pragma once

#include "frontend/widgets/form_cursor.h"

struct login_cursor : form_cursor {};

// The cell after a move by the UI axes (right, left, up, down in that order).
i32 login_cursor_move(i32 cell, f32 x, f32 y);
// Creates a cursor over the world's current page and runs its init.
login_cursor* login_cursor_create();

const ZS_class& login_cursor_class();
