/*
 * Keeps a vector of text lines, some selectable and some plain labels, and lets the player move a
 * highlight over the selectable ones. Each frame navigation runs first and drawing second, so a
 * step shows at once. The highlight is a rank among the selectable lines, not a line index, and
 * the chosen value is -1 until a choice is made. A choice stops navigation until the value is
 * negative again, which leaves the list's user time to read it. Most work goes through slots, so
 * derived lists can replace single steps.
 */
#include "frontend/widgets/menu_list.h"

#include "engine/core/text_case.h"
#include "engine/script/shared_ops.h"
#include "engine/sound/sound.h"
#include "game/world/input_actions.h"
#include "graphics/matrix.h"
#include "graphics/text/text_natives.h"

namespace {

void initLine(void* element) { static_cast<menu_line*>(element)->text.init(); }

constexpr ZS_typeDesc<1> lineDesc{{0}, {initLine, nullptr, nullptr, nullptr, (sizeof(menu_line) + sizeof(ZSword) - 1) / sizeof(ZSword)}};

// Stores the text upper-cased (the case table keeps 162-166 and 177-179).
void setUpper(menu_line& line, const ZS_string* text) {
  // The text is copied first, so the upper-casing changes the line and not the caller's string.
  ZS_str_assign(line.text, text);
  ZXupperCaseBuffer(line.text.text, line.text.length);
}

i32 sign(f32 v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

void main(menu_list* self) {
  ZS_slotAs<void(ZS_object*)>(self, menu_list_slotNavigate)(self);
  ZS_slotAs<void(ZS_object*)>(self, menu_list_slotDraw)(self);
}

}  // namespace

void menuClickSound() { ZXsoundPlay(menu_clickSound, menu_clickVolume, 0, 0, 0); }

ZS_object* menu_list_init(menu_list* self) {
  base_nocam_init(self);
  for (f32& s : self->scale) s = menu_textScale;
  self->position[2] = menu_depth;
  // Navigation runs only while this is negative; a starting value of 0 would count as a choice
  // already made.
  self->chosen = -1;
  return self;
}

void menu_list_destroy(menu_list* self) { ZS_vec_shrink(&self->lines, lineDesc.words(), menu_list_lineCount(self)); }

i32 menu_list_lineCount(const menu_list* self) { return ZS_vec_count(self->lines); }

menu_line& menu_list_line(menu_list* self, i32 index) { return ZS_vec_at<menu_line>(self->lines, index); }

// Labels and items both come through here. Only selectable lines raise selectableCount, the number
// at which the highlight wraps.
menu_line& menu_list_append(menu_list* self, const ZS_string* text, u32 selectable) {
  ZS_vec_grow(&self->lines, lineDesc.words(), 1);
  menu_line& line = menu_list_line(self, menu_list_lineCount(self) - 1);
  line.selectable = selectable;
  setUpper(line, text);
  if (selectable) ++self->selectableCount;
  return line;
}

void menu_list_removeLastLine(menu_list* self) {
  if (menu_list_lineCount(self) > 0) ZS_vec_shrink(&self->lines, lineDesc.words(), 1);
}

void menu_list_addLabel(menu_list* self, const ZS_string* text) { menu_list_append(self, text, 0); }

// The index counts all lines, labels included, and one out of range is ignored.
void menu_list_setLine(menu_list* self, const ZS_string* text, i32 index) {
  if (index < 0 || index >= menu_list_lineCount(self)) return;
  setUpper(menu_list_line(self, index), text);
}

void menu_list_addItem(menu_list* self, const ZS_string* text) { menu_list_append(self, text, 1); }

void menu_list_setItemText(menu_list* self, i32 n, const ZS_string* text) {
  for (i32 i = 0, rank = 0; i < menu_list_lineCount(self); ++i) {
    menu_line& line = menu_list_line(self, i);
    if (!line.selectable) continue;
    if (rank++ == n) {
      ZS_str_assign(line.text, text);
      return;
    }
  }
}

void menu_list_setHighlight(menu_list* self, i32 i) { self->highlight = i; }
i32 menu_list_getHighlight(menu_list* self) { return self->highlight; }
i32 menu_list_getChosen(menu_list* self) { return self->chosen; }
void menu_list_setChosen(menu_list* self, i32 value) { self->chosen = value; }
// A confirmation (delta 0) chooses the highlighted rank itself; a sideways step gives -1, which
// means no choice. A list whose items react to left and right replaces this slot.
i32 menu_list_chooseAt(menu_list*, i32 index, i32 delta) { return delta == 0 ? index : -1; }
// A locked list ignores input but is still drawn.
void menu_list_lock(menu_list* self) { self->locked = 1; }
void menu_list_unlock(menu_list* self) { self->locked = 0; }
i32 menu_list_isLocked(menu_list* self) { return self->locked; }
i32 menu_list_getLastDeltaX(menu_list* self) { return self->lastStepX; }

// Lets a direction through only when it changes, so holding it gives one step. The inputs 1, 1, 0,
// 1 come out as 1, 0, 0, 1.
void menu_list_edges(menu_list* self, i32* dx, i32* dy) {
  if (*dx == self->lastDirX) {
    *dx = 0;
  } else {
    self->lastDirX = *dx;
  }
  if (*dy == self->lastDirY) {
    *dy = 0;
  } else {
    self->lastDirY = *dy;
  }
}

void menu_list_navigate(menu_list* self) {
  // While locked or after a choice no input is read, so the remembered directions and the last
  // step stay as they were.
  if (self->locked == 1 || self->chosen >= 0) return;
  i32 dx = sign(inputAxisX());
  i32 dy = -sign(inputAxisY());  // up (positive) moves toward the first line
  const bool confirm = inputFire() > 0;
  menu_list_edges(self, &dx, &dy);
  // Kept for getLastDeltaX, so the list's user can tell which way a sideways choice went.
  self->lastStepX = dx;
  auto chooseAt = ZS_slotAs<i32(ZS_object*, i32, i32)>(self, menu_list_slotChooseAt);
  const i32 before = self->highlight;
  if (confirm) {
    self->chosen = chooseAt(self, self->highlight, 0);
    menuClickSound();
  } else if (dx != 0) {
    // The step may return -1; then nothing is chosen and navigation goes on in the next frame.
    self->chosen = chooseAt(self, self->highlight, dx > 0 ? 1 : -1);
    menuClickSound();
  } else {
    // The highlight wraps at both ends. With 3 items, a step down from 2 gives 3 and then 0, and a
    // step up from 0 gives -1 and then 2.
    self->highlight += dy;
    if (self->highlight < 0) {
      self->highlight = self->selectableCount - 1;
    } else if (self->highlight >= self->selectableCount) {
      self->highlight = 0;
    }
  }
  // Comparing with the old rank keeps a list of one item silent when a step wraps back to the same
  // item.
  if (self->highlight != before) menuClickSound();
}

void menu_list_drawText(u32 font, const ZS_string* text, f32 x, f32 y, u32 align) {
  // The font matrix is shared, so it is loaded afresh for each text; otherwise the offsets of
  // earlier texts would add up.
  ZXgetViewMatrix(&ZXfont3Matrix);
  const f32 move[3] = {x, y, 0};
  ZXmatTranslateBy(&ZXfont3Matrix, move);
  ZXfont3PutsPara(font, menu_fontSpacing, text, menu_paragraphWidth, align);
}

void menu_list_draw(menu_list* self) {
  const i32 n = menu_list_lineCount(self);
  // The start moves up by 12 for each line, labels included: 5 lines start at y = -60.
  f32 y = -12.0f * static_cast<f32>(n);
  for (i32 i = 0, rank = 0; i < n; ++i) {
    menu_line& line = menu_list_line(self, i);
    // The rank goes up only on selectable lines, because a label ends the test before rank++ is
    // reached. This matches the counting of the highlight.
    const bool lit = line.selectable && rank++ == self->highlight;
    menu_list_drawText(lit ? menu_fontHighlight : menu_font, line.text, -menu_paragraphWidth / 2, y, menu_alignCentre);
    y += menu_lineSpacing;
  }
}

const ZS_class& menu_list_class() {
  static const ZS_class cls("menu_list", sizeof(menu_list), 8, &base_nocam_class(),
                            {
                                {ZS_slotMain, ZS_fn<main>()},
                                {ZS_slotInit, ZS_fn<menu_list_init>()},
                                {ZS_slotDestroy, ZS_fn<menu_list_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_main_only>()},
                                {menu_list_slotRemoveLastLine, ZS_fn<menu_list_removeLastLine>()},
                                {menu_list_slotAddLabel, ZS_fn<menu_list_addLabel>()},
                                {menu_list_slotSetLine, ZS_fn<menu_list_setLine>()},
                                {menu_list_slotAddItem, ZS_fn<menu_list_addItem>()},
                                {menu_list_slotSetItemText, ZS_fn<menu_list_setItemText>()},
                                {menu_list_slotSetHighlight, ZS_fn<menu_list_setHighlight>()},
                                {menu_list_slotGetHighlight, ZS_fn<menu_list_getHighlight>()},
                                {menu_list_slotGetChosen, ZS_fn<menu_list_getChosen>()},
                                {menu_list_slotSetChosen, ZS_fn<menu_list_setChosen>()},
                                {menu_list_slotChooseAt, ZS_fn<menu_list_chooseAt>()},
                                {menu_list_slotLock, ZS_fn<menu_list_lock>()},
                                {menu_list_slotUnlock, ZS_fn<menu_list_unlock>()},
                                {menu_list_slotIsLocked, ZS_fn<menu_list_isLocked>()},
                                {menu_list_slotNavigate, ZS_fn<menu_list_navigate>()},
                                {menu_list_slotGetLastDeltaX, ZS_fn<menu_list_getLastDeltaX>()},
                                {menu_list_slotDraw, ZS_fn<menu_list_draw>()},
                            },
                            {ZS_pointerField(&menu_list::lines)});
  return cls;
}
