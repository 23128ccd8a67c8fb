/*
 * Supplies the states and handlers that the monster kinds inherit: death and sinking, pauses,
 * shield loss, the dance, hits and touches. A kind lists only the slots it changes, and calls made
 * through the object's table reach its version. Most timed states start an animation and then wait
 * for animationFinished, so the flag must be cleared at the start. A kill runs from the hit
 * through the death animation to a fade, after which the object deletes itself.
 */
#include "game/monsters/monster_base.h"

#include "engine/core/random.h"
#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"
#include "game/arena/model_ids.h"
#include "game/bombs/timed_bomb.h"

namespace {

constexpr f32 kRiseRate = 10.0f;        // a frozen monster's climb, units a second (and per second)
constexpr f32 kGoneAbove = -20.0f;      // a frozen monster above this height is deleted
constexpr f32 kFadeRate = 0.3f;         // alpha a second while sinking
constexpr f32 kDanceWait = 0.3f;
constexpr f32 kDanceEndWait = 2.0f;

void deleteSelf(monster_base* self) {
  ZS_obj_delete(self);
  ZS_state_leave();
}

void goMain(monster_base* self) { ZS_state_set(self, ZS_slotMain, monster_stateMain); }

i32 monster_base_isDying(monster_base* self) { return self->dying; }
// Tells about the latest unshielded hit: the base hit handler clears killed first, so a second hit
// on a dying monster turns this to 0 while dying stays 1.
i32 monster_base_wasKilled(monster_base* self) { return self->killed; }
// An empty default lets the touch handler call this slot without testing whether a kind has a
// reaction.
void monster_base_bombContact(monster_base*, ZS_object*) {}
void monster_base_dance(monster_base* self) { monster_setState(self, monster_stateDance); }

void deathFrame(monster_base* self) {
  const f32 dt = ZS_frame_dt;
  if (self->isFrozen) {
    self->velocity[1] -= kRiseRate * dt;
    // Up is negative. This direct step alone takes a monster from height 0 to -20 in 2 s.
    self->position[1] -= kRiseRate * dt;
    if (self->position[1] < kGoneAbove) deleteSelf(self);
  }
  if (self->flags & animationFinished) {
    // Narrows the range to its last frame, so the corpse keeps its final pose while it fades.
    self->frame = self->firstFrame = self->lastFrame;
    ZS_state_set(self, monster_base_slotSinking, monster_stateSinking);
  }
}

void monster_base_death(monster_base* self) {
  self->velocity[0] = self->velocity[2] = 0.0f;
  // Set here as well as in the base hit handler, because g_pilz_gr has a hit handler that leaves
  // dying alone.
  self->dying = 1;
  monster_playFromStart(self, monster_animDeath);
  monster_continueWith<deathFrame>(self);
}

void monster_base_sinking(monster_base* self) {
  // Only alpha changes here; from 1 it takes 1 / 0.3, about 3.3 s, to reach 0.
  if (approachValue(&self->alpha, 0.0f, kFadeRate * ZS_frame_dt)) deleteSelf(self);
}

// Serves both pauses. The time and the animation must both be over: with pauseEnd at 0.75 and an
// animation that ends at 1.2 s, the pause lasts 1.2 s.
void monster_base_pauseState(monster_base* self) {
  if (self->timeInState < self->pauseEnd || !(self->flags & animationFinished)) return;
  monster_holdPose(self);
  goMain(self);
}

void shieldLossFrame(monster_base* self) {
  // Repeated on each step, so a velocity set by something else meanwhile does not carry the
  // monster off.
  monster_stop(self);
  if (self->flags & animationFinished) {
    self->shielded = 0;
    goMain(self);
  }
}

void monster_base_shieldLoss(monster_base* self) {
  monster_stop(self);
  monster_playFromStart(self, monster_animShieldLoss);
  monster_continueWith<shieldLossFrame>(self);
}

void monster_base_danceState(monster_base* self) {
  // Lets the current animation run out, and at least 0.3 s pass, before the dance replaces it.
  if (self->timeInState < kDanceWait || !(self->flags & animationFinished)) return;
  monster_stop(self);
  monster_playFromStart(self, monster_animDance);
  ZS_state_set(self, monster_base_slotDanceEnd, monster_stateDanceEnd);
}

void monster_base_danceEnd(monster_base* self) {
  if (self->timeInState >= kDanceEndWait && (self->flags & animationFinished)) goMain(self);
}

}  // namespace

void monster_playFromStart(monster_base* self, u32 animation) {
  monster_setAnimation(self, animation);
  // Taken after the animation is set, so that frame starts in the new range and not the old one.
  self->frame = self->firstFrame;
  // States that wait for the flag would end at once if it were still set from the animation
  // before.
  self->flags &= ~animationFinished;
}

void monster_setAnimation(monster_base* self, u32 animation) {
  ZS_slotAs<i32(ZS_object*, u32)>(self, base_slotSetAnimation)(self, animation);
}

void monster_stop(monster_base* self) { self->velocity[0] = self->velocity[1] = self->velocity[2] = 0.0f; }

void monster_holdPose(monster_base* self) { self->firstFrame = self->lastFrame = self->frame; }

// Resolves the id through the object's own table, so ids that only one kind knows work from shared
// code.
void monster_setState(monster_base* self, u32 stateId) {
  ZS_state_set_by_id(self, reinterpret_cast<ZS_lookupFn>(self->vtable[ZS_slotLookupState]), stateId);
}

