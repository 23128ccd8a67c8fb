/*
 * Runs a choice among eight portraits and two page buttons with one selection number. Each main
 * call moves the highlight frame toward the selection's place, lets figure_picker_move change the
 * selection once the frame has arrived, then passes the result to the world's current menu page
 * and handles confirm. The confirmed figure is held by the preview, not by the selection, so the
 * two can differ. Init builds the parts and destroy deletes them before it unlinks the references.
 */
#include "frontend/widgets/figure_picker.h"

#include "engine/script/script_helpers.h"
#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"
#include "frontend/widgets/figure_icon.h"
#include "frontend/widgets/figure_preview.h"
#include "frontend/widgets/highlight_frame.h"
#include "frontend/widgets/menu_list.h"
#include "game/world/input_actions.h"
#include "game/world/world.h"

namespace {

constexpr i32 kRows = 4;

struct target {
  f32 x, y, width, height;
};

// The place and size of the highlight for a selection. Selection 6 is row 2 of the second column,
// so y = 2 * 6 - 11 = 1, the row of its icon. The row spacing repeats the one in
// figure_icon_create and has to change together with it.
target targetOf(i32 selection) {
  if (selection < kRows) return {-16.2f, static_cast<f32>(selection * 6 - 11), 6.0f, 6.0f};
  if (selection < figure_picker_firstButton)
    return {-8.2f, static_cast<f32>((selection - kRows) * 6 - 11), 6.0f, 6.0f};
  if (selection == figure_picker_firstButton) return {-20.0f, 18.0f, 17.0f, 6.0f};
  return {0.5f, 18.0f, 17.0f, 6.0f};
}

// The page is looked up through the world on each call, not through the owner, so it is whichever
// menu is current then. Null without a world.
menu_list* ownerPage(figure_picker* self) {
  auto* w = static_cast<world*>(self->world);
  return w ? static_cast<menu_list*>(w->menu) : nullptr;
}

void buildParts(figure_picker* self) {
  for (i32 column = 0; column < 2; ++column)
    for (i32 row = 0; row < kRows; ++row)
      ZS_objref_assign(&self->icons[column * kRows + row], figure_icon_create(column, row));
  highlight_frame* f = highlight_frame_create();
  const target t = targetOf(self->selection);
  // The frame starts on its target and does not fly in. Its width and height targets are left to
  // main.
  f->position[0] = t.x;
  f->position[1] = t.y;
  ZS_objref_assign(&self->cursor, f);
  ZS_objref_assign(&self->preview, figure_preview_create());
}

void deleteParts(figure_picker* self) {
  // The references stay linked here; destroy unlinks them after this call.
  for (ZS_objref& icon : self->icons)
    if (icon) ZS_obj_delete(icon);
  if (self->cursor) ZS_obj_delete(self->cursor);
  if (self->preview) ZS_obj_delete(self->preview);
}

// Figures end at 7, so 8 and 9 count as buttons. The slot and main share this test.
i32 buttonSelected(figure_picker* self) { return self->selection > 7 ? 1 : 0; }

void main(figure_picker* self) {
  auto* f = static_cast<highlight_frame*>(self->cursor);
  if (f == nullptr) return;
  const target t = targetOf(self->selection);
  f->targetWidth = t.width;
  f->targetHeight = t.height;
  const f32 step = figure_picker_speed * ZS_frame_dt;
  const i32 arrivedX = approachValue(&f->position[0], t.x, step);
  const i32 arrivedY = approachValue(&f->position[1], t.y, step);
  // Kept to detect a move at the end of the call, where a changed selection plays the click.
  const i32 before = self->selection;
  // A held direction gives one step per arrival. The target was computed before the move, so the
  // frame sets off on the next call.
  if (arrivedX && arrivedY) self->selection = figure_picker_move(self->selection, inputAxisX(), inputAxisY());
  menu_list* page = ownerPage(self);
  if (page) {
    menu_list_setHighlight(page, buttonSelected(self) ? self->selection - figure_picker_firstButton : -1);
    menu_list_lock(page);
  }
  // Confirm does not wait for the frame to arrive: it acts on the selection as it stands after
  // this call's move.
  if (inputFire() > 0.0f) {
    menuClickSound();
    if (self->selection < figure_picker_firstButton) {
      // This is where the preview's figure changes; moving over the portraits leaves it alone.
      if (auto* p = static_cast<figure_preview*>(self->preview)) figure_preview_setFigure(p, self->selection);
    } else if (page) {
      const i32 line = self->selection - figure_picker_firstButton;
      menu_list_setHighlight(page, line);
      menu_list_setChosen(page, line);
    }
  }
  if (self->selection != before) menuClickSound();
}

ZS_object* init(figure_picker* self, ZS_object* owner) {
  ZS_objref_assign(&self->owner, owner);
  ZS_objref_assign(&self->world, ZXgetWorld());
  buildParts(self);
  // The slot call needs a world, so it is skipped without one.
  if (auto* w = static_cast<world*>(self->world))
    ZS_slotAs<void(ZS_object*, f32)>(w, world_slotSetBackdropValue)(w, 2.0f);
  return self;
}

void destroy(figure_picker* self) {
  deleteParts(self);
  for (ZS_objref& icon : self->icons) ZS_objref_unlink(&icon);
  ZS_objref_unlink(&self->cursor);
  ZS_objref_unlink(&self->preview);
  ZS_objref_unlink(&self->owner);
  ZS_objref_unlink(&self->world);
}

}  // namespace

