/*
 * Steers a highlight frame over two text rows and two buttons and turns a confirm into the page's
 * chosen item. Each step aims the frame at the current cell, lets form_cursor_travel move it, and
 * passes the axes it reports to create_channel_cursor_move, which holds the cell rules and touches
 * no state. Set-up and teardown come from form_cursor.
 */
#include "frontend/lobby/create_channel_cursor.h"

#include "engine/script/shared_ops.h"
#include "frontend/screens/front_end.h"
#include "frontend/widgets/highlight_frame.h"
#include "frontend/widgets/menu_list.h"
#include "game/world/input_actions.h"

namespace {

constexpr i32 kFirstButton = 2;
constexpr f32 kButtonX[] = {-18.0f, 18.0f};
constexpr f32 kButtonY = -0.7f;

void main(create_channel_cursor* self) {
  menu_list* page = form_cursor_page(self);
  auto* f = static_cast<highlight_frame*>(self->cursorFrame);
  if (page == nullptr || f == nullptr) return;
  if (self->cursorCell < kFirstButton)
    form_cursor_aimAtTextRow(f, self->cursorCell);
  else
    form_cursor_aimAtButton(f, kButtonX[self->cursorCell - kFirstButton], kButtonY);
  menu_list_setHighlight(page, self->cursorCell);
  f32 x, y;
  const bool arrived = form_cursor_travel(self, &x, &y);
  const i32 before = self->cursorCell;
  self->cursorCell = create_channel_cursor_move(self->cursorCell, x, y);
  if (self->cursorCell != before && self->cursorCell < kFirstButton)
    form_cursor_selectField(self, front_end_slotSelectChannelField);
  // Confirm only once the frame stands still (see login_cursor).
  if (!arrived || x != 0 || y != 0 || inputFire() <= 0) return;
  // A confirm on a field does not submit the form: it jumps to OK (cell 2), and a second confirm
  // there chooses the item.
  if (self->cursorCell < kFirstButton)
    self->cursorCell = kFirstButton;
  else
    form_cursor_choose(page, self->cursorCell);
}

}  // namespace

// The x tests run before the y tests on the same cell, so a diagonal applies both: cell 2 with
// right and up becomes 3, then 1. Up from either button lands on the password row, and down from
// that row lands on OK.
i32 create_channel_cursor_move(i32 cell, f32 x, f32 y) {
  if (x > 0 && cell == 2) cell = 3;
  if (x < 0 && cell == 3) cell = 2;
  if (y > 0 && cell >= 1) cell = cell == 1 ? 0 : 1;
  if (y < 0 && cell <= 1) ++cell;
  return cell;
}

create_channel_cursor* create_channel_cursor_create() {
  ZS_object* c = ZS_obj_create(create_channel_cursor_class());
  ZS_slotAs<ZS_object*(ZS_object*)>(c, ZS_slotInit)(c);
  return static_cast<create_channel_cursor*>(c);
}

const ZS_class& create_channel_cursor_class() {
  static const ZS_class cls("create_channel_cursor", sizeof(create_channel_cursor), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<main>()},
                                {ZS_slotInit, ZS_fn<form_cursor_init>()},
                                {ZS_slotDestroy, ZS_fn<form_cursor_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                            },
                            {ZS_pointerField(&form_cursor::cursorFrame), ZS_pointerField(&form_cursor::world)});
  return cls;
}
