/*
 * Makes the icons of the inventory grid and picks the sprite for a slot's content. Creation sets
 * size and place but no sprite; the owner sets that with the result of grid_cell_sprite whenever
 * the content changes.
 */
#include "frontend/widgets/grid_cell.h"

#include "engine/script/shared_ops.h"

namespace {

constexpr i32 kRow = 10;
constexpr f32 kCellStep = 4.8f;

ZS_object* init(grid_cell* self) {
  base_nocam_init(self);
  self->scale[0] = 6.0f;
  self->scale[1] = 6.0f;
  self->position[2] = 30.0f;
  return self;
}

}  // namespace

// A held item wins over the slot's type: kind 3 gives 0xa000fb43 anywhere. Kinds must stay below
// 14, because 0xa000fb40 + 14 is already the empty stock sprite.
u32 grid_cell_sprite(i32 itemSlot, i32 kind) {
  if (kind >= 0) return grid_cell_firstItemSprite + static_cast<u32>(kind);
  if (itemSlot < 0) return grid_cell_emptyStockSprite;
  return itemSlot == 0 ? grid_cell_emptySpecialSprite : grid_cell_emptyItemSprite;
}

grid_cell* grid_cell_create(bool item, i32 i) {
  ZS_object* obj = ZS_obj_create(grid_cell_class());
  ZS_slotAs<ZS_object*(ZS_object*)>(obj, ZS_slotInit)(obj);
  auto* cell = static_cast<grid_cell*>(obj);
  if (item) {
    cell->position[0] = static_cast<f32>(i) * kCellStep - 17.5f;
    cell->position[1] = -4.0f;
  } else {
    // Stock slot 13 is column 3 of the second row: x = 3 * 4.8 - 22 = -7.6, y = -12.
    // grid_cursor_updateTarget repeats this layout with small offsets, so both change together.
    cell->position[0] = static_cast<f32>(i % kRow) * kCellStep - 22.0f;
    cell->position[1] = i < kRow ? -17.0f : -12.0f;
  }
  return cell;
}

const ZS_class& grid_cell_class() {
  static const ZS_class cls("grid_cell", sizeof(grid_cell), 1, &base_nocam_class(),
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<ZXnop>()},
                            });
  return cls;
}
