/*
 * Adds lines at fixed positions to the centred text list and picks which of the two drawings shows
 * them. Each frame main runs navigation, list drawing and positioned drawing, and autoLayout
 * silences one of the drawings. The first positioned line clears that flag, which also moves
 * menu_page_navigateAll from the list's own navigation to the summed controls of the players.
 * Derived pages reuse the line loop with their own highlight test.
 */
#include "frontend/widgets/menu_page.h"

#include "engine/script/key_queue.h"
#include "engine/script/shared_ops.h"
#include "game/world/input_actions.h"

namespace {

void main(menu_page* self) {
  // Navigation runs first, so the drawings show the highlight it has just moved. The calls go
  // through the slots so that a derived class's replacements run.
  ZS_slotAs<void(ZS_object*)>(self, menu_list_slotNavigate)(self);
  ZS_slotAs<void(ZS_object*)>(self, menu_list_slotDraw)(self);
  ZS_slotAs<void(ZS_object*)>(self, menu_page_slotDrawPositioned)(self);
}

void drawAuto(menu_page* self) {
  if (self->autoLayout == 1) menu_list_draw(self);
}

bool litItem(menu_page* self, i32, i32 rank, const menu_line& line) {
  // A label is handed the rank of the next item, so without the selectable test a label just above
  // the highlighted item would light up too.
  return line.selectable && rank == self->highlight;
}

void drawPositioned(menu_page* self) { menu_page_drawLines(self, litItem); }

}  // namespace

ZS_object* menu_page_init(menu_page* self) {
  menu_list_init(self);
  self->autoLayout = 1;
  ZXkeyClear();  // keys typed before the page opened never reach its screen
  return self;
}

void menu_page_addTextAt(menu_page* self, const ZS_string* text, f32 x, f32 y) {
  menu_line& line = menu_list_append(self, text, 0);
  line.x = x;
  line.y = y;
  self->autoLayout = 0;
}

void menu_page_addItemAt(menu_page* self, const ZS_string* text, f32 x, f32 y) {
  menu_line& line = menu_list_append(self, text, 1);
  line.x = x;
  line.y = y;
  self->autoLayout = 0;
}

void menu_page_markLine(menu_page* self, i32 index) {
  if (index >= 0 && index < menu_list_lineCount(self)) menu_list_line(self, index).mark = 1;
}

void menu_page_navigateAll(menu_page* self) {
  if (self->autoLayout == 1) {
    menu_list_navigate(self);
    return;
  }
  // A choice already made blocks further input until chosen is set back below 0.
  if (self->locked == 1 || self->chosen >= 0) return;
  i32 dx = 0, dy = 0, confirms = 0;
  for (i32 p = 0; p < inputSetCount; ++p) {
    const f32 x = inputValue(inputAction(p, inputOffsetX)), y = inputValue(inputAction(p, inputOffsetY));
    dx += x > 0 ? 1 : (x < 0 ? -1 : 0);
    // The y sign is turned round: a negative reading adds 1, towards higher ranks. Opposite
    // directions from two players cancel out.
    dy += y < 0 ? 1 : (y > 0 ? -1 : 0);
    if (inputValue(inputAction(p, inputOffsetBomb)) > 0) ++confirms;
  }
  menu_list_edges(self, &dx, &dy);
  auto chooseAt = ZS_slotAs<i32(ZS_object*, i32, i32)>(self, menu_list_slotChooseAt);
  // A confirm outranks left/right, which outranks up/down. The chooseAt slot turns the highlight
  // and a delta of 0, 1 or -1 into the value stored as chosen.
  if (confirms > 0) {
    self->chosen = chooseAt(self, self->highlight, 0);
  } else if (dx != 0) {
    self->chosen = chooseAt(self, self->highlight, dx > 0 ? 1 : -1);
  } else {
    const i32 next = self->highlight + dy;
    if (next >= 0 && next < self->selectableCount) self->highlight = next;
  }
}

void menu_page_drawLines(menu_page* self, bool (*lit)(menu_page*, i32, i32, const menu_line&)) {
  if (self->autoLayout != 0) return;
  for (i32 i = 0, rank = 0; i < menu_list_lineCount(self); ++i) {
    menu_line& line = menu_list_line(self, i);
    // The skip comes before the rank count, so an unplaced item takes no rank: of items at (0, 0),
    // (5, 8) and (5, 12), the last two get ranks 0 and 1.
    if (line.x == 0.0f && line.y == 0.0f) continue;
    const bool highlighted = lit(self, i, rank, line);
    if (line.selectable) ++rank;
    menu_list_drawText(highlighted ? menu_fontHighlight : menu_font, line.text, line.x, line.y,
                       line.mark == 1 ? menu_alignLeft : menu_alignCentre);
  }
}

i32 menu_page_lookupState(u32 stateId) { return ZS_state_lookup_main_only(stateId); }

menu_page* menu_page_create(const ZS_class& cls) {
  ZS_object* page = ZS_obj_create(cls);
  // Init goes through the slot, so a derived page's own init runs.
  ZS_slotAs<ZS_object*(ZS_object*)>(page, ZS_slotInit)(page);
  return static_cast<menu_page*>(page);
}

const ZS_class& menu_page_class() {
  static const ZS_class cls("menu_page", sizeof(menu_page), 8, &menu_list_class(),
                            {
                                {ZS_slotMain, ZS_fn<main>()},
                                {ZS_slotInit, ZS_fn<menu_page_init>()},
                                {ZS_slotLookupState, ZS_fn<menu_page_lookupState>()},
                                {menu_list_slotDraw, ZS_fn<drawAuto>()},
                                {menu_page_slotAddTextAt, ZS_fn<menu_page_addTextAt>()},
                                {menu_page_slotAddItemAt, ZS_fn<menu_page_addItemAt>()},
                                {menu_page_slotMarkLine, ZS_fn<menu_page_markLine>()},
                                {menu_page_slotNavigateAll, ZS_fn<menu_page_navigateAll>()},
                                {menu_page_slotDrawPositioned, ZS_fn<drawPositioned>()},
                            });
  return cls;
}
