/*
 * Runs the inventory panel: items move between the stock and item slots of a player record, and
 * the page's menu lines are worked from the same screen. The first main call builds the cells and
 * the cursor; later calls choose a mode by the cursor's index. On the menu cell the panel hides
 * the cursor and steps through its links, elsewhere it applies the take-or-put action and redraws
 * the cells from the record. Links are two parallel vectors, one with the line to highlight and
 * one with the choice to report.
 */
#include "frontend/widgets/grid_select.h"

#include "engine/script/script_helpers.h"
#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"
#include "frontend/widgets/grid_cell.h"
#include "frontend/widgets/grid_cursor.h"
#include "frontend/widgets/menu_list.h"
#include "game/world/input_actions.h"
#include "game/world/world.h"

namespace {

constexpr auto kIntElem = ZS_plainDesc(1);
constexpr i32 kNoSlot = -1;

// These kinds fill the item slots from the front in grid_select_takeOrPut, the others from the
// back.
bool isSpecial(i32 kind) { return kind == 3 || kind == 5 || kind == 7 || kind == 12; }

// A negative entry is an empty slot, since 0 is a valid kind. Without an empty slot the result is
// -1.
i32 firstEmpty(const i32* slots, i32 n) {
  for (i32 i = 0; i < n; ++i)
    if (slots[i] < 0) return i;
  return kNoSlot;
}

i32 lastEmpty(const i32* slots, i32 n) {
  for (i32 i = n - 1; i >= 0; --i)
    if (slots[i] < 0) return i;
  return kNoSlot;
}

grid_cursor* cursorOf(grid_select* self) { return static_cast<grid_cursor*>(self->cursor); }

menu_list* menuOf(grid_select* self) {
  auto* w = static_cast<world*>(self->world);
  return w ? static_cast<menu_list*>(w->menu) : nullptr;
}

f32 action(i32 offset) { return inputValue(inputAction(0, offset)); }

// Runs from main, not init, so a record filled in after creation is what the first sprites show.
void start(grid_select* self) {
  constexpr i32 kCells = player_stockCount + player_itemCount;
  ZS_vec_grow(&self->cells, ZS_objrefElem.words(), kCells);
  for (i32 i = 0; i < kCells; ++i) {
    const bool item = i >= player_stockCount;
    // Stock cells come first in the vector and item cells after them; grid_select_refreshCells
    // relies on this order.
    ZS_objref_assign(&ZS_vec_at<ZS_objref>(self->cells, i), grid_cell_create(item, item ? i - player_stockCount : i));
  }
  // New cells have no sprite of their own choice yet, so they are set from the record here.
  grid_select_refreshCells(self);
  // The cursor starts on the menu cell: the panel begins in the menu mode.
  ZS_objref_assign(&self->cursor, grid_cursor_create());
  self->linkPosition = 0;
  self->linkRepeatTime = grid_select_linkRepeatSeconds;
  if (menu_list* menu = menuOf(self)) menu_list_lock(menu);
}

// Up from the first link: back into the grid, on the item cell the cursor
// came down from.
void leaveMenu(grid_cursor* cursor, menu_list* menu) {
  cursor->hidden = 0;
  if (menu) menu_list_setHighlight(menu, -1);
  // 0 can stand for no remembered cell because item cells begin at 21. The fallback is cell 25.
  grid_cursor_setIndex(cursor, cursor->rememberedIndex != 0 ? cursor->rememberedIndex : grid_cursor_returnCell);
  // The hidden cursor did not travel, so it is put straight on its cell instead of sliding up from
  // the menu.
  cursor->position[0] = cursor->targetX;
  cursor->position[1] = cursor->targetY;
  // Without this wait, an up key still held would carry the cursor on from 25 to 15.
  cursor->inputDelay = grid_select_linkRepeatSeconds;
}

void menuMode(grid_select* self, grid_cursor* cursor) {
  // The active flag is set when the cursor has run visibly, so this marks a fresh entry into the
  // menu. Starting again at the first link with a full wait keeps the down press that led here
  // from also skipping a link.
  if (cursor->active) {
    cursor->active = 0;
    self->linkPosition = 0;
    self->linkRepeatTime = grid_select_linkRepeatSeconds;
  }
  cursor->hidden = 1;
  // Without links there is nothing to step through, and the vector reads below would have no valid
  // element.
  if (self->linkCount <= 0) return;
  menu_list* menu = menuOf(self);
  approachValue(&self->linkRepeatTime, 0.0f, ZS_frame_dt);
  if (self->linkRepeatTime <= 0.0f) {
    const f32 y = action(inputOffsetY);
    if (y > 0) {
      self->linkRepeatTime = grid_select_linkRepeatSeconds;
      // Up on the first link leaves the menu, so the position does not go below 0.
      if (self->linkPosition == 0) {
        leaveMenu(cursor, menu);
        return;
      }
      --self->linkPosition;
    } else if (y < 0) {
      self->linkRepeatTime = grid_select_linkRepeatSeconds;
      if (self->linkPosition < self->linkCount - 1) ++self->linkPosition;
    }
  }
  // Stepping works without a page; just the highlight and the choice need one.
  if (menu == nullptr) return;
  menu_list_setHighlight(menu, ZS_vec_at<i32>(self->linkLines, self->linkPosition));
  if (action(inputOffsetBomb) > 0) menu_list_setChosen(menu, ZS_vec_at<i32>(self->linkChoices, self->linkPosition));
}

void main(grid_select* self) {
  // An empty vector means the panel has not been built yet. The call that builds it handles no
  // input.
  if (ZS_vec_count(self->cells) == 0) {
    start(self);
    return;
  }
  grid_cursor* cursor = cursorOf(self);
  if (cursor == nullptr) return;
  if (grid_cursor_onMenuCell(cursor)) {
    menuMode(self, cursor);
    return;
  }
  cursor->hidden = 0;
  // Called through the slot and before the refresh, so the moved item shows in the same call.
  if (action(inputOffsetBomb) > 0) ZS_slotAs<void(ZS_object*)>(self, grid_select_slotTakeOrPut)(self);
  grid_select_refreshCells(self);
}

ZS_object* init(grid_select* self, ZS_object* w) {
  self->record.name.init();
  // Every slot starts as -1, empty. The fill takes an unsigned word, whose bits read back as -1 in
  // the signed slots.
  ZS_fill(self->record.items, static_cast<u32>(-1), player_itemCount);
  ZS_fill(self->record.stock, static_cast<u32>(-1), player_stockCount);
  ZS_objref_assign(&self->world, w);
  return self;
}

void destroy(grid_select* self) {
  // The cell objects are deleted first, while the vector still leads to them; shrinking by the
  // full count then empties it.
  for (i32 i = 0; i < ZS_vec_count(self->cells); ++i)
    if (ZS_object* cell = ZS_vec_at<ZS_objref>(self->cells, i)) ZS_obj_delete(cell);
  ZS_vec_shrink(&self->cells, ZS_objrefElem.words(), ZS_vec_count(self->cells));
  if (self->cursor) ZS_obj_delete(self->cursor);
  ZS_objref_unlink(&self->cursor);
  ZS_objref_unlink(&self->world);
  ZS_vec_shrink(&self->linkChoices, kIntElem.words(), ZS_vec_count(self->linkChoices));
  ZS_vec_shrink(&self->linkLines, kIntElem.words(), ZS_vec_count(self->linkLines));
}

void setLinkCount(grid_select* self, i32 n) {
  // The links past the vectors do not exist: the count never reaches past them.
  const i32 stored = ZS_vec_count(self->linkChoices);
  // With three links stored, 5 becomes 3 and -1 becomes 0.
  self->linkCount = n < 0 ? 0 : n > stored ? stored : n;
}

i32 linkCount(grid_select* self) { return self->linkCount; }

void takeOrPutSlot(grid_select* self) {
  if (grid_cursor* cursor = cursorOf(self)) grid_select_takeOrPut(&self->record, cursor->index);
}

}  // namespace

