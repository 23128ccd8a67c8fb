// "rotating_barrier": a turnstile of two arms around a blocked centre cell
// ('-' and '|' in a level). A figure pushing an arm turns it by a quarter
// turn, when no figure stands where the arms go or sweep.
#pragma once

#include "engine/script/classes/base.h"

struct rotating_barrier : base {
  i32 reserved;        // -1
  i32 cellX, cellY;    // the centre cell
  i32 armsAlongX;      // 1: arms in (x - 1, y) and (x + 1, y); 0: in (x, y - 1) and (x, y + 1)
  i32 orientation;     // from the level: 0 arms along x, else along y
  ZS_objref arena;
  u32 turnSound;
  ZS_objref arms[4];   // rotating_barrier_arm of directions 0 to 3
  f32 targetAngle;     // degrees about the vertical axis
};

// Operations and states after those of "base".
constexpr int rotating_barrier_slotMarkCells = base_slotCount + 0;     // void (barrier)
constexpr int rotating_barrier_slotTriggerBombs = base_slotCount + 1;  // void (barrier)
constexpr int rotating_barrier_slotPushBomb = base_slotCount + 2;      // void (barrier, ZS_object*, i32 x, i32 y)
constexpr int rotating_barrier_slotCanTurn = base_slotCount + 3;       // i32 (barrier, i32 sense)
constexpr int rotating_barrier_slotIsZero = base_slotCount + 4;        // i32 (barrier, i32 value)
constexpr int rotating_barrier_slotTurn = base_slotCount + 5;          // void (barrier, i32 direction, i32 sense)
constexpr int rotating_barrier_slotIdle = base_slotCount + 6;          // state
constexpr int rotating_barrier_slotTurning = base_slotCount + 7;       // state
constexpr int rotating_barrier_slotCount = base_slotCount + 8;

constexpr u32 rotating_barrier_stateIdle = 0xfe440853;
constexpr u32 rotating_barrier_stateTurning = 0xcd714262;

constexpr u32 rotating_barrier_model = 0xa000fb24;
constexpr u32 rotating_barrier_turnSound = 0x3000001c;

// init (parent, arena, x, y, orientation).
ZS_object* rotating_barrier_init(rotating_barrier* self, ZS_object* parent, ZS_object* arena, i32 x, i32 y,
                                 i32 orientation);
void rotating_barrier_markCells(rotating_barrier* self);
void rotating_barrier_triggerBombs(rotating_barrier* self);
void rotating_barrier_pushBomb(rotating_barrier* self, ZS_object* bomb, i32 x, i32 y);
i32 rotating_barrier_canTurn(rotating_barrier* self, i32 sense);
// Turns the arm of the direction by a quarter turn in the sense (+1 or -1),
// only while idle and when that arm is there.
void rotating_barrier_turn(rotating_barrier* self, i32 direction, i32 sense);

const ZS_class& rotating_barrier_class();
