#include "frontend/widgets/setup_grid.h"

#include "engine/script/script_helpers.h"
#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"
#include "frontend/screens/front_end.h"
#include "frontend/widgets/highlight_frame.h"
#include "frontend/widgets/menu_list.h"
#include "frontend/widgets/setup_bar_sprite.h"
#include "frontend/widgets/setup_figure_icon.h"
#include "game/world/input_actions.h"
#include "game/world/world.h"

namespace {

constexpr i32 kItemContinue = 0, kItemCancel = 1, kItemMode = 2;

struct Target {
  f32 x, y, width, height;
};

// A player line's frame stands round the name column (clear of the number,
// the portrait and the team bar), so moving between lines only moves it up
// or down; the MODE frame holds the label and the mode's name below it,
// clear of the lines' team bars on its left.
Target targetOf(i32 cell) {
  switch (cell) {
    case setup_grid_cancel: return {-10.0f, 18.0f, 20.0f, 4.0f};
    case setup_grid_continue: return {10.0f, 18.0f, 20.0f, 4.0f};
    case setup_grid_mode: return {15.9f, 6.1f, 14.4f, 8.2f};
    default: return {-11.6f, static_cast<f32>(cell) * 3.5f - 10.8f, 15.0f, 3.6f};
  }
}

// The page item a button cell stands for, -1 for a player line.
i32 itemOf(i32 cell) {
  switch (cell) {
    case setup_grid_cancel: return kItemCancel;
    case setup_grid_continue: return kItemContinue;
    case setup_grid_mode: return kItemMode;
    default: return -1;
  }
}

menu_list* pageOf(setup_grid* self) {
  world* w = static_cast<world*>(self->world);
  return w == nullptr ? nullptr : static_cast<menu_list*>(w->menu);
}

// The cell after a move; positive y is up.
i32 moved(i32 s, i32 dx, i32 dy, bool modeCell) {
  const bool line = s >= 0 && s < setup_grid_lines;
  if (dx > 0) {
    if (line && modeCell) s = setup_grid_mode;
    else if (s == setup_grid_cancel) s = setup_grid_continue;
  } else if (dx < 0) {
    if (s == setup_grid_continue) s = setup_grid_cancel;
    else if (s == setup_grid_mode && modeCell) s = 5;
  }
  const bool lineNow = s >= 0 && s < setup_grid_lines;
  if (dy > 0) {
    if (lineNow && s >= 1) --s;
    else if (s == setup_grid_cancel) s = 7;
    else if (s == setup_grid_continue && modeCell) s = setup_grid_mode;
  } else if (dy < 0) {
    if (lineNow && s <= 6) ++s;
    else if (s == 7) s = setup_grid_cancel;
    else if (s == setup_grid_mode && modeCell) s = setup_grid_continue;
  }
  return s;
}

i32 sign(f32 v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); }

}  // namespace

void setup_grid_main(setup_grid* self) { ZS_slotAs<void(ZS_object*)>(self, setup_grid_slotUpdate)(self); }

ZS_object* setup_grid_init(setup_grid* self, i32 initialSelection) {
  self->setupSelection = initialSelection;
  ZS_objref_assign(&self->world, ZXgetWorld());
  for (i32 n = 0; n < setup_grid_lines; ++n) {
    ZS_objref_assign(&self->setupFigureIcons[n], setup_figure_icon_create(n));
    ZS_objref_assign(&self->setupTeamSprites[n], setup_bar_sprite_create(n));
  }
  // The frame flies in to its first cell; until it arrives no input is
  // read, so the key that opened the screen does not act on the grid.
  highlight_frame* f = highlight_frame_create();
  ZS_objref_assign(&self->setupFrame, f);
  if (menu_list* page = pageOf(self)) {
    menu_list_lock(page);
    menu_list_setHighlight(page, -1);
  }
  return self;
}

