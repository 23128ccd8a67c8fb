/*
 * Cannon monster: walks until it is stopped, then either takes a new heading or aims. When the
 * aiming animation ends, the room test chooses between the fire state and a return to walking; the
 * fire state plays the attack animation and then creates the shot. The room test also fills
 * fireDirection, from which the shot's starting place is worked out, so it has to run before every
 * shot.
 */
#include "game/monsters/g_kanone.h"

#include "engine/sound/sound.h"
#include "game/arena/arena.h"
#include "game/bombs/cannon_shot.h"
#include "game/monsters/g_ahead.h"
#include "game/monsters/g_shared.h"

namespace {

// The state and the animation have the same number but go to different calls: this one to
// ZS_state_set and the lookup, the other to monster_playFromStart.
constexpr u32 kStateAim = 0xcddfb2e0;
constexpr u32 kAnimAim = 0xcddfb2e0;
constexpr f32 kDecideAfter = 6.0f;
constexpr u32 kFireSound = 0x30000000;
constexpr i32 kFireVolume = -100;

void g_kanone_main(g_kanone* self) {
  // Once 6 s have passed, the last position is brought level with the current one before the stop
  // test. Setting timeInState back to 0 makes this happen about every 6 s instead of on each later
  // frame.
  if (self->timeInState > kDecideAfter) {
    self->lastPosition[0] = self->position[0];
    self->lastPosition[2] = self->position[2];
    self->timeInState = 0.0f;
  }
  if (g_stopped(self)) {
    // One draw in five aims, and its return skips the lane keeping below; the other four set off
    // on a new move and go through it.
    if (ZXrandom() % 5 == 0) return ZS_state_set(self, g_kanone_slotAim, kStateAim);
    g_wanderMove(self, g_bumpMagnitude);
  }
  g_keepToLaneAndRemember(self);
}

void aimFrame(g_kanone* self) {
  if (!(self->flags & animationFinished)) return;
  if (ZS_slotAs<i32(ZS_object*)>(self, g_kanone_slotCanFire)(self)) {
    ZS_state_set(self, g_kanone_slotFire, g_stateThrow);
  } else {
    ZS_state_set(self, ZS_slotMain, monster_stateMain);
  }
}

void g_kanone_aim(g_kanone* self) {
  monster_stop(self);
  monster_playFromStart(self, kAnimAim);
  monster_continueWith<aimFrame>(self);
}

void fireFrame(g_kanone* self) {
  if (!(self->flags & animationFinished)) return;
  // Made at the end of the attack animation; the change of state right after it keeps this to one
  // shot per attack.
  ZS_slotAs<void(ZS_object*)>(self, g_kanone_slotFireShot)(self);
  ZS_state_set(self, ZS_slotMain, monster_stateMain);
}

void g_kanone_fireState(g_kanone* self) {
  monster_stop(self);
  monster_playFromStart(self, g_animAttack);
  monster_continueWith<fireFrame>(self);
}

// Only with room in front: the arena's size against the cannon's place.
i32 g_kanone_canFire(g_kanone* self) {
  // Done before the first return, because g_kanone_fireShot reads the direction even when there is
  // no arena to measure.
  g_aheadDirection(self, self->fireDirection);
  arena* a = g_currentArena();
  if (a == nullptr) return 1;
  const f32 w = static_cast<f32>(arena_width(a)), h = static_cast<f32>(arena_height(a));
  const f32 x = self->position[0], z = self->position[2];
  // The fraction is cut off first, so 90.7 is tested as 90, while headings other than these four
  // may fire from anywhere.
  switch (ZXtruncToI32(self->angle[1])) {
    // With a width of 20, a cannon at -90 may fire from x = 7 but not from x = 5. At 90 it may
    // fire from x = 16 (19.2) but not from x = 17 (20.4). z and the height work the same way for
    // -180 and 0.
    case -90: return x >= 0.3f * w ? 1 : 0;
    case -180: return z >= 0.3f * h ? 1 : 0;
    case 0: return h >= 1.2f * z ? 1 : 0;
    case 90: return w >= 1.2f * x ? 1 : 0;
    default: return 1;
  }
}

void g_kanone_fireShot(g_kanone* self) {
  ZXsoundPlay(kFireSound, kFireVolume, 0, 0, 1);
  f32 v[3];
  g_headingVelocity(self, v);
  lobbed_bomb* shot = static_cast<lobbed_bomb*>(ZS_obj_create(cannon_shot_class()));
  // The start lies 0.3 along the fire direction, cut to whole cells: with a direction of 1, x =
  // 4.8 gives 5.1 and so cell 5, while x = 4.5 gives 4.8 and stays in cell 4.
  lobbed_bomb_init(shot, self, ZXtruncToI32(self->position[0] + self->fireDirection[0] * 0.3f),
                   ZXtruncToI32(self->position[2] + self->fireDirection[1] * 0.3f), 0, 0, v[0], v[2], nullptr);
  // Set after the init so that it lasts; the shot starts 0.3 below the cannon's own height.
  shot->position[1] = self->position[1] - 0.3f;
  if (arena* a = g_currentArena()) arena_addObject(a, shot);
}

i32 g_kanone_lookupState(u32 id) {
  if (id == kStateAim) return g_kanone_slotAim;
  if (id == g_stateThrow) return g_kanone_slotFire;
  return monster_base_lookupState(id);
}

}  // namespace

ZS_object* g_kanone_init(g_kanone* self, ZS_object* parent, i32 cellX, i32 cellY) {
  return monster_base_init(self, parent, g_kanone_kind, cellX, cellY);
}

const ZS_class& g_kanone_class() {
  static const ZS_class cls("g_kanone", sizeof(g_kanone), 1, &monster_base_class(),
                            {
                                {ZS_slotMain, ZS_fn<g_kanone_main>()},
                                {ZS_slotInit, ZS_fn<g_kanone_init>()},
                                {ZS_slotLookupState, ZS_fn<g_kanone_lookupState>()},
                                {g_kanone_slotAim, ZS_fn<g_kanone_aim>()},
                                {g_kanone_slotFire, ZS_fn<g_kanone_fireState>()},
                                {g_kanone_slotCanFire, ZS_fn<g_kanone_canFire>()},
                                {g_kanone_slotFireShot, ZS_fn<g_kanone_fireShot>()},
                            });
  return cls;
}
