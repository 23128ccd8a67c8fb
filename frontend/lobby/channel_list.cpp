/*
 * Shows a scrolling list of lobby channels or games on a page of its own, with a highlight frame
 * over the selected row. Each frame the main state counts down a pause, eases the frame towards
 * its row and reads the direction input once the frame has arrived. A changed row rebuilds the
 * whole page from the client, since no copy of the entries is kept. The row selects a list entry,
 * while the column selects an item on the surrounding screen's page. The row_list functions take
 * the kind as a parameter, and the channel class binds them to kChannels.
 */
#include "frontend/lobby/channel_list.h"

#include <algorithm>
#include <cstring>

#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"
#include "engine/text/translations.h"
#include "frontend/lobby/tbgs_client.h"
#include "frontend/widgets/highlight_frame.h"
#include "frontend/widgets/menu_page.h"
#include "game/world/input_actions.h"
#include "game/world/world.h"

namespace {

constexpr f32 kPageDepth = 45.0f;
constexpr f32 kFrameX = -25.5f;
constexpr f32 kFrameTop = -9.8f;
constexpr f32 kFrameRowStep = 2.65f;
constexpr f32 kFrameWidth = 4.0f;
constexpr f32 kFrameHeight = 2.5f;
constexpr f32 kFrameSpeed = 20.0f;
// Where the frame jumps to when the page scrolls under it, so that it eases
// back to the seventh row.
constexpr f32 kScrollDownY = 3.45f;
// The seventh row lies at 6 * 2.65 - 9.8 = 6.1. The two jump positions are one row step away on
// either side: 6.1 - 2.65 = 3.45 and 6.1 + 2.65 = 8.75. A change of the row step or the top has to
// be carried over to both.
constexpr f32 kScrollUpY = 8.75f;
constexpr f32 kStartPause = 1.0f;
constexpr f32 kColumnPause = 0.25f;
constexpr i32 kLastVisible = channel_list_visibleRows - 1;

// Channel rows, with columns 0 to 2 on the screen's page.
constexpr row_list_kind kChannels = {false, 2};

world* worldOf(channel_list* self) { return static_cast<world*>(static_cast<ZS_object*>(self->world)); }

ZS_object* clientOf(channel_list* self) {
  world* w = worldOf(self);
  return w ? static_cast<ZS_object*>(w->lobbyClient) : nullptr;
}

menu_list* screenPage(channel_list* self) {
  world* w = worldOf(self);
  return w ? static_cast<menu_list*>(static_cast<ZS_object*>(w->menu)) : nullptr;
}

highlight_frame* frameOf(channel_list* self) {
  return static_cast<highlight_frame*>(static_cast<ZS_object*>(self->cursorFrame));
}

// A label of the list's page, left-aligned; fixed texts pass through the translation.
void label(menu_page* page, const ZS_string* text, f32 x, f32 y) {
  menu_page_addTextAt(page, text, x, y);
  // Marks the line just added, whose index is the count minus one, so nothing may be added in
  // between.
  menu_page_markLine(page, menu_list_lineCount(page) - 1);
}
void fixedLabel(menu_page* page, const char* text, f32 x, f32 y) {
  // ZS_translate can remove a leading mark in place, so it gets a temporary copy and not the
  // literal.
  label(page, ZS_translate(ZS_str_temp(text, std::strlen(text))), x, y);
}

// The index as two digits, a "0" in front below 10.
void twoDigits(i32 index, ZS_string* out) {
  // 7 becomes "07" and 12 stays "12"; from 100 on the text has three digits.
  ZS_str_set(out, index < 10 ? "0" : "");
  ZS_str_append(out, ZS_str_from_int(index));
}

void getSelectedName(channel_list* self, ZS_string* out) {
  // Emptied first, so the caller reads an empty name without a client or when the row lies past
  // the end of the list. The second text and both numbers only satisfy the client's call and are
  // dropped.
  ZS_str_set(out, "");
  ZS_object* c = clientOf(self);
  if (c == nullptr || self->selectedRow >= row_list_count(self, kChannels)) return;
  ZS_stringOf<32> second;
  second.init();
  i32 n1 = 0, n2 = 0;
  ZS_slotAs<void(ZS_object*, i32, i32*, ZS_string*, ZS_string*, i32*)>(c, tbgs_client_slotGetChannel)(
      c, self->selectedRow, &n2, out, second, &n1);
}

ZS_object* init(channel_list* self) { return row_list_init(self, kChannels); }
void mainState(channel_list* self) { row_list_main(self, kChannels); }
void fill(channel_list* self) { row_list_fill(self, kChannels); }

}  // namespace

