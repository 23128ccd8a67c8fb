// block_debris_a and block_debris_b: the pieces of a blown-up block. They fly,
// turn, land, fade and go; a piece that stops in the air goes at once.
#pragma once

#include "engine/script/classes/base.h"

struct block_debris : base {
  f32 fallAcceleration;
  f32 targetAngle[3];   // degrees about x, y and z
  f32 lastPosition[3];
};

constexpr int block_debris_slotFading = base_slotCount + 0;  // state
constexpr int block_debris_slotCount = base_slotCount + 1;
constexpr u32 block_debris_stateFading = 0x83BDE72B;

// init (piece, position).
ZS_object* block_debris_a_init(block_debris* self, const f32* position);
ZS_object* block_debris_b_init(block_debris* self, const f32* position);

const ZS_class& block_debris_a_class();
const ZS_class& block_debris_b_class();