void setup_grid_destroy(setup_grid* self) {
  for (i32 n = 0; n < setup_grid_lines; ++n) {
    if (self->setupFigureIcons[n] != nullptr) ZS_obj_delete(self->setupFigureIcons[n]);
    if (self->setupTeamSprites[n] != nullptr) ZS_obj_delete(self->setupTeamSprites[n]);
    ZS_objref_unlink(&self->setupFigureIcons[n]);
    ZS_objref_unlink(&self->setupTeamSprites[n]);
  }
  if (self->setupFrame != nullptr) ZS_obj_delete(self->setupFrame);
  ZS_objref_unlink(&self->setupFrame);
  ZS_objref_unlink(&self->world);
}

void setup_grid_update(setup_grid* self, const setup_grid_kind& kind) {
  world* w = static_cast<world*>(self->world);
  menu_list* page = pageOf(self);
  if (kind.needsPage && page == nullptr) return;
  auto* frame = static_cast<highlight_frame*>(self->setupFrame);
  if (frame == nullptr) return;
  const i32 item = itemOf(self->setupSelection);
  if (page != nullptr) menu_list_setHighlight(page, item);
  const Target t = targetOf(self->setupSelection);
  frame->targetX = t.x;
  frame->targetY = t.y;
  frame->targetWidth = t.width;
  frame->targetHeight = t.height;
  const f32 step = setup_grid_frameSpeed * ZS_frame_dt;
  const i32 arrivedX = approachValue(&frame->position[0], t.x, step);
  const i32 arrivedY = approachValue(&frame->position[1], t.y, step);
  const f32 ax = arrivedX && arrivedY ? inputAxisX() : 0.0f;
  const f32 ay = arrivedX && arrivedY ? inputAxisY() : 0.0f;

  const i32 before = self->setupSelection;
  self->setupSelection = moved(before, sign(ax), sign(ay), kind.modeCell);
  front_end* fe = w == nullptr ? nullptr : static_cast<front_end*>(w->frontEnd);
  if (self->setupSelection != before) {
    menuClickSound();
    if (self->setupSelection < setup_grid_lines && fe != nullptr) {
      ZS_stringOf<254> name;
      name.init();
      ZS_slotAs<void(ZS_object*, i32, ZS_string*)>(fe, kind.nameSlot)(fe, self->setupSelection, name);
      ZS_slotAs<void(ZS_object*, const ZS_string*)>(fe, front_end_slotSetNameBuffer)(fe, name);
    }
  }

  // The confirm that chose the previous screen's item is still in this
  // frame when the grid is made: the grid takes none in its first frame.
  if (self->timeInState == 0.0f) return;
  if (ax != 0.0f || ay != 0.0f || inputFire() <= 0.0f) return;
  menuClickSound();
  const i32 s = self->setupSelection;
  if (s < setup_grid_lines) {
    if (fe != nullptr) ZS_slotAs<void(ZS_object*, i32)>(fe, kind.toggleSlot)(fe, s);
    return;
  }
  const i32 chosen = itemOf(s);
  if (page != nullptr && chosen >= 0) {
    menu_list_setHighlight(page, chosen);
    menu_list_setChosen(page, chosen);
  }
}

i32 setup_grid_getSelection(setup_grid* self) { return self->setupSelection; }

void setup_grid_setTeamImage(setup_grid* self, i32 line, i32 team) {
  if (line < 0 || line >= setup_grid_lines || team < 0 || team > 3) return;
  auto* bar = static_cast<setup_bar_sprite*>(self->setupTeamSprites[line]);
  if (bar != nullptr) setup_bar_sprite_setImage(bar, team);
}

setup_grid* setup_grid_create(const ZS_class& cls, i32 initialSelection) {
  ZS_object* o = ZS_obj_create(cls);
  return static_cast<setup_grid*>(ZS_slotAs<ZS_object*(ZS_object*, i32)>(o, ZS_slotInit)(o, initialSelection));
}
