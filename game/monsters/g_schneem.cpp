/*
 * Combines the shared kicker checks with wandering and bomb throwing. Each main step passes
 * through the checks first, handing them a throw roll to use, and wanders only if they let the
 * step go on. The kick, shell and throw states are templates filled in with this kind's fields and
 * slots.
 */
#include "game/monsters/g_schneem.h"

#include "game/monsters/g_kicker.h"

namespace {

void g_schneem_main(g_schneem* self) {
  // True tells the checks that the state has already been changed to the throw; that happens for
  // one roll in four.
  auto throwSometimes = [self] {
    if (ZXrandom() % 4 != 0) return false;
    ZS_state_set(self, g_schneem_slotThrow, g_stateThrow);
    return true;
  };
  if (!g_kickerChecks<g_schneem, g_schneem_slotKick>(self, throwSometimes)) return;
  if (!g_wanderTimerRanOut(self)) return;
  g_wanderDrawTimer(self);
  if (ZXrandom() % 40 == 0) return g_pauseShort(self);
  // The random magnitude lies between 2 and 3 either way: a sign draw of -2 with a random float of
  // 0.5 gives -2 + 0.5 * -2 * 0.5 = -2.5.
  g_wanderMove(self, g_randomMagnitude);
}

i32 g_schneem_lookupState(u32 id) {
  switch (id) {
    case g_stateShell: return g_schneem_slotShell;
    case g_stateOutOfShell: return g_schneem_slotOutOfShell;
    case g_stateKick: return g_schneem_slotKick;
    case g_stateThrow: return g_schneem_slotThrow;
    default: return monster_base_lookupState(id);
  }
}

}  // namespace

ZS_object* g_schneem_init(g_schneem* self, ZS_object* parent, i32 cellX, i32 cellY) {
  monster_base_init(self, parent, g_schneem_kind, cellX, cellY);
  // Set after the base init. The first hit then costs the shield through the base shield loss
  // state, and a later one can kill.
  self->shielded = 1;
  return self;
}

const ZS_class& g_schneem_class() {
  static const ZS_class cls("g_schneem", sizeof(g_schneem), 1, &monster_base_class(),
                            {
                                {ZS_slotMain, ZS_fn<g_schneem_main>()},
                                {ZS_slotInit, ZS_fn<g_schneem_init>()},
                                {ZS_slotDestroy, ZS_fn<g_kickerDestroy<g_schneem>>()},
                                {ZS_slotLookupState, ZS_fn<g_schneem_lookupState>()},
                                {monster_base_slotLongPause, ZS_fn<g_kickerLongPause<g_schneem>>()},
                                {g_schneem_slotShell, ZS_fn<g_keptShieldShell<g_schneem>>()},
                                {g_schneem_slotOutOfShell, ZS_fn<g_keptShieldOutOfShell<g_schneem>>()},
                                {g_schneem_slotKick, ZS_fn<g_kickState<g_schneem, g_schneem_slotShell>>()},
                                {g_schneem_slotBombAhead, ZS_fn<g_bombAhead<g_schneem>>()},
                                {g_schneem_slotThrow, ZS_fn<g_throwState<g_schneem>>()},
                            },
                            {ZS_pointerField(&g_schneem::notedBomb)});
  return cls;
}
