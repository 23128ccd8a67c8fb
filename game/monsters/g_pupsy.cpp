/*
 * Switches a monster between fleeing and hunting on its shield. The main step wanders, and a check
 * timer regularly breaks in to flee or to start the chase state. Losing the shield leads straight
 * to the chase, and an exhausted path leads back to the main step.
 */
#include "game/monsters/g_pupsy.h"

#include "game/monsters/g_shared.h"

namespace {

constexpr f32 kCheckEvery = 0.7f;
constexpr f32 kWander = 2.8f;

void flee(g_pupsy* self) { ZS_slotAs<void(ZS_object*)>(self, g_pupsy_slotFlee)(self); }

void g_pupsy_main(g_pupsy* self) {
  self->checkTimer += ZS_frame_dt;
  if (self->checkTimer > kCheckEvery) {
    // With moveTimer at 0 the chase plans a path on its first step instead of waiting out the old
    // wander time.
    self->checkTimer = self->moveTimer = 0.0f;
    if (!self->shielded) return ZS_state_set(self, g_pupsy_slotChase, g_stateChase);
    // Fleeing sets checkTimer to -5, so the next check comes after about 5.7 s of main steps, not
    // 0.7.
    flee(self);
    return ZS_state_set(self, ZS_slotMain, monster_stateMain);
  }
  if (!g_wanderTimerRanOut(self)) return;
  g_wanderDrawTimer(self);
  // An odd roll flees again, which also puts the check off once more.
  if (self->shielded && ZXrandom() % 2 == 1) return flee(self);
  g_wanderMove(self, kWander);
}

// Without its shield the pupsy hunts.
void shieldLossFrame(g_pupsy* self) {
  if (!(self->flags & animationFinished)) return;
  // The shield holds until the animation ends, so hits during the loss do not kill.
  self->shielded = 0;
  ZS_state_set(self, g_pupsy_slotChase, g_stateChase);
}

void g_pupsy_shieldLoss(g_pupsy* self) {
  monster_stop(self);
  monster_playFromStart(self, monster_animShieldLoss);
  monster_continueWith<shieldLossFrame>(self);
}

i32 g_pupsy_lookupState(u32 id) { return id == g_stateChase ? g_pupsy_slotChase : monster_base_lookupState(id); }

}  // namespace

ZS_object* g_pupsy_init(g_pupsy* self, ZS_object* parent, i32 cellX, i32 cellY) {
  monster_base_init(self, parent, g_pupsy_kind, cellX, cellY);
  self->shielded = 1;
  return self;
}

const ZS_class& g_pupsy_class() {
  static const ZS_class cls("g_pupsy", sizeof(g_pupsy), 1, &monster_base_class(),
                            {
                                {ZS_slotMain, ZS_fn<g_pupsy_main>()},
                                {ZS_slotInit, ZS_fn<g_pupsy_init>()},
                                {ZS_slotLookupState, ZS_fn<g_pupsy_lookupState>()},
                                {monster_base_slotShieldLoss, ZS_fn<g_pupsy_shieldLoss>()},
                                {g_pupsy_slotFlee, ZS_fn<g_flee<g_pupsy>>()},
                                {g_pupsy_slotChase, ZS_fn<g_chase<g_pupsy>>()},
                            });
  return cls;
}
