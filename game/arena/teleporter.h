// "teleporter": a pad of group 'A' to 'D'. A figure touching a pad is sent
// to another pad of its group, chosen at random, and is not sent back before
// it has moved on the pad it arrived on.
#pragma once

#include "engine/script/classes/base.h"

struct teleporter : base {
  ZS_vector partners;   // references to the other pads of the group
  ZS_vector arrivals;   // references to figures that have just arrived here
  i32 group;            // the pad's letter (the level's overlay code 7 to 10)
  i32 cellX, cellY;
  ZS_objref arena;
};

// Operations after those of "base".
constexpr int teleporter_slotPlayActivation = base_slotCount + 0;  // void (pad)
constexpr int teleporter_slotPickTarget = base_slotCount + 1;      // void (pad, f32* position out, ZS_object* figure)
constexpr int teleporter_slotHasArrived = base_slotCount + 2;      // i32 (pad, ZS_object* figure)
constexpr int teleporter_slotAddArrival = base_slotCount + 3;      // void (pad, ZS_object* figure)
constexpr int teleporter_slotUpdateArrivals = base_slotCount + 4;  // void (pad)
constexpr int teleporter_slotCount = base_slotCount + 5;

constexpr u32 teleporter_model = 0xa000fa20;

// init (parent, model, position, group, x, y, arena).
ZS_object* teleporter_init(teleporter* self, ZS_object* parent, u32 model, const f32* position, i32 group, i32 x,
                           i32 y, ZS_object* arena);
void teleporter_playActivation(teleporter* self);
// Writes the position of a partner drawn at random and lists the figure there.
void teleporter_pickTarget(teleporter* self, f32* position, ZS_object* figure);
i32 teleporter_hasArrived(teleporter* self, ZS_object* figure);
void teleporter_addArrival(teleporter* self, ZS_object* figure);
void teleporter_updateArrivals(teleporter* self);

const ZS_class& teleporter_class();
