/*
 * Implements the life of a laid bomb and the base behaviour the moving bombs build on. The init
 * registers the bomb in the arena grid; the main state then settles it, runs its fuse and hands
 * over to the explode state, which spawns the explosion and leaves the deletion to the remove
 * state. A kick does not move this object: startSliding replaces it with a new sliding_bomb.
 * States are looked up as slot numbers, so a derived class changes a state by overriding its slot.
 * The grid entry must be given up only by the bomb that holds it.
 */
#include "game/bombs/timed_bomb.h"

#include <cmath>

#include "engine/core/float_to_int.h"
#include "engine/script/shared_ops.h"
#include "game/bombs/bomb_common.h"
#include "game/bombs/explosion.h"
#include "game/bombs/sliding_bomb.h"
#include "game/bombs/upgrade_item.h"
#include "game/figures/player_figure.h"

namespace {

constexpr f32 kSettleTime = 0.25f;
constexpr i32 kSettleFrames = 4;
constexpr f32 kTriggerFuse = 0.075f;
constexpr f32 kReplayedFuse = 90.0f;  // a replayed bomb waits for its exploded event
constexpr f32 kOnBombDistance = 0.25f;
constexpr u32 kSoundLaid = 0x3000001A;
constexpr u32 kSoundLaid2 = 0x3000001B;
i32 timed_bomb_isSettled(timed_bomb* self) { return self->settled; }

void timed_bomb_checkCell(timed_bomb* self) {
  // An ordinary bomb starts with a fuse of 2.8 and returns here; only a fuse above 90 s with the
  // exploded event already recorded goes on.
  if (!self->explosionRecorded || !(self->fuse > kReplayedFuse)) return;
  arena* a = static_cast<arena*>(self->arena);
  if (a == nullptr) return;
  const i32 overlay = arena_overlayAt(a, ZXtruncToI32(self->position[0]), ZXtruncToI32(self->position[2]));
  // The range test relies on the conveyor overlays having consecutive values from Up to Right.
  if (overlay >= overlayConveyorUp && overlay <= overlayConveyorRight) ZS_state_remove(self);
}

i32 timed_bomb_holdValue(timed_bomb* self) { return self->hold; }

void timed_bomb_moveToCell(timed_bomb* self, i32 x, i32 y) {
  arena* a = static_cast<arena*>(self->arena);
  if (a == nullptr) return;
  // The grid test also finds this bomb itself, so x and y must name a cell other than its own. An
  // occupied target sets the bomb off where it stands.
  if (arena_bombAt(a, x, y) != nullptr || arena_objectAt(a, x, y) != nullptr) {
    ZS_state_set_by_id(self, timed_bomb_lookupState, timed_bomb_stateExplode);
    return;
  }
  // The bomb leaves its old cell first, which becomes free floor again.
  if (!self->notInCell && arena_bombAt(a, self->cellX, self->cellY) == self) arena_takeBomb(a, self->cellX, self->cellY);
  // The settle cell moves along, or a bomb that settles later would mark the cell it has left.
  self->cellX = self->settleCellX = x;
  self->cellY = self->settleCellY = y;
  // Cell 3 gives 3.5, the middle of the cell; truncating the position gives the cell back.
  self->position[0] = static_cast<f32>(x) + 0.5f;
  self->position[2] = static_cast<f32>(y) + 0.5f;
  arena_setBomb(a, x, y, self);
  arena_markBomb(a, x, y, self);
}

void timed_bomb_setVelocity(timed_bomb* self, const f32* velocity) {
  for (int i = 0; i < 3; ++i) self->kickVelocity[i] = velocity[i];
}

// Uses the velocity stored by timed_bomb_setVelocity, which must therefore be called first; its
// vertical part is ignored. The slider is built with hold 0 and a fresh fuse of 2.8 s, so a bomb
// that was held starts to count down once kicked.
void timed_bomb_startSliding(timed_bomb* self) {
  ZS_object* slider = ZS_obj_create(sliding_bomb_class());
  sliding_bomb_init(static_cast<sliding_bomb*>(slider), self->parent, self->settleCellX, self->settleCellY,
                    self->range, 0, self->kickVelocity[0], self->kickVelocity[2], self->owner);
  // Counts as settled from the start, or timed_bomb_main would mark the starting cell while the
  // bomb slides away.
  static_cast<sliding_bomb*>(slider)->settled = 1;
  arena* a = static_cast<arena*>(self->arena);
  if (a) arena_addObject(a, slider);
  // Only switches the state. The old bomb's grid cell is released in timed_bomb_destroy.
  ZS_state_set_by_id(self, timed_bomb_lookupState, timed_bomb_stateRemove);
  if (a)
    ZS_slotAs<void(ZS_object*, i32, i32, i32, i32, i32, i32)>(a, arena_slotRecordBombEvent)(
        a, self->settleCellX, self->settleCellY, timed_bomb_ownerIndex(self), 0, self->range, -1);
}

}  // namespace

