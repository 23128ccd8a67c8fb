// "create_channel_cursor": the cursor of the create-channel form, four
// cells: the name and password fields (0, 1) and the buttons OK and Cancel
// (2, 3), which are also the page's item ranks. It moves without a sound.
#pragma once

#include "frontend/widgets/form_cursor.h"

struct create_channel_cursor : form_cursor {};

// The cell after a move by the UI axes (right, left, up, down in that order).
i32 create_channel_cursor_move(i32 cell, f32 x, f32 y);
// Creates a cursor over the world's current page and runs its init.
create_channel_cursor* create_channel_cursor_create();

const ZS_class& create_channel_cursor_class();
