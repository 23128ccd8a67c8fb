// "grid_select": the inventory panel between single-player levels and after
// a lost life. It works on a copy of one player record: its twenty stock
// items in two rows of ten cells, its eight item slots in a row below, and a
// cursor moved by player 1's movement actions; "Bombe" moves the item under
// the cursor between stock and item slots. Below the item row the cursor
// passes on to the lines of the screen's menu (the links), which the panel
// then highlights and chooses. The world creates it (openRecordEditor) and
// copies its record back when the screen is done (closeRecordEditor).
#pragma once

#include "engine/script/objrefs.h"
#include "engine/script/vectors.h"
#include "game/world/player_record.h"

struct grid_select : ZS_object {
  player_record record;   // the copy that the panel edits (items and stock)
  ZS_vector cells;        // grid_cell references: 20 stock cells, then 8 item cells
  ZS_objref cursor;       // grid_cursor
  ZS_objref world;
  ZS_vector linkChoices;  // i32: the menu value each link chooses
  ZS_vector linkLines;    // i32: the menu line each link highlights
  i32 linkCount;
  i32 linkPosition;       // the link the menu mode points at
  f32 linkRepeatTime;     // seconds until the menu mode takes the next step
};

constexpr int grid_select_slotAddMenuLink = 4;   // void (panel, i32 choice, i32 line)
constexpr int grid_select_slotSetLinkCount = 5;  // void (panel, i32)
constexpr int grid_select_slotLinkCount = 6;     // i32 (panel)
constexpr int grid_select_slotTakeOrPut = 7;     // void (panel)
constexpr int grid_select_slotRefreshCells = 8;  // void (panel)

constexpr f32 grid_select_linkRepeatSeconds = 0.25f;

// Moves the item of cell `index` (0..19 stock, 21..28 item slots) between
// the record's stock and item slots; anything else does nothing.
void grid_select_takeOrPut(player_record* record, i32 index);
// A panel over an empty record (every item and stock slot empty).
grid_select* grid_select_create();
void grid_select_addMenuLink(grid_select* self, i32 choice, i32 line);
void grid_select_refreshCells(grid_select* self);

const ZS_class& grid_select_class();