i32 row_list_count(channel_list* self, const row_list_kind& kind) {
  ZS_object* c = clientOf(self);
  if (c == nullptr) return 0;
  return ZS_slotAs<i32(ZS_object*)>(c, kind.games ? tbgs_client_slotGetGameCount : tbgs_client_slotGetChannelCount)(c);
}

ZS_object* row_list_init(channel_list* self, const row_list_kind& kind) {
  // Comes first because the screen's page and the client, which row_list_fill needs, are both
  // reached through the world.
  ZS_objref_assign(&self->world, world_get());
  if (menu_list* p = screenPage(self)) menu_list_lock(p);
  highlight_frame* f = highlight_frame_create();
  // Position and target start out equal, so the frame stands on the first row without easing in.
  f->position[0] = f->targetX = kFrameX;
  f->position[1] = f->targetY = kFrameTop;
  f->targetWidth = kFrameWidth;
  f->targetHeight = kFrameHeight;
  ZS_objref_assign(&self->cursorFrame, f);
  self->repeatTimer = kStartPause;
  row_list_fill(self, kind);
  return self;
}

void row_list_destroy(channel_list* self) {
  // The page and the frame belong to the list and are deleted with it; the world is only unlinked.
  for (ZS_objref* owned : {&self->page, &self->cursorFrame}) {
    if (*owned) ZS_obj_delete(*owned);
    ZS_objref_unlink(owned);
  }
  ZS_objref_unlink(&self->world);
}

void row_list_main(channel_list* self, const row_list_kind& kind) {
  self->repeatTimer -= ZS_frame_dt;
  // The pause holds up everything below, including the frame's movement and the games' refresh.
  if (self->repeatTimer > 0.0f) return;
  if (kind.games && self->refreshTimer >= 0.0f) {
    self->refreshTimer -= ZS_frame_dt;
    if (self->refreshTimer <= 0.0f) {
      row_list_fill(self, kind);
      self->refreshTimer = game_list_refreshSeconds;
    }
  }
  highlight_frame* f = frameOf(self);
  if (f == nullptr) return;
  // From the seventh row on the frame stays put and the rows move instead. Row 9 gives visible row
  // 6 and a target of 6.1.
  const i32 visibleRow = std::min(self->selectedRow, kLastVisible);
  f->targetY = static_cast<f32>(visibleRow) * kFrameRowStep + kFrameTop;
  f32 x = 0.0f, y = 0.0f;
  // x and y stay 0 until approachValue reports the target reached, so a held key moves one row per
  // ease and does not race ahead of the frame.
  if (approachValue(&f->position[1], f->targetY, kFrameSpeed * ZS_frame_dt)) {
    // The games screen listens to player 1's own keys only, not the menu keys.
    x = kind.games ? inputValue(inputAction(0, inputOffsetX)) : inputAxisX();
    y = kind.games ? inputValue(inputAction(0, inputOffsetY)) : inputAxisY();
  }
  if (x > 0.0f) {
    // The column stops at both ends and does not wrap round.
    self->column = std::min(self->column + 1, kind.lastColumn);
    self->repeatTimer = kColumnPause;
  } else if (x < 0.0f) {
    self->column = std::max(self->column - 1, 0);
    self->repeatTimer = kColumnPause;
  }
  if (menu_list* p = screenPage(self)) {
    // The screen's own navigation is locked, so highlight and choice are set from here. Fire also
    // counts while the frame is still moving.
    menu_list_setHighlight(p, self->column);
    if (inputFire() > 0.0f) menu_list_setChosen(p, self->column);
  }
  const i32 before = self->selectedRow;
  if (y < 0.0f && self->selectedRow < row_list_count(self, kind) - 1) {
    // Going from row 6 to row 7 scrolls the page while the frame's target stays at 6.1. The jump
    // makes the frame ease again, which also spaces out repeated steps. From row 5 to row 6 the
    // frame simply moves down.
    if (self->selectedRow > kLastVisible - 1) f->position[1] = kScrollDownY;
    self->selectedRow += 1;
  } else if (y > 0.0f) {
    // Applies from row 7 upwards, where a step up scrolls the page; from row 6 the frame itself
    // moves up.
    if (self->selectedRow > kLastVisible) f->position[1] = kScrollUpY;
    if (self->selectedRow > 0) self->selectedRow -= 1;
  }
  // At either end of the list the row stays the same and the rebuild is spared.
  if (self->selectedRow != before) row_list_fill(self, kind);
}

