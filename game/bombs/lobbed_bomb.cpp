/*
 * Flies a thrown bomb on an arc and turns its landing or a hit into an explosion. The init builds
 * on sliding_bomb_init and then adds the vertical motion; after that the main state reports the
 * position to the arena and runs lobbed_bomb_fly each frame. It does not call timed_bomb_main, so
 * neither the fuse nor the settling runs in flight. Landing and hits go through timed_bomb_goOff
 * to the explode slot, which ends in lobbed_bomb_burst.
 */
#include "game/bombs/lobbed_bomb.h"

#include "engine/script/shared_ops.h"
#include "game/bombs/bomb_common.h"
#include "game/bombs/explosion.h"

namespace {
constexpr f32 kGravity = 40.0f;
constexpr f32 kHarmlessFor = 0.3f;  // seconds in the air before it hits anything
}  // namespace

ZS_object* lobbed_bomb_init(lobbed_bomb* self, ZS_object* placer, i32 cellX, i32 cellY, i32 range, i32 hold,
                            f32 vx, f32 vz, ZS_object* owner) {
  sliding_bomb_init(self, placer, cellX, cellY, range, hold, vx, vz, owner);
  self->position[1] -= 1.0f;
  // y points down, so this is an upward throw: against a fall acceleration of 40 the bomb stops
  // rising after about 0.13 s.
  self->velocity[1] = -5.0f;
  self->fallAcceleration = kGravity;
  self->flags &= ~followGround;
  self->flags |= noCollision;
  return self;
}

bool lobbed_bomb_fly(lobbed_bomb* self) {
  self->velocity[1] += self->fallAcceleration * ZS_frame_dt;
  // The acceleration itself fades by 40 per second: 40 at launch, about 28 after 0.3 s.
  self->fallAcceleration -= kGravity * ZS_frame_dt;
  if (self->timeInState > kHarmlessFor) self->flags &= ~noCollision;
  // Being below height 0 is not enough: a bomb that is still rising has not landed.
  if (self->position[1] > 0.0f && self->velocity[1] > 0.0f) {
    self->flags |= followGround;
    self->velocity[1] = 0.0f;
    self->position[1] = 0.0f;
    timed_bomb_goOff(self);
    return true;
  }
  sliding_bomb_stuckTest(self);
  return false;
}

// The explosion where it came down; the bomb goes at once.
void lobbed_bomb_burst(lobbed_bomb* self, bool record) {
  if (record) timed_bomb_recordExploded(self);
  ZS_state_set_by_id(self, timed_bomb_lookupState, timed_bomb_stateRemove);
  // This reads the bomb's parent, position, range and owner, so it must come before the removal.
  spawnExplosion(self->parent, self->position, self->range, self->owner, nullptr);
  ZS_state_remove(self);
}

void lobbed_bomb_touchAfterLaunch(lobbed_bomb* self, ZS_object* other) {
  if (self->timeInState >= kHarmlessFor) sliding_bomb_touch(self, other);
}

namespace {

void lobbed_bomb_main(lobbed_bomb* self) {
  if (arena* a = static_cast<arena*>(self->arena))
    ZS_slotAs<void(ZS_object*, const f32*)>(a, arena_slotRecordBombPosition)(a, self->position);
  if (lobbed_bomb_fly(self)) ZS_state_leave();
}

void lobbed_bomb_explode(lobbed_bomb* self) { lobbed_bomb_burst(self, true); }

}  // namespace

const ZS_class& lobbed_bomb_class() {
  static const ZS_class cls("lobbed_bomb", sizeof(lobbed_bomb), 1, &sliding_bomb_class(),
                            {
                                {ZS_slotMain, ZS_fn<lobbed_bomb_main>()},
                                {ZS_slotInit, ZS_fn<lobbed_bomb_init>()},
                                {base_slotTouch, ZS_fn<lobbed_bomb_touchAfterLaunch>()},
                                {timed_bomb_slotExplode, ZS_fn<lobbed_bomb_explode>()},
                            });
  return cls;
}
