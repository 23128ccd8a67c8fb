/*
 * Holds a block's cell and hidden item and carries out its destruction. A blow-up, asked for
 * through the slot or through the state, first creates the hidden item and then enters the debris
 * state, which scatters pieces and removes the block. The arena's cell is not cleared here:
 * explodeCell takes the block out of it before calling the slot.
 */
#include "game/bombs/destructible_block.h"

#include "engine/core/random.h"
#include "engine/script/shared_ops.h"
#include "game/bombs/block_debris.h"
#include "game/bombs/bomb_common.h"
#include "game/bombs/upgrade_item.h"

namespace {

constexpr u32 kAnimation = 0x83CB6C7B;
constexpr i32 kMinPieces = 3;

void destructible_block_cell(destructible_block* self, i32* x, i32* y) {
  *x = self->cellX;
  *y = self->cellY;
}
void destructible_block_setHiddenItem(destructible_block* self, i32 kind) { self->hiddenItem = kind; }
i32 destructible_block_hiddenItem(destructible_block* self) { return self->hiddenItem; }
void destructible_block_setReplayMark(destructible_block* self) { self->replayMark = 1; }

// Lets the blow-up be entered by state id as well. It runs once, since destructible_block_blowUp
// switches to the debris state.
void destructible_block_blowUpState(destructible_block* self) { destructible_block_blowUp(self); }

// Breaks into pieces: after each one a new bound of 3 to 12 is drawn, and
// pieces are made while fewer than it exist.
void destructible_block_debrisState(destructible_block* self) {
  arena* a = bomb_worldArena();
  if (a == nullptr) return;
  // The block's model alone decides the kind of piece.
  const bool secondKind = self->model == destructible_block_modelDebrisB;
  i32 made = 0;
  i32 bound = 0;
  do {
    ZS_object* piece = ZS_obj_create(secondKind ? block_debris_b_class() : block_debris_a_class());
    if (secondKind) block_debris_b_init(static_cast<block_debris*>(piece), self->position);
    else block_debris_a_init(static_cast<block_debris*>(piece), self->position);
    arena_addObject(a, piece);
    ++made;
    // The bound is never below 3, so at least three pieces are made, and never above 12, so the
    // loop ends there at the latest. The chance to stop is about 1 in 10 after the third piece, 2
    // in 10 after the fourth and so on. Bounds of 8, 4 and 3 give three pieces.
    bound = ZXrandom() % 10 + kMinPieces;
  } while (made < bound);
  ZS_state_remove(self);
}

i32 destructible_block_lookupState(u32 stateId) {
  if (stateId == destructible_block_stateBlowUp) return destructible_block_slotBlowUpState;
  if (stateId == destructible_block_stateDebris) return destructible_block_slotDebrisState;
  return ZS_state_lookup_default(stateId);
}

}  // namespace

ZS_object* destructible_block_init(destructible_block* self, ZS_object* parent, u32 model, i32 cellX, i32 cellY) {
  base_init(self, model, self->position, 0.4f);
  // The block stands in the middle of its cell, and the grid's y runs along world z: cell (3, 5)
  // gives x 3.5 and z 5.5. The height is left as it was.
  self->position[0] = static_cast<f32>(cellX) + 0.5f;
  self->position[2] = static_cast<f32>(cellY) + 0.5f;
  // Kind 0 counts as an item, so "none" has to be negative.
  self->hiddenItem = -1;
  self->cellX = cellX;
  self->cellY = cellY;
  ZS_objref_assign(&self->parent, parent);
  base_setAnimation(self, kAnimation);
  return self;
}

// Call it once for a block: each call creates the hidden item again.
void destructible_block_blowUp(destructible_block* self) {
  if (self->hiddenItem >= 0) {
    ZS_object* item = ZS_obj_create(upgrade_item_class());
    upgrade_item_init(static_cast<upgrade_item*>(item), self->parent, self->hiddenItem, self->position);
  }
  ZS_state_set(self, destructible_block_slotDebrisState, destructible_block_stateDebris);
}

const ZS_class& destructible_block_class() {
  static const ZS_class cls("destructible_block", sizeof(destructible_block), 1, &base_class(),
                            {
                                {ZS_slotInit, ZS_fn<destructible_block_init>()},
                                {ZS_slotLookupState, ZS_fn<destructible_block_lookupState>()},
                                {destructible_block_slotCell, ZS_fn<destructible_block_cell>()},
                                {destructible_block_slotSetHiddenItem, ZS_fn<destructible_block_setHiddenItem>()},
                                {destructible_block_slotHiddenItem, ZS_fn<destructible_block_hiddenItem>()},
                                {destructible_block_slotSetReplayMark, ZS_fn<destructible_block_setReplayMark>()},
                                {destructible_block_slotBlowUp, ZS_fn<destructible_block_blowUp>()},
                                {destructible_block_slotBlowUpState, ZS_fn<destructible_block_blowUpState>()},
                                {destructible_block_slotDebrisState, ZS_fn<destructible_block_debrisState>()},
                            });
  return cls;
}
