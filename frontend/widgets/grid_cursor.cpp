/*
 * Moves a cursor sprite over the inventory grid, with the cell index as the state and the target
 * position derived from it. Main slides the sprite toward the target, and once it has arrived and
 * the input delay has run out, it passes the input to grid_cursor_move and refreshes the target.
 * The panel steers it from outside through the hidden flag, the delay and grid_cursor_setIndex,
 * and reads the active flag to learn that the cursor has run.
 */
#include "frontend/widgets/grid_cursor.h"

#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"
#include "game/world/input_actions.h"

namespace {

constexpr i32 kRow = 10;
constexpr f32 kCellStep = 4.8f;

void main(grid_cursor* self) {
  // Hidden, the cursor neither travels nor counts its delay down, and it leaves the active flag as
  // it was.
  if (self->hidden) {
    self->model = 0;
    return;
  }
  self->active = 1;
  self->model = grid_cursor_sprite;
  const f32 step = grid_cursor_speed * ZS_frame_dt;
  const bool arrivedX = approachValue(&self->position[0], self->targetX, step) != 0;
  const bool arrivedY = approachValue(&self->position[1], self->targetY, step) != 0;
  approachValue(&self->inputDelay, 0.0f, ZS_frame_dt);
  // The delay lets the panel hold back a direction that is still pressed from the menu.
  if (arrivedX && arrivedY && self->inputDelay <= 0.0f) {
    self->index = grid_cursor_move(self->index, inputValue(inputAction(0, inputOffsetX)),
                                   inputValue(inputAction(0, inputOffsetY)), &self->rememberedIndex);
  }
  // Follows the move, so the next call already travels toward the new cell.
  grid_cursor_updateTarget(self);
}

ZS_object* init(grid_cursor* self) {
  base_nocam_init(self);
  self->model = grid_cursor_sprite;
  // Just larger than an item's icon, so that its bars stand round the icon.
  self->scale[0] = grid_cursor_size;
  self->scale[1] = grid_cursor_size;
  self->position[2] = 30.0f;
  // This computes the target that the next two lines copy, so the cursor starts in place without a
  // slide.
  grid_cursor_setIndex(self, grid_cursor_menuCell);
  self->position[0] = self->targetX;
  self->position[1] = self->targetY;
  return self;
}

}  // namespace

// No branch applies to the menu cell, so input cannot move the cursor off it; the panel does that
// with grid_cursor_setIndex.
i32 grid_cursor_move(i32 index, f32 x, f32 y, i32* remembered) {
  const bool firstRow = index >= 0 && index < kRow;
  const bool secondRow = index >= kRow && index < grid_cursor_stockCells;
  const bool itemRow = index >= grid_cursor_firstItemCell && index <= grid_cursor_lastItemCell;
  if (x > 0) {
    if ((firstRow && index < kRow - 1) || (secondRow && index < grid_cursor_stockCells - 1) ||
        (itemRow && index < grid_cursor_lastItemCell))
      ++index;
  } else if (x < 0) {
    if ((firstRow && index > 0) || secondRow || (itemRow && index > grid_cursor_firstItemCell)) --index;
  }
  // The rows are tested again because the horizontal step may have changed the index, and the
  // vertical step starts from the new cell.
  const bool firstRowNow = index >= 0 && index < kRow;
  const bool secondRowNow = index >= kRow && index < grid_cursor_stockCells;
  const bool itemRowNow = index >= grid_cursor_firstItemCell && index <= grid_cursor_lastItemCell;
  if (y < 0) {
    // The second row's ends lead to the item row's ends, its middle straight down.
    if (firstRowNow) index += kRow;
    else if (index == kRow) index = grid_cursor_firstItemCell;
    else if (index == grid_cursor_stockCells - 1) index = grid_cursor_lastItemCell;
    else if (secondRowNow) index += kRow;
    else if (itemRowNow) {
      *remembered = index;
      index = grid_cursor_menuCell;
    }
  } else if (y > 0) {
    // Going up subtracts ten without special ends: 21 leads to 11 and 28 to 18.
    if (secondRowNow || itemRowNow) index -= kRow;
  }
  return index;
}

// Changes the index and the target but not the position, so the sprite slides there unless the
// caller copies the target as well.
void grid_cursor_setIndex(grid_cursor* self, i32 index) {
  self->index = index;
  grid_cursor_updateTarget(self);
}

i32 grid_cursor_onMenuCell(grid_cursor* self) { return self->index == grid_cursor_menuCell ? 1 : 0; }

void grid_cursor_updateTarget(grid_cursor* self) {
  const i32 i = self->index;
  if (i >= 0 && i < kRow) {
    self->targetX = static_cast<f32>(i) * kCellStep - 22.0f;
    self->targetY = -17.2f;
  } else if (i >= kRow && i < grid_cursor_stockCells) {
    self->targetX = static_cast<f32>(i - kRow) * kCellStep - 22.0f;
    self->targetY = -12.3f;
  } else if (i == grid_cursor_menuCell) {
    self->targetX = 0.0f;
    self->targetY = 11.0f;
  } else {
    self->targetX = static_cast<f32>(i - grid_cursor_firstItemCell) * kCellStep - 17.6f;
    self->targetY = -4.2f;
  }
}

grid_cursor* grid_cursor_create() {
  ZS_object* c = ZS_obj_create(grid_cursor_class());
  ZS_slotAs<ZS_object*(ZS_object*)>(c, ZS_slotInit)(c);
  return static_cast<grid_cursor*>(c);
}

const ZS_class& grid_cursor_class() {
  static const ZS_class cls("grid_cursor", sizeof(grid_cursor), 1, &base_nocam_class(),
                            {
                                {ZS_slotMain, ZS_fn<main>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<ZXnop>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_main_only>()},
                                {grid_cursor_slotSetIndex, ZS_fn<grid_cursor_setIndex>()},
                                {grid_cursor_slotOnMenuCell, ZS_fn<grid_cursor_onMenuCell>()},
                                {grid_cursor_slotUpdateTarget, ZS_fn<grid_cursor_updateTarget>()},
                            });
  return cls;
}