void row_list_fill(channel_list* self, const row_list_kind& kind) {
  if (self->page) ZS_obj_delete(self->page);
  menu_page* page = menu_page_create(menu_page_class());
  page->position[2] = kPageDepth;
  ZS_objref_assign(&self->page, page);
  const f32 headY = kind.games ? -250.0f : 140.0f;
  fixedLabel(page, "Aktueller Kanal:", -400, headY);
  ZS_stringOf<254> text;
  text.init();
  ZS_object* c = clientOf(self);
  if (c) ZS_slotAs<void(ZS_object*, ZS_string*)>(c, tbgs_client_slotGetCurrentChannel)(c, text);
  label(page, text, -40, headY);
  fixedLabel(page, kind.games ? "Spiel" : "Kanal", -340, -210);
  // The count is 0 without a client, so the return below also guards the row loop, which calls the
  // client without a check.
  const i32 count = row_list_count(self, kind);
  if (count == 0) {
    if (kind.games) fixedLabel(page, "Keine Spiele vorhanden...", -340, -160);
    else fixedLabel(page, "...Keine vorhanden", -340, -180);
    return;
  }
  // Keeps the selected row last on the page once it is past the seventh: row 9 gives first 3, and
  // rows 3 to 9 are shown.
  const i32 first = self->selectedRow > kLastVisible ? self->selectedRow - kLastVisible : 0;
  ZS_stringOf<32> name, second, description;
  name.init();
  second.init();
  description.init();
  for (i32 k = 0; k < channel_list_visibleRows && first + k < count; ++k) {
    const f32 y = -160.0f + 40.0f * static_cast<f32>(k);
    const i32 index = first + k;
    twoDigits(index, text);
    label(page, text, -400, y);
    // The client's calls need these outputs, but only the name and, for games, the description are
    // shown. The two calls differ in their parameter lists, so each cast has to match its slot
    // exactly.
    i32 n1 = 0, n2 = 0;
    if (kind.games) {
      ZS_slotAs<void(ZS_object*, i32, i32*, ZS_string*, ZS_string*, i32*, ZS_string*)>(c, tbgs_client_slotGetGame)(
          c, index, &n1, name, second, &n2, description);
    } else {
      ZS_slotAs<void(ZS_object*, i32, i32*, ZS_string*, ZS_string*, i32*)>(c, tbgs_client_slotGetChannel)(
          c, index, &n2, name, second, &n1);
    }
    label(page, name, -340, y);
    if (kind.games) label(page, description, 70, y);
  }
}

const ZS_class& channel_list_class() {
  // A slot call carries no row kind, so main, init and fill go through the wrappers that supply
  // kChannels. row_list_destroy needs no kind and is entered directly.
  static const ZS_class cls("channel_list", sizeof(channel_list), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<mainState>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<row_list_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                                {channel_list_slotGetSelectedName, ZS_fn<getSelectedName>()},
                                {channel_list_slotFill, ZS_fn<fill>()},
                            },
                            {ZS_pointerField(&channel_list::page), ZS_pointerField(&channel_list::world),
                             ZS_pointerField(&channel_list::cursorFrame)});
  return cls;
}
