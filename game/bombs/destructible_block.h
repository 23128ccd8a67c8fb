// destructible_block: a block in an arena cell that an explosion blows up. It
// may hide an upgrade item, which appears where it stood, and breaks into
// debris pieces.
#pragma once

#include "engine/script/classes/base.h"

struct destructible_block : base {
  i32 hiddenItem;   // item kind, -1 none
  i32 cellX;
  i32 cellY;
  i32 replayMark;   // set before a replayed blow-up; nothing reads it
};

constexpr int destructible_block_slotCell = base_slotCount + 0;           // void (block, i32* x, i32* y)
constexpr int destructible_block_slotSetHiddenItem = base_slotCount + 1;  // void (block, i32 kind)
constexpr int destructible_block_slotHiddenItem = base_slotCount + 2;     // i32 (block)
constexpr int destructible_block_slotSetReplayMark = base_slotCount + 3;  // void (block)
constexpr int destructible_block_slotBlowUp = base_slotCount + 4;         // void (block)
constexpr int destructible_block_slotBlowUpState = base_slotCount + 5;    // state
constexpr int destructible_block_slotDebrisState = base_slotCount + 6;    // state
constexpr int destructible_block_slotCount = base_slotCount + 7;

constexpr u32 destructible_block_stateBlowUp = 0xA63EF8E1;
constexpr u32 destructible_block_stateDebris = 0xE747D52E;
constexpr u32 destructible_block_modelDebrisB = 0xA000FB21;  // breaks into block_debris_b

// init (block, parent, model, cell x, cell y).
ZS_object* destructible_block_init(destructible_block* self, ZS_object* parent, u32 model, i32 cellX, i32 cellY);
void destructible_block_blowUp(destructible_block* self);

const ZS_class& destructible_block_class();