ZS_object* timed_bomb_init(timed_bomb* self, ZS_object* placer, i32 cellX, i32 cellY, i32 range, i32 hold,
                           i32 notInCell, ZS_object* owner) {
  const f32 origin[3] = {0.0f, 0.0f, 0.0f};
  // Only the height of this position survives, because x and z are set to the cell's middle below.
  // A null placer, or one that is not a base, gives height 0.
  const f32* at = placer && ZS_obj_isa(placer, base_class().id()) ? static_cast<base*>(placer)->position : origin;
  base_init(self, bomb_model, at, 0.4f);
  ZS_objref_assign(&self->owner, owner);
  self->notInCell = notInCell;
  self->cellX = cellX;
  self->cellY = cellY;
  arena* a = bomb_worldArena();
  ZS_objref_assign(&self->arena, a);
  self->range = range;
  self->hold = hold;
  if (a) ZS_objref_assign(&self->parent, a->scenery);
  self->position[0] = static_cast<f32>(cellX) + 0.5f;
  self->position[2] = static_cast<f32>(cellY) + 0.5f;
  self->flags |= followGround | contactsAtRest;
  self->fuse = bomb_fuse;
  self->settleTime = kSettleTime;
  self->settleFrames = kSettleFrames;
  self->settleCellX = cellX;
  self->settleCellY = cellY;
  if (notInCell == 0 && a) arena_setBomb(a, cellX, cellY, self);
  base_setAnimation(self, bomb_animation);
  bomb_playSound(kSoundLaid, -600);
  bomb_playSound(kSoundLaid2, -100);
  return self;
}

// Returns -1 for an unknown state. The result is a slot and not a function, so the explode state
// of a lobbed bomb reaches its own override.
i32 timed_bomb_lookupState(u32 stateId) {
  switch (stateId) {
    case timed_bomb_stateMain: return ZS_slotMain;
    case timed_bomb_stateExplode: return timed_bomb_slotExplode;
    case timed_bomb_stateRemove: return timed_bomb_slotRemove;
    default: return -1;
  }
}

// A result of 0 can mean no owner or the player with index 0. An owner that is set must provide
// the player figure's index slot.
i32 timed_bomb_ownerIndex(const timed_bomb* self) {
  if (self->owner == nullptr) return 0;
  return ZS_slotAs<i32(ZS_object*)>(self->owner, player_figure_slotPlayerIndex)(self->owner);
}

// Does not explode the bomb itself: the explosion comes when the explode state runs. The lookup
// goes through the object's own slot, so a derived class can supply its own states.
void timed_bomb_goOff(timed_bomb* self) {
  bomb_playSound(bomb_soundFuse, bomb_soundVolume);
  ZS_state_set_by_id(self, ZS_slotAs<i32(u32)>(self, ZS_slotLookupState), timed_bomb_stateExplode);
}

void timed_bomb_main(timed_bomb* self) {
  ZS_slotAs<void(ZS_object*)>(self, timed_bomb_slotCheckCell)(self);
  if (!self->settled) {
    self->settleTime -= ZS_frame_dt;
    // The frames count only once settleTime is below zero. Starting from 4, the counter passes 3,
    // 2, 1 and 0 and the bomb settles on the fifth counted frame.
    if (self->settleTime < 0.0f && --self->settleFrames < 0) {
      self->settled = 1;
      if (arena* a = static_cast<arena*>(self->arena)) arena_markBomb(a, self->settleCellX, self->settleCellY, self);
    }
  }
  // Comes after the settling, so a held bomb still makes its cell solid.
  if (self->hold != 0) return;
  self->fuse -= ZS_frame_dt;
  if (self->fuse < 0.0f) {
    timed_bomb_goOff(self);
    ZS_state_leave();
  }
}

