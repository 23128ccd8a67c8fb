/*
 * Supplies the common steps of a cursor that slides a highlight frame over a form's cells. A
 * form's update first aims the frame with one of the two aim functions, then calls the travel
 * step, which moves the frame and hands out the axes on arrival. The page is found through the
 * world reference, so init links the world before it looks the page up.
 */
#include "frontend/widgets/form_cursor.h"

#include "engine/script/script_helpers.h"
#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"
#include "frontend/widgets/highlight_frame.h"
#include "frontend/widgets/menu_list.h"
#include "game/world/input_actions.h"
#include "game/world/world.h"

ZS_object* form_cursor_init(form_cursor* self) {
  ZS_objref_assign(&self->world, ZXgetWorld());
  ZS_objref_assign(&self->cursorFrame, highlight_frame_create());
  if (menu_list* page = form_cursor_page(self)) {
    menu_list_lock(page);
    menu_list_setHighlight(page, -1);
  }
  return self;
}

void form_cursor_destroy(form_cursor* self) {
  // Deletion comes before the unlink, which gives up the reference to the frame.
  if (self->cursorFrame != nullptr) ZS_obj_delete(self->cursorFrame);
  ZS_objref_unlink(&self->cursorFrame);
  ZS_objref_unlink(&self->world);
}

menu_list* form_cursor_page(form_cursor* self) {
  auto* w = static_cast<world*>(self->world);
  return w ? static_cast<menu_list*>(w->menu) : nullptr;
}

void form_cursor_aimAtTextRow(highlight_frame* f, i32 cell) {
  f->targetX = -27.0f;
  // Rows are 3.5 units apart: cell 2 gives 7 - 10.8 = -3.8.
  f->targetY = static_cast<f32>(cell) * 3.5f - 10.8f;
  f->targetWidth = 4.0f;
  f->targetHeight = 4.0f;
  f->scale[2] = 0.0f;
}

void form_cursor_aimAtButton(highlight_frame* f, f32 x, f32 y) {
  f->targetX = x;
  f->targetY = y;
  f->targetWidth = 20.0f;
  f->targetHeight = 4.0f;
  // Both aim functions set this scale, so nothing of the previous cell's kind remains when the
  // cursor changes between rows and buttons.
  f->scale[2] = 1.0f;
}

bool form_cursor_travel(form_cursor* self, f32* x, f32* y) {
  auto* f = static_cast<highlight_frame*>(self->cursorFrame);
  *x = 0;
  *y = 0;
  if (f == nullptr) return false;
  const f32 step = form_cursor_speed * ZS_frame_dt;
  const i32 arrivedX = approachValue(&f->position[0], f->targetX, step);
  const i32 arrivedY = approachValue(&f->position[1], f->targetY, step);
  // Axes are handed out only on arrival, so a held direction moves one cell per trip.
  if (!arrivedX || !arrivedY) return false;
  *x = inputAxisX();
  *y = inputAxisY();
  return true;
}

// The slot passed in must take an object and an i32. Without a world or a front end nothing
// happens.
void form_cursor_selectField(form_cursor* self, int frontEndSlot) {
  auto* w = static_cast<world*>(self->world);
  ZS_object* fe = w ? w->frontEnd : nullptr;
  if (fe) ZS_slotAs<void(ZS_object*, i32)>(fe, frontEndSlot)(fe, self->cursorCell);
}

// The number reaches the page unchanged, so it has to be the page's own item number.
void form_cursor_choose(menu_list* page, i32 cell) {
  menu_list_setHighlight(page, cell);
  menu_list_setChosen(page, cell);
}