// Moves one item between stock and item slots. An empty cell, the menu cell or an index out of
// range changes nothing.
void grid_select_takeOrPut(player_record* r, i32 index) {
  if (index >= 0 && index < grid_cursor_stockCells) {
    const i32 kind = r->stock[index];
    if (kind < 0) return;
    // Emptied before the search below, so even a full stock has room for the displaced item and
    // firstEmpty cannot return -1 there.
    r->stock[index] = -1;
    if (firstEmpty(r->items, player_itemCount) == kNoSlot) {
      // With all item slots full, the last one is exchanged, whatever the kinds. Its old item goes
      // to the first empty stock cell, which may lie before the one just emptied: taking from cell
      // 5 with cell 2 empty puts it in 2.
      r->stock[firstEmpty(r->stock, player_stockCount)] = r->items[player_itemCount - 1];
      r->items[player_itemCount - 1] = kind;
    } else if (isSpecial(kind)) {
      r->items[firstEmpty(r->items, player_itemCount)] = kind;
    } else {
      r->items[lastEmpty(r->items, player_itemCount)] = kind;
    }
    return;
  }
  if (index < grid_cursor_firstItemCell || index > grid_cursor_lastItemCell) return;
  // Cursor cell 25 is item slot 4.
  const i32 slot = index - grid_cursor_firstItemCell;
  const i32 free = firstEmpty(r->stock, player_stockCount);
  // With every stock cell full the item has nowhere to go: it stays.
  if (r->items[slot] < 0 || free == kNoSlot) return;
  r->stock[free] = r->items[slot];
  r->items[slot] = -1;
}

