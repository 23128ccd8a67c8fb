// What the three cursors of the lobby's small forms share: the fields, the
// init and destroy, and the steps of their update that do not depend on the
// form. A form is text fields in rows above a row of buttons; its page does
// not navigate itself: the cursor locks it, moves its highlight frame over
// the cells with the UI axes, tells the front end which field receives the
// typing, and chooses the page's button items on confirm.
#pragma once

#include "engine/script/objrefs.h"

struct highlight_frame;
struct menu_list;

struct form_cursor : ZS_object {
  ZS_objref cursorFrame;  // the highlight_frame over the cell, owned
  i32 cursorCell;         // the cell under the cursor; 0 at creation
  ZS_objref world;        // the world object (its current page is the form's page)
};

constexpr f32 form_cursor_speed = 30.0f;  // screen units a second the frame travels

// init (the three classes' shared slot): the world, a new frame, the
// world's current page locked with no highlight.
ZS_object* form_cursor_init(form_cursor* self);
// destroy (shared): deletes the frame and releases both references.
void form_cursor_destroy(form_cursor* self);

// The world's current page, null without one.
menu_list* form_cursor_page(form_cursor* self);
// A text row's targets: left of the row's field, a small square, flat.
void form_cursor_aimAtTextRow(highlight_frame* f, i32 cell);
// A button's targets: centred on it, 20 x 4.
void form_cursor_aimAtButton(highlight_frame* f, f32 x, f32 y);
// Moves the frame toward its targets; true when it has arrived in this
// frame, and then *x and *y are the UI axes, otherwise both are 0.
bool form_cursor_travel(form_cursor* self, f32* x, f32* y);
// The front end's field selection for the cell: slot (front end, i32 field).
void form_cursor_selectField(form_cursor* self, int frontEndSlot);
// The confirm of a button cell: the page's highlight and chosen item.
void form_cursor_choose(menu_list* page, i32 cell);
