/*
 * Pac monster: wanders on its own countdown until a hit starts the loss of its shield. When that
 * animation ends, hunting is set and the chase begins. A chase that can no longer be followed
 * falls back to the main state, which counts down huntWait and then chases again, so from then on
 * the pac alternates between wandering and hunting.
 */
#include "game/monsters/g_pac.h"

#include "game/bombs/timed_bomb.h"
#include "game/monsters/g_shared.h"

namespace {

constexpr f32 kWander = 1.0f;
constexpr f32 kHuntWait = 1.5f;

void g_pac_main(g_pac* self) {
  // A stopped pac has no time left on its move, so unless a hunt begins first, the countdown below
  // draws a new move in this same frame.
  if (g_stopped(self)) self->moveTimer = 0.0f;
  g_keepToLaneAndRemember(self);
  if (self->hunting) {
    self->huntWait -= ZS_frame_dt;
    if (self->huntWait < 0.0f) {
      self->moveTimer = 0.0f;
      return ZS_state_set(self, g_pac_slotChase, g_stateChase);
    }
  }
  self->moveTimer -= ZS_frame_dt;
  if (self->moveTimer > 0.0f) return;
  g_wanderDrawTimer(self);
  g_wanderMove(self, kWander);
}

// Every hit on the shield starts its loss again.
void g_pac_hit(g_pac* self) {
  // The base hit is not reached while the shield stands; it takes effect only once shieldLossFrame
  // has cleared the flag.
  if (self->shielded) return ZS_state_set(self, monster_base_slotShieldLoss, monster_stateShieldLoss);
  monster_base_hit(self);
}

// A bomb that is not settled turns the pac back: the touch ends here, so
// that the contact does not stop it.
void g_pac_bombContact(g_pac* self, ZS_object* bomb) {
  // For a settled bomb this returns without ZS_state_leave, so the contact takes its usual course.
  if (ZS_slotAs<i32(ZS_object*)>(bomb, timed_bomb_slotIsSettled)(bomb) != 0) return;
  // Both horizontal parts change sign, so the pac goes back the way it came: (1, 0) becomes (-1,
  // 0).
  self->velocity[0] = -self->velocity[0];
  self->velocity[2] = -self->velocity[2];
  ZS_state_leave();
}

// The pac keeps moving while its shield goes; then it hunts.
void shieldLossFrame(g_pac* self) {
  if (!(self->flags & animationFinished)) return;
  self->hunting = 1;
  // The flag falls only when the animation is over, which is what lets a hit during the animation
  // start the loss again.
  self->shielded = 0;
  self->moveTimer = 0.0f;
  ZS_state_set(self, g_pac_slotChase, g_stateChase);
}

void g_pac_shieldLoss(g_pac* self) {
  monster_playFromStart(self, monster_animShieldLoss);
  monster_continueWith<shieldLossFrame>(self);
}

void g_pac_chase(g_pac* self) {
  g_chasePlan(self, g_chaseLimit, g_chaseReplan, true);
  if (!g_chaseFollow(self)) {
    // Renewed at each failed chase; with the old, used-up value the main state would go back to
    // chasing on its next frame.
    self->huntWait = kHuntWait;
    ZS_state_set(self, ZS_slotMain, monster_stateMain);
  }
}

i32 g_pac_lookupState(u32 id) { return id == g_stateChase ? g_pac_slotChase : monster_base_lookupState(id); }

}  // namespace

ZS_object* g_pac_init(g_pac* self, ZS_object* parent, i32 cellX, i32 cellY) {
  monster_base_init(self, parent, g_pac_kind, cellX, cellY);
  self->shielded = 1;
  return self;
}

const ZS_class& g_pac_class() {
  static const ZS_class cls("g_pac", sizeof(g_pac), 1, &monster_base_class(),
                            {
                                {ZS_slotMain, ZS_fn<g_pac_main>()},
                                {ZS_slotInit, ZS_fn<g_pac_init>()},
                                {ZS_slotLookupState, ZS_fn<g_pac_lookupState>()},
                                {walker_slotHit, ZS_fn<g_pac_hit>()},
                                {monster_base_slotBombContact, ZS_fn<g_pac_bombContact>()},
                                {monster_base_slotShieldLoss, ZS_fn<g_pac_shieldLoss>()},
                                {g_pac_slotChase, ZS_fn<g_pac_chase>()},
                            });
  return cls;
}
