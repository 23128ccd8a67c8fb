/*
 * Clown monster, mostly put together from the templates in g_kicker.h, which supply its kick,
 * shell and long-pause states. Its main state runs the shared checks first; these advance the
 * timers and may already have started a kick or a long pause. Only when they let the frame go on
 * does the wander step follow, with a chance of the shell or a short pause.
 */
#include "game/monsters/g_kasper.h"

#include "game/monsters/g_kicker.h"

namespace {

void g_kasper_main(g_kasper* self) {
  // The lambda answers false, so a bomb check that finds nothing starts no other state and goes on
  // to the pause draw.
  if (!g_kickerChecks<g_kasper, g_kasper_slotKick>(self, [] { return false; })) return;
  if (!g_wanderTimerRanOut(self)) return;
  g_wanderDrawTimer(self);
  // shellTimer is advanced in g_kickerChecks: a draw of 6 withdraws the clown at 4.1 s but not at
  // 3.9 s.
  if (ZXrandom() % 3 == 0 && self->shellTimer > 4.0f) {
    self->shellTimer = 0.0f;
    return ZS_state_set(self, g_kasper_slotShell, g_stateShell);
  }
  if (ZXrandom() % 40 == 0) return g_pauseShort(self);
  g_wanderMove(self, g_randomMagnitude);
}

i32 g_kasper_lookupState(u32 id) {
  switch (id) {
    case g_stateShell: return g_kasper_slotShell;
    case g_stateOutOfShell: return g_kasper_slotOutOfShell;
    case g_stateKick: return g_kasper_slotKick;
    default: return monster_base_lookupState(id);
  }
}

}  // namespace

ZS_object* g_kasper_init(g_kasper* self, ZS_object* parent, i32 cellX, i32 cellY) {
  monster_base_init(self, parent, g_kasper_kind, cellX, cellY);
  self->shielded = 1;
  return self;
}

const ZS_class& g_kasper_class() {
  // notedBomb is listed as a pointer field, and g_kickerDestroy unlinks it before the base destroy
  // runs.
  static const ZS_class cls("g_kasper", sizeof(g_kasper), 1, &monster_base_class(),
                            {
                                {ZS_slotMain, ZS_fn<g_kasper_main>()},
                                {ZS_slotInit, ZS_fn<g_kasper_init>()},
                                {ZS_slotDestroy, ZS_fn<g_kickerDestroy<g_kasper>>()},
                                {ZS_slotLookupState, ZS_fn<g_kasper_lookupState>()},
                                {monster_base_slotLongPause, ZS_fn<g_kickerLongPause<g_kasper>>()},
                                {g_kasper_slotShell, ZS_fn<g_keptShieldShell<g_kasper>>()},
                                {g_kasper_slotOutOfShell, ZS_fn<g_keptShieldOutOfShell<g_kasper>>()},
                                {g_kasper_slotKick, ZS_fn<g_kickState<g_kasper, g_kasper_slotShell>>()},
                                {g_kasper_slotBombAhead, ZS_fn<g_bombAhead<g_kasper>>()},
                            },
                            {ZS_pointerField(&g_kasper::notedBomb)});
  return cls;
}