// Both vectors grow together, so one position finds a link's choice and its line. The choice goes
// to menu_list_setChosen, the line to menu_list_setHighlight.
void grid_select_addMenuLink(grid_select* self, i32 choice, i32 line) {
  ZS_vec_grow(&self->linkChoices, kIntElem.words(), 1);
  ZS_vec_at<i32>(self->linkChoices, ZS_vec_count(self->linkChoices) - 1) = choice;
  ZS_vec_grow(&self->linkLines, kIntElem.words(), 1);
  ZS_vec_at<i32>(self->linkLines, ZS_vec_count(self->linkLines) - 1) = line;
  ++self->linkCount;
}

// Turns a vector position back into a slot: with 20 stock cells, cell 23 is item slot 3. Before
// the cells are built the loop has nothing to do.
void grid_select_refreshCells(grid_select* self) {
  for (i32 i = 0; i < ZS_vec_count(self->cells); ++i) {
    auto* cell = static_cast<grid_cell*>(ZS_vec_at<ZS_objref>(self->cells, i));
    if (cell == nullptr) continue;
    const bool stock = i < player_stockCount;
    const i32 slot = stock ? i : i - player_stockCount;
    cell->model = grid_cell_sprite(stock ? -1 : slot, stock ? self->record.stock[slot] : self->record.items[slot]);
  }
}

grid_select* grid_select_create() {
  ZS_object* obj = ZS_obj_create(grid_select_class());
  // Init takes the world as its second argument, so the cast names both parameters.
  ZS_slotAs<ZS_object*(ZS_object*, ZS_object*)>(obj, ZS_slotInit)(obj, ZXgetWorld());
  return static_cast<grid_select*>(obj);
}

const ZS_class& grid_select_class() {
  static const ZS_class cls("grid_select", sizeof(grid_select), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<main>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_main_only>()},
                                {grid_select_slotAddMenuLink, ZS_fn<grid_select_addMenuLink>()},
                                {grid_select_slotSetLinkCount, ZS_fn<setLinkCount>()},
                                {grid_select_slotLinkCount, ZS_fn<linkCount>()},
                                {grid_select_slotTakeOrPut, ZS_fn<takeOrPutSlot>()},
                                {grid_select_slotRefreshCells, ZS_fn<grid_select_refreshCells>()},
                            },
                            {ZS_pointerField(&grid_select::cells), ZS_pointerField(&grid_select::cursor),
                             ZS_pointerField(&grid_select::world), ZS_pointerField(&grid_select::linkChoices),
                             ZS_pointerField(&grid_select::linkLines)});
  return cls;
}
