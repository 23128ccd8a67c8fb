/*
 * Toad monster: a slow wanderer whose main state chooses at the end of each move between its
 * shell, a long pause, a short pause and a new move. The shell states are the shared ones, entered
 * through the class table.
 */
#include "game/monsters/g_kroete.h"

#include "game/monsters/g_shared.h"

namespace {

constexpr f32 kWander = 0.85f;

void mainFrame(g_kroete* self) {
  // Tested ahead of the timer, so a dying toad does not first finish its move.
  if (self->dying) {
    monster_setState(self, monster_stateDeath);
    return;
  }
  if (!g_wanderTimerRanOut(self)) return;
  g_wanderDrawTimer(self);
  // Each line draws anew, so the chances chain: about 7% shell, 19% long pause (a fifth of the
  // remaining 14/15), 7% short pause and 67% a new move.
  if (ZXrandom() % 15 == 0) return ZS_state_set(self, g_kroete_slotShell, g_stateShell);
  if (ZXrandom() % 5 == 0) return g_pauseLong(self);
  if (ZXrandom() % 10 == 0) return g_pauseShort(self);
  g_wanderMove(self, kWander);
}

// Entering the main state starts a new move at once.
void g_kroete_main(g_kroete* self) {
  self->moveTimer = 0.0f;
  // The entry function hands over to mainFrame, so the timer is cleared once and not on every
  // frame.
  monster_continueWith<mainFrame>(self);
}

i32 g_kroete_lookupState(u32 id) {
  if (id == g_stateShell) return g_kroete_slotShell;
  if (id == g_stateOutOfShell) return g_kroete_slotOutOfShell;
  return monster_base_lookupState(id);
}

}  // namespace

ZS_object* g_kroete_init(g_kroete* self, ZS_object* parent, i32 cellX, i32 cellY) {
  return monster_base_init(self, parent, g_kroete_kind, cellX, cellY);
}

const ZS_class& g_kroete_class() {
  static const ZS_class cls("g_kroete", sizeof(g_kroete), 1, &monster_base_class(),
                            {
                                {ZS_slotMain, ZS_fn<g_kroete_main>()},
                                {ZS_slotInit, ZS_fn<g_kroete_init>()},
                                {ZS_slotLookupState, ZS_fn<g_kroete_lookupState>()},
                                {g_kroete_slotShell, ZS_fn<g_shellState>()},
                                {g_kroete_slotOutOfShell, ZS_fn<g_outOfShellState>()},
                            });
  return cls;
}
