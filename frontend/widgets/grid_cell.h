// "grid_cell": one cell of the inventory panel, a screen overlay showing the
// icon of the item in one stock or item slot of the panel's record.
#pragma once

#include "engine/script/classes/base_nocam.h"

struct grid_cell : base_nocam {};

constexpr u32 grid_cell_firstItemSprite = 0xa000fb40;  // + item kind
constexpr u32 grid_cell_emptyStockSprite = 0xa000fb4e;
constexpr u32 grid_cell_emptySpecialSprite = 0xa000fb4f;  // item slot 0, the active special item
constexpr u32 grid_cell_emptyItemSprite = 0xa000fb50;

// The sprite of a stock cell or of item slot `itemSlot` holding `kind`
// (-1 = empty); itemSlot is -1 for a stock cell.
u32 grid_cell_sprite(i32 itemSlot, i32 kind);
// The cell of stock slot i (0..19) or, with item true, of item slot i (0..7),
// at its place; its owner sets the sprite.
grid_cell* grid_cell_create(bool item, i32 i);

const ZS_class& grid_cell_class();
