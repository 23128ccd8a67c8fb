/*
 * Ant monster: each frame of its main state waits for the wander timer, then draws a new one and
 * either takes a short pause or sets off at a random speed. Everything else comes from
 * monster_base through the class table.
 */
#include "game/monsters/g_ameise.h"

#include "engine/script/shared_ops.h"
#include "game/monsters/g_shared.h"

namespace {

void g_ameise_main(g_ameise* self) {
  if (!g_wanderTimerRanOut(self)) return;
  g_wanderDrawTimer(self);
  // The timer is drawn before this, so a pause also starts with a fresh one.
  if (ZXrandom() % 30 == 0) return g_pauseShort(self);
  g_wanderMove(self, g_randomMagnitude);
}

}  // namespace

ZS_object* g_ameise_init(g_ameise* self, ZS_object* parent, i32 cellX, i32 cellY) {
  return monster_base_init(self, parent, g_ameise_kind, cellX, cellY);
}

const ZS_class& g_ameise_class() {
  static const ZS_class cls("g_ameise", sizeof(g_ameise), 1, &monster_base_class(),
                            {
                                {ZS_slotMain, ZS_fn<g_ameise_main>()},
                                {ZS_slotInit, ZS_fn<g_ameise_init>()},
                            });
  return cls;
}