void timed_bomb_touch(timed_bomb* self, ZS_object* other) {
  if (self->settled || other == nullptr || ZS_obj_isa(other, upgrade_item_class().id())) return;
  if (ZS_obj_isa(other, player_figure_class().id())) {
    // Starts the count again, so the cell does not become solid while a figure keeps touching the
    // bomb.
    self->settleFrames = kSettleFrames;
    const base* figure = static_cast<const base*>(other);
    const f32 dx = self->position[0] - figure->position[0];
    const f32 dz = self->position[2] - figure->position[2];
    if (std::sqrt(dx * dx + dz * dz) < kOnBombDistance || dx == dz)
      ZS_slotAs<void(ZS_object*)>(other, player_figure_slotMarkOnBomb)(other);
  } else if (isMonster(other)) {
    // A monster leaves a shorter count: the bomb settles on the second counted frame after its
    // last touch.
    self->settleFrames = 1;
  }
}

// Shortens the fuse and never lengthens it: 2.8 becomes 0.075, which runs out on the fifth frame
// at 1/60 s, while 0.05 stays as it is. Clearing hold lets the fuse of a remote bomb run.
void timed_bomb_trigger(timed_bomb* self) {
  if (self->fuse >= kTriggerFuse) {
    self->fuse = kTriggerFuse;
    self->hold = 0;
  }
}

void timed_bomb_recordExploded(timed_bomb* self) {
  if (self->explosionRecorded) return;
  if (arena* a = static_cast<arena*>(self->arena)) {
    i32 x = 0, y = 0;
    explosionCell(self->position, &x, &y);
    ZS_slotAs<void(ZS_object*, i32, i32, i32, i32, i32, i32)>(a, arena_slotRecordBombEvent)(
        a, x, y, timed_bomb_ownerIndex(self), 0, self->range, 1);
  }
  // Set even without an arena, so a later call does nothing in that case too.
  self->explosionRecorded = 1;
}

void timed_bomb_explode(timed_bomb* self) {
  // The bomb outlives this call, so its position and owner can still be read for the explosion and
  // the event; the remove state deletes it afterwards.
  ZS_state_set_by_id(self, timed_bomb_lookupState, timed_bomb_stateRemove);
  spawnExplosion(self->parent, self->position, self->range, self->owner, nullptr);
  timed_bomb_recordExploded(self);
}

void timed_bomb_destroy(timed_bomb* self) {
  arena* a = static_cast<arena*>(self->arena);
  // The cell may hold another bomb by now, and that entry must stay.
  if (self->notInCell == 0 && a && arena_bombAt(a, self->cellX, self->cellY) == self)
    arena_takeBomb(a, self->cellX, self->cellY);
  ZS_objref_unlink(&self->thrower);
  ZS_objref_unlink(&self->arena);
  ZS_objref_unlink(&self->owner);
  base_destroy(self);
}

bool isBomb(const ZS_object* obj) { return obj && ZS_obj_isa(obj, timed_bomb_class().id()); }

const ZS_class& timed_bomb_class() {
  static const ZS_class cls("timed_bomb", sizeof(timed_bomb), 1, &base_class(),
                            {
                                {ZS_slotMain, ZS_fn<timed_bomb_main>()},
                                {ZS_slotInit, ZS_fn<timed_bomb_init>()},
                                {ZS_slotDestroy, ZS_fn<timed_bomb_destroy>()},
                                {ZS_slotLookupState, ZS_fn<timed_bomb_lookupState>()},
                                {base_slotTouch, ZS_fn<timed_bomb_touch>()},
                                {timed_bomb_slotIsSettled, ZS_fn<timed_bomb_isSettled>()},
                                {timed_bomb_slotCheckCell, ZS_fn<timed_bomb_checkCell>()},
                                {timed_bomb_slotTrigger, ZS_fn<timed_bomb_trigger>()},
                                {timed_bomb_slotHoldValue, ZS_fn<timed_bomb_holdValue>()},
                                {timed_bomb_slotMoveToCell, ZS_fn<timed_bomb_moveToCell>()},
                                {timed_bomb_slotSetVelocity, ZS_fn<timed_bomb_setVelocity>()},
                                {timed_bomb_slotStartSliding, ZS_fn<timed_bomb_startSliding>()},
                                {timed_bomb_slotExplode, ZS_fn<timed_bomb_explode>()},
                                {timed_bomb_slotRemove, ZS_fn<ZS_state_remove>()},
                            },
                            {ZS_pointerField(&timed_bomb::thrower), ZS_pointerField(&timed_bomb::arena),
                             ZS_pointerField(&timed_bomb::owner)});
  return cls;
}
