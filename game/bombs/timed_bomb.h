// timed_bomb: the bomb a player figure lays on its cell. It registers in the
// arena's bomb grid, settles after a short delay (its cell then becomes
// solid), counts down its fuse and explodes. The moving bombs derive from it.
#pragma once

#include "engine/script/classes/base.h"

struct timed_bomb : base {
  ZS_objref thrower;       // the monster that threw a monster bomb, else null
  i32 cellX;               // the cell it is registered under in the bomb grid
  i32 cellY;
  ZS_objref arena;         // the world's arena at creation
  i32 range;               // flame length in cells
  f32 fuse;                // seconds until it explodes
  i32 hold;                // non-zero: the fuse does not run (remote trigger)
  i32 settled;             // the bomb has marked its cell
  i32 settleFrames;        // frames still to count after settleTime
  f32 settleTime;          // seconds before the frames are counted
  i32 settleCellX;         // the cell it marks when it settles
  i32 settleCellY;
  i32 notInCell;           // non-zero: not in the bomb grid (every moving kind)
  ZS_objref owner;         // the player figure credited with its effects, may be null
  i32 explosionRecorded;   // the exploded event has been recorded
  f32 kickVelocity[3];     // stored by setVelocity, used by startSliding
  i32 pointsGiven;         // an explosion has given the points for this bomb
};

// Operations after those of "base".
constexpr int timed_bomb_slotIsSettled = base_slotCount + 0;    // i32 (bomb)
constexpr int timed_bomb_slotCheckCell = base_slotCount + 1;    // void (bomb)
constexpr int timed_bomb_slotTrigger = base_slotCount + 2;      // void (bomb)
constexpr int timed_bomb_slotHoldValue = base_slotCount + 3;    // i32 (bomb)
constexpr int timed_bomb_slotMoveToCell = base_slotCount + 4;   // void (bomb, i32 x, i32 y)
constexpr int timed_bomb_slotSetVelocity = base_slotCount + 5;  // void (bomb, const f32* velocity)
constexpr int timed_bomb_slotStartSliding = base_slotCount + 6; // void (bomb)
constexpr int timed_bomb_slotExplode = base_slotCount + 7;      // state
constexpr int timed_bomb_slotRemove = base_slotCount + 8;       // state: deletes the bomb
constexpr int timed_bomb_slotCount = base_slotCount + 9;        // 16

constexpr u32 timed_bomb_stateMain = ZS_mainStateId;
constexpr u32 timed_bomb_stateExplode = 0x54732C8D;
constexpr u32 timed_bomb_stateRemove = 0xE747D52E;

constexpr u32 bomb_model = 0xA000FB00;
constexpr u32 bomb_animation = 0x83CB6C7B;
constexpr f32 bomb_fuse = 2.8f;

// init (bomb, placer, cell x, cell y, range, hold, not-in-cell flag, owner).
ZS_object* timed_bomb_init(timed_bomb* self, ZS_object* placer, i32 cellX, i32 cellY, i32 range, i32 hold,
                           i32 notInCell, ZS_object* owner);
i32 timed_bomb_lookupState(u32 stateId);
// One frame of the timed bomb's main state (the moving kinds run it too).
void timed_bomb_main(timed_bomb* self);
void timed_bomb_touch(timed_bomb* self, ZS_object* other);
void timed_bomb_trigger(timed_bomb* self);
void timed_bomb_explode(timed_bomb* self);
// Records the exploded event in the cell under the bomb, once.
void timed_bomb_recordExploded(timed_bomb* self);
void timed_bomb_destroy(timed_bomb* self);
// The player index of the bomb's owner, 0 without one.
i32 timed_bomb_ownerIndex(const timed_bomb* self);
// Sound and state switch of a bomb that goes off now.
void timed_bomb_goOff(timed_bomb* self);

// True for objects of the bomb family.
bool isBomb(const ZS_object* obj);

const ZS_class& timed_bomb_class();
