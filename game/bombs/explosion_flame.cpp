/*
 * Runs one arm of an explosion: it waits, starts its animation and then burns a growing row of
 * cells until the animation ends. The main state only covers the wait; the burning state calls the
 * burn slot each step, which passes the cells on to explodeCell with the flame's owner and
 * thrower.
 */
#include "game/bombs/explosion_flame.h"

#include "engine/core/float_to_int.h"
#include "engine/script/shared_ops.h"
#include "game/bombs/bomb_common.h"
#include "game/bombs/explosion.h"

namespace {

void explosion_flame_main(explosion_flame* self) {
  if (self->timeInState <= explosion_flame_wait) return;
  base_setAnimation(self, explosion_flame_animation);
  self->frame = self->firstFrame;
  // A finished mark left standing would make the burning state remove the flame in its first step.
  self->flags &= ~animationFinished;
  self->flags |= holdAtEnd;
  ZS_state_set(self, explosion_flame_slotBurning, explosion_flame_stateBurning);
  ZS_state_leave();
}

// Burns the cells the flame has reached: about half its animation brings it
// to its full length.
void explosion_flame_burnCells(explosion_flame* self) {
  i32 x = 0, y = 0;
  explosionCell(self->position, &x, &y);
  const i32 n = self->length;
  const f32 end = self->lastFrame;
  // With length 4 and last frame 20, frame 5 gives 1.98, so one cell burns; frame 11 gives 4.36,
  // which is cut to 4. A last frame of 0 means full length at once and avoids the division.
  const f32 reach = end > 0.0f ? self->frame * 1.8f * static_cast<f32>(n) / end * 1.1f : static_cast<f32>(n);
  const i32 count = reach >= static_cast<f32>(n) ? n : ZXtruncToI32(reach);
  // Unlike the explosion, the flame is not raised, so its height needs no correction.
  const i32 upper = self->position[1] < explosion_upperBelow ? 1 : 0;
  const i32 monsterSource = isMonster(self->parent) ? 1 : 0;
  // The step comes before the burn, so the centre cell is left to the explosion itself. A count of
  // 0 burns nothing.
  for (i32 k = count; k >= 1; --k) {
    flameStep(self->direction, &x, &y);
    explodeCell(x, y, upper, self->owner, k == n ? 1 : 0, monsterSource, self->thrower);
  }
}

void explosion_flame_burning(explosion_flame* self) {
  // Burning before the end test lets the last frame of the animation still burn its cells.
  ZS_slotAs<void(ZS_object*)>(self, explosion_flame_slotBurnCells)(self);
  if (self->flags & animationFinished) ZS_state_remove(self);
}

i32 explosion_flame_lookupState(u32 stateId) {
  if (stateId == explosion_flame_stateBurning) return explosion_flame_slotBurning;
  return ZS_state_lookup_default(stateId);
}

void explosion_flame_destroy(explosion_flame* self) {
  ZS_objref_unlink(&self->owner);
  ZS_objref_unlink(&self->thrower);
  base_destroy(self);
}

}  // namespace

ZS_object* explosion_flame_init(explosion_flame* self, ZS_object* parent, const f32* position, i32 direction,
                                i32 length, ZS_object* owner, ZS_object* thrower) {
  // The length picks the model: 3 gives 0xA000FA12. It must be at least 1, since 0 would show the
  // centre's model; spawnExplosion skips such flames.
  base_init(self, explosion_model + static_cast<u32>(length), position, 0.0f);
  ZS_objref_assign(&self->thrower, thrower);
  ZS_objref_assign(&self->owner, owner);
  self->direction = direction;
  self->length = length;
  ZS_objref_assign(&self->parent, parent);
  // Directions 0 to 3 become -90, 0, 90 and 180 degrees, so the unturned model points to plus x.
  self->angle[1] = static_cast<f32>(direction * 90 - 90);
  if (arena* a = bomb_worldArena()) arena_addObject(a, self);
  return self;
}

const ZS_class& explosion_flame_class() {
  static const ZS_class cls("explosion_flame", sizeof(explosion_flame), 1, &base_class(),
                            {
                                {ZS_slotMain, ZS_fn<explosion_flame_main>()},
                                {ZS_slotInit, ZS_fn<explosion_flame_init>()},
                                {ZS_slotDestroy, ZS_fn<explosion_flame_destroy>()},
                                {ZS_slotLookupState, ZS_fn<explosion_flame_lookupState>()},
                                {explosion_flame_slotBurnCells, ZS_fn<explosion_flame_burnCells>()},
                                {explosion_flame_slotBurning, ZS_fn<explosion_flame_burning>()},
                            },
                            {ZS_pointerField(&explosion_flame::owner), ZS_pointerField(&explosion_flame::thrower)});
  return cls;
}
