// "grid_cursor": the cursor of the inventory panel. It moves over the twenty
// stock cells (indices 0..19, two rows of ten), the menu cell (20, the
// screen's menu lines below the grid) and the eight item cells (21..28) with
// player 1's movement actions. On the menu cell the panel hides it and runs
// the menu itself.
#pragma once

#include "engine/script/classes/base_nocam.h"

struct grid_cursor : base_nocam {
  i32 index;            // 0..19 stock, 20 menu cell, 21..28 item cells 0..7
  i32 rememberedIndex;  // the item cell the cursor left for the menu cell (0 = none)
  i32 active;           // 1 in every frame the cursor ran visibly; the panel clears it
  i32 hidden;           // 1 while the panel runs the menu: no sprite, no input
  f32 inputDelay;       // seconds until the next input is taken
  f32 targetX;
  f32 targetY;
};

constexpr int grid_cursor_slotSetIndex = 4;      // void (cursor, i32)
constexpr int grid_cursor_slotOnMenuCell = 5;    // i32 (cursor)
constexpr int grid_cursor_slotUpdateTarget = 6;  // void (cursor)

constexpr i32 grid_cursor_stockCells = 20;
constexpr i32 grid_cursor_menuCell = 20;
constexpr i32 grid_cursor_firstItemCell = 21;
constexpr i32 grid_cursor_lastItemCell = 28;
constexpr i32 grid_cursor_returnCell = 25;  // item cell 4: up from the menu without a remembered cell
constexpr u32 grid_cursor_sprite = 0xa0006033;
constexpr f32 grid_cursor_speed = 30.0f;  // screen units per second
constexpr f32 grid_cursor_size = 6.0f;    // an inventory cell's own size

// The index after one input: x > 0 right, y > 0 up. Down from an item cell
// goes to the menu cell and stores the item cell in *remembered.
i32 grid_cursor_move(i32 index, f32 x, f32 y, i32* remembered);
grid_cursor* grid_cursor_create();
void grid_cursor_setIndex(grid_cursor* self, i32 index);
i32 grid_cursor_onMenuCell(grid_cursor* self);
void grid_cursor_updateTarget(grid_cursor* self);

const ZS_class& grid_cursor_class();
