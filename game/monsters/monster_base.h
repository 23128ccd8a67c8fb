// monster_base: the walker from which the fifteen monster kinds derive. It
// has what all monsters share: the model by kind, a shield that absorbs one
// hit, timed pauses, the death with its animation and the sinking that
// follows, the freeze after certain kills, the dance after a monster killed
// a player, and the reaction to bombs. A plain monster_base stands still.
#pragma once

#include "game/figures/walker.h"

struct monster_base : walker {
  i32 shielded;   // non-zero: the next hit only takes the shield away
  f32 pauseEnd;   // time in state at which a pause may end
  i32 dying;      // set when the death begins
  i32 killed;     // 1 when the last hit killed the monster
  i32 isFrozen;   // set by freeze: the monster flies up while it dies
};

// Operations and states after the walker's (the walker's dying state is the death).
constexpr int monster_base_slotDeath = walker_slotDying;                  // 13, state
constexpr int monster_base_slotPlaceOnBlock = walker_slotCount + 0;       // void (monster)
constexpr int monster_base_slotPauseLong = walker_slotCount + 1;          // void (monster)
constexpr int monster_base_slotPauseShort = walker_slotCount + 2;         // void (monster)
constexpr int monster_base_slotIsDying = walker_slotCount + 3;            // i32 (monster)
constexpr int monster_base_slotWasKilled = walker_slotCount + 4;          // i32 (monster)
constexpr int monster_base_slotBombContact = walker_slotCount + 5;        // void (monster, ZS_object* bomb)
constexpr int monster_base_slotDance = walker_slotCount + 6;              // void (monster)
constexpr int monster_base_slotFreeze = walker_slotCount + 7;             // void (monster)
constexpr int monster_base_slotLongPause = walker_slotCount + 8;          // state
constexpr int monster_base_slotShortPause = walker_slotCount + 9;         // state
constexpr int monster_base_slotSinking = walker_slotCount + 10;           // state
constexpr int monster_base_slotShieldLoss = walker_slotCount + 11;        // state
constexpr int monster_base_slotDanceState = walker_slotCount + 12;        // state
constexpr int monster_base_slotDanceEnd = walker_slotCount + 13;          // state
constexpr int monster_base_slotCount = walker_slotCount + 14;

constexpr u32 monster_stateMain = ZS_mainStateId;
constexpr u32 monster_stateDeath = 0xe747d52e;
constexpr u32 monster_stateLongPause = 0x5c143814;
constexpr u32 monster_stateShortPause = 0x133e18ad;
constexpr u32 monster_stateSinking = 0xfb930730;
constexpr u32 monster_stateShieldLoss = 0x5f027f9f;
constexpr u32 monster_stateDance = 0x29f22392;
constexpr u32 monster_stateDanceEnd = 0x36d865a0;

constexpr u32 monster_animIdle = 0xc89ad6d7;
constexpr u32 monster_animLongPause = 0xdc24b515;
constexpr u32 monster_animDeath = 0xb96806c6;
constexpr u32 monster_animShieldLoss = 0x5f027f9f;
constexpr u32 monster_animDance = 0xb53c0e82;

constexpr f32 monster_radius = 0.2f;
constexpr f32 monster_blockTop = -0.75f;    // height on top of a blocked cell
constexpr u32 monster_frozenDrawFlag = 0x2000000;
constexpr i32 monster_kindCount = 15;

// init (parent, kind, cell x, cell y).
ZS_object* monster_base_init(monster_base* self, ZS_object* parent, i32 kind, i32 cellX, i32 cellY);
void monster_base_destroy(monster_base* self);
i32 monster_base_lookupState(u32 stateId);
void monster_base_touch(monster_base* self, ZS_object* other);
void monster_base_hit(monster_base* self);
void monster_base_placeOnBlock(monster_base* self);
void monster_base_pauseLong(monster_base* self);
void monster_base_pauseShort(monster_base* self);
void monster_base_freeze(monster_base* self);

// Shared steps of the monsters' states.
// base::setAnimation, then the animation from its first frame.
void monster_playFromStart(monster_base* self, u32 animation);
// base::setAnimation only.
void monster_setAnimation(monster_base* self, u32 animation);
// Velocity 0 on all axes.
void monster_stop(monster_base* self);
// Holds the pose: first frame = frame = last frame.
void monster_holdPose(monster_base* self);
// Selects a state of the monster through its class's lookup.
void monster_setState(monster_base* self, u32 stateId);
// The rest of a state that has an entry: Body becomes the state function for
// the following frames (the state id stays) and runs once now.
template <auto Body, class T>
void monster_continueWith(T* self) {
  self->state = reinterpret_cast<ZS_stateFn>(ZS_fn<Body>());
  Body(self);
}

// The monster of the kind 0 .. 14; any other kind is a plain monster_base.
ZS_object* createMonster(ZS_object* parent, i32 kind, i32 cellX, i32 cellY);

const ZS_class& monster_base_class();