ZS_object* monster_base_init(monster_base* self, ZS_object* parent, i32 kind, i32 cellX, i32 cellY) {
  // Comes first, so the idle animation and the radius set below are what remain.
  walker_init(self, parent, monsterModelId(kind), cellX, cellY);
  monster_setAnimation(self, monster_animIdle);
  self->radius = monster_radius;
  return self;
}

void monster_base_destroy(monster_base* self) { walker_destroy(self); }

i32 monster_base_lookupState(u32 stateId) {
  switch (stateId) {
    case monster_stateMain: return ZS_slotMain;
    case monster_stateDeath: return monster_base_slotDeath;
    case monster_stateLongPause: return monster_base_slotLongPause;
    case monster_stateShortPause: return monster_base_slotShortPause;
    case monster_stateSinking: return monster_base_slotSinking;
    case monster_stateShieldLoss: return monster_base_slotShieldLoss;
    case monster_stateDance: return monster_base_slotDanceState;
    case monster_stateDanceEnd: return monster_base_slotDanceEnd;
    default: return walker_lookupState(stateId);
  }
}

void monster_base_touch(monster_base* self, ZS_object* other) {
  if (other == nullptr || !ZS_obj_isa_name(other, "timed_bomb")) return;
  // Called for settled and moving bombs alike; the stop below applies only to a bomb that is not
  // settled.
  ZS_slotAs<void(ZS_object*, ZS_object*)>(self, monster_base_slotBombContact)(self, other);
  if (ZS_slotAs<i32(ZS_object*)>(other, timed_bomb_slotIsSettled)(other) == 0) monster_stop(self);
}

void monster_base_hit(monster_base* self) {
  if (self->shielded) {
    // A further hit during the loss neither restarts it nor kills. Three hits thus run: the first
    // starts the loss, the second, while it plays, does nothing, and the third, after it, kills.
    if (self->stateId != monster_stateShieldLoss) monster_setState(self, monster_stateShieldLoss);
    return;
  }
  self->killed = 0;
  if (self->dying || self->stateId == monster_stateDeath || self->stateId == monster_stateSinking) return;
  self->killed = 1;
  // Marked at once, so another hit is refused even before the death state has run.
  self->dying = 1;
  monster_setState(self, monster_stateDeath);
}

void monster_base_placeOnBlock(monster_base* self) { self->position[1] = monster_blockTop; }

void monster_base_pauseLong(monster_base* self) {
  monster_stop(self);
  // Between 0.4 and about 1.4 s, measured from the start of the state: a random float of 0.25
  // gives 0.65.
  self->pauseEnd = ZXrandomFloat() + 0.4f;
  monster_setAnimation(self, monster_animLongPause);
  monster_setState(self, monster_stateLongPause);
}

void monster_base_pauseShort(monster_base* self) {
  monster_stop(self);
  self->pauseEnd = ZXrandomFloat() + 0.2f;
  monster_setAnimation(self, monster_animIdle);
  monster_setState(self, monster_stateShortPause);
}

// Does not kill by itself; the death state reads isFrozen and then lifts the monster. Ground
// following is switched off because that climb leaves the ground.
void monster_base_freeze(monster_base* self) {
  self->isFrozen = 1;
  self->firstFrame = self->lastFrame = self->frame;
  self->flags &= ~followGround;
  self->flags |= monster_frozenDrawFlag;
}

const ZS_class& monster_base_class() {
  static const ZS_class cls("monster_base", sizeof(monster_base), 1, &walker_class(),
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<monster_base_init>()},
                                {ZS_slotDestroy, ZS_fn<monster_base_destroy>()},
                                {ZS_slotLookupState, ZS_fn<monster_base_lookupState>()},
                                {base_slotTouch, ZS_fn<monster_base_touch>()},
                                {walker_slotHit, ZS_fn<monster_base_hit>()},
                                {monster_base_slotDeath, ZS_fn<monster_base_death>()},
                                {monster_base_slotPlaceOnBlock, ZS_fn<monster_base_placeOnBlock>()},
                                {monster_base_slotPauseLong, ZS_fn<monster_base_pauseLong>()},
                                {monster_base_slotPauseShort, ZS_fn<monster_base_pauseShort>()},
                                {monster_base_slotIsDying, ZS_fn<monster_base_isDying>()},
                                {monster_base_slotWasKilled, ZS_fn<monster_base_wasKilled>()},
                                {monster_base_slotBombContact, ZS_fn<monster_base_bombContact>()},
                                {monster_base_slotDance, ZS_fn<monster_base_dance>()},
                                {monster_base_slotFreeze, ZS_fn<monster_base_freeze>()},
                                {monster_base_slotLongPause, ZS_fn<monster_base_pauseState>()},
                                {monster_base_slotShortPause, ZS_fn<monster_base_pauseState>()},
                                {monster_base_slotSinking, ZS_fn<monster_base_sinking>()},
                                {monster_base_slotShieldLoss, ZS_fn<monster_base_shieldLoss>()},
                                {monster_base_slotDanceState, ZS_fn<monster_base_danceState>()},
                                {monster_base_slotDanceEnd, ZS_fn<monster_base_danceEnd>()},
                            });
  return cls;
}