// The vertical step works on the result of the horizontal one: from 2, right and up together give
// 6 and then 5. Positive y means up, although screen y grows downward.
i32 figure_picker_move(i32 s, f32 x, f32 y) {
  if (x > 0) {
    // Adding the row count keeps the row: 1 becomes 5. A figure already in the second column
    // stays.
    if (s < kRows) s += kRows;
    else if (s == figure_picker_firstButton) s = figure_picker_secondButton;
  } else if (x < 0) {
    if (s == figure_picker_secondButton) s = figure_picker_firstButton;
    else if (s >= kRows) s -= kRows;
  }
  if (y > 0) {
    if ((s >= 1 && s < kRows) || (s >= kRows + 1 && s < figure_picker_firstButton)) --s;
    else if (s == figure_picker_firstButton) s = kRows - 1;
    else if (s == figure_picker_secondButton) s = figure_picker_firstButton - 1;
  } else if (y < 0) {
    if ((s >= 0 && s < kRows - 1) || (s >= kRows && s < figure_picker_firstButton - 1)) ++s;
    else if (s == kRows - 1) s = figure_picker_firstButton;
    else if (s == figure_picker_firstButton - 1) s = figure_picker_secondButton;
  }
  return s;
}

// Returns the confirmed figure from the preview, not the one under the highlight, and 0 without a
// preview.
i32 figure_picker_getFigure(figure_picker* self) {
  auto* p = static_cast<figure_preview*>(self->preview);
  return p ? figure_preview_getFigure(p) : 0;
}

figure_picker* figure_picker_create(ZS_object* owner) {
  ZS_object* p = ZS_obj_create(figure_picker_class());
  // The cast has to match init's signature, since the slot is called with exactly these arguments.
  ZS_slotAs<ZS_object*(ZS_object*, ZS_object*)>(p, ZS_slotInit)(p, owner);
  return static_cast<figure_picker*>(p);
}

const ZS_class& figure_picker_class() {
  static const ZS_class cls("figure_picker", sizeof(figure_picker), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<main>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                                {figure_picker_slotButtonSelected, ZS_fn<buttonSelected>()},
                                {figure_picker_slotBuildParts, ZS_fn<buildParts>()},
                                {figure_picker_slotDeleteParts, ZS_fn<deleteParts>()},
                                {figure_picker_slotGetFigure, ZS_fn<figure_picker_getFigure>()},
                            },
                            {ZS_pointerField(&figure_picker::icons), ZS_pointerField(&figure_picker::cursor),
                             ZS_pointerField(&figure_picker::preview), ZS_pointerField(&figure_picker::owner),
                             ZS_pointerField(&figure_picker::world)});
  return cls;
}
