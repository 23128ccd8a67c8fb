/*
 * Carries a thrown bomb along one axis and bursts it shortly after a contact. The main state runs
 * only the stuck test and not timed_bomb_main, so the fuse does not count down. A touch stores the
 * contact point and switches to the explode state, which measures from that point to decide when
 * to burst. Unlike sliding_bomb_explode, this path records no exploded event.
 */
#include "game/bombs/monster_bomb.h"

#include <cmath>

#include "engine/core/float_to_int.h"
#include "engine/script/shared_ops.h"
#include "game/bombs/bomb_common.h"
#include "game/bombs/explosion.h"

namespace {
constexpr f32 kContactRadius = 0.08f;
constexpr f32 kContactTime = 0.05f;
}  // namespace

// The axis choice compares truncated speeds: vx 3.9 and vz -3.2 both count as 3, so x wins the tie
// and velocity[2] becomes 0.
ZS_object* monster_bomb_init(monster_bomb* self, ZS_object* placer, i32 cellX, i32 cellY, i32 range, i32 hold,
                             f32 vx, f32 vz, ZS_object* owner, u32 model, ZS_object* thrower) {
  sliding_bomb_init(self, placer, cellX, cellY, range, hold, vx, vz, owner);
  ZS_objref_assign(&self->thrower, thrower);
  self->position[1] -= 1.0f;
  self->flags &= ~followGround;
  self->model = model;
  self->radius = 0.05f;
  // It flies along the axis of its larger whole speed, x on a tie.
  if (std::abs(ZXtruncToI32(vz)) <= std::abs(ZXtruncToI32(vx))) self->velocity[2] = 0.0f;
  else self->velocity[0] = 0.0f;
  return self;
}

namespace {

void monster_bomb_main(monster_bomb* self) {
  if (sliding_bomb_stuckTest(self)) ZS_state_leave();
}

void monster_bomb_touch(monster_bomb* self, ZS_object* other) {
  if (other == nullptr || other == self->owner) return;
  const bool monster = isMonster(other);
  if (!monster && !ZS_obj_isa(other, ZXnameHash("player_figure"))) return;
  // Monsters are passed over only while the thrower reference is set; without it they are hit like
  // player figures.
  if (monster && self->thrower) return;
  // Only a contact in the main state counts; a later one would move the point the explode state
  // measures from.
  if (self->stateId != timed_bomb_stateMain) return;
  bomb_playSound(bomb_soundFuse, bomb_soundVolume);
  for (int i = 0; i < 3; ++i) self->contactPosition[i] = self->position[i];
  ZS_state_set_by_id(self, timed_bomb_lookupState, timed_bomb_stateExplode);
}

void monster_bomb_explode(monster_bomb* self) {
  const f32 dx = self->position[0] - self->contactPosition[0];
  const f32 dy = self->position[1] - self->contactPosition[1];
  const f32 dz = self->position[2] - self->contactPosition[2];
  // Waits until the bomb is 0.08 from the contact point or 0.05 s have passed. At speed 4 the
  // distance is reached first, after 0.02 s; at speed 1 the time runs out first.
  if (std::sqrt(dx * dx + dy * dy + dz * dz) < kContactRadius && self->timeInState < kContactTime) ZS_state_leave();
  ZS_state_set_by_id(self, timed_bomb_lookupState, timed_bomb_stateRemove);
  spawnExplosion(self->parent, self->position, self->range, self->owner, self->thrower);
  ZS_state_remove(self);
}

}  // namespace

const ZS_class& monster_bomb_class() {
  static const ZS_class cls("monster_bomb", sizeof(monster_bomb), 1, &sliding_bomb_class(),
                            {
                                {ZS_slotMain, ZS_fn<monster_bomb_main>()},
                                {ZS_slotInit, ZS_fn<monster_bomb_init>()},
                                {base_slotTouch, ZS_fn<monster_bomb_touch>()},
                                {timed_bomb_slotExplode, ZS_fn<monster_bomb_explode>()},
                            });
  return cls;
}
