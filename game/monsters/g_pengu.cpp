/*
 * Penguin monster: every 0.6 s its main state asks whether player 0 is near and then either chases
 * or flees. Between these checks it wanders, and at the end of a move it may flee as well. The
 * test, the flight and the chase are slots of the class, the last two filled from shared
 * templates.
 */
#include "game/monsters/g_pengu.h"

#include <cmath>

#include "game/monsters/g_shared.h"

namespace {

constexpr f32 kCheckEvery = 0.6f;
constexpr f32 kNear = 4.0f;
constexpr f32 kWander = 2.8f;

i32 playerNear(g_pengu* self) { return ZS_slotAs<i32(ZS_object*)>(self, g_pengu_slotPlayerNear)(self); }
void flee(g_pengu* self) { ZS_slotAs<void(ZS_object*)>(self, g_pengu_slotFlee)(self); }

void g_pengu_main(g_pengu* self) {
  if (self->dying) return monster_setState(self, monster_stateDeath);
  self->checkTimer += ZS_frame_dt;
  if (self->checkTimer > kCheckEvery) {
    // Both timers go back to 0 whichever way the check turns out, so the next one is due after
    // another 0.6 s in this state.
    self->checkTimer = self->moveTimer = 0.0f;
    if (playerNear(self)) return ZS_state_set(self, g_pengu_slotChase, g_stateChase);
    flee(self);
    return ZS_state_set(self, ZS_slotMain, monster_stateMain);
  }
  if (!g_wanderTimerRanOut(self)) return;
  g_wanderDrawTimer(self);
  // The coin is tossed only when the player is not near: half of those draws flee, and the rest go
  // on to a plain move.
  if (playerNear(self) == 0 && ZXrandom() % 2 == 1) return flee(self);
  g_wanderMove(self, kWander);
}

// Without a player 0 there is no answer for the caller: the penguin is sent to its main state and
// the current step is left.
i32 g_pengu_playerNear(g_pengu* self) {
  const base* p = static_cast<const base*>(g_playerZero());
  if (p == nullptr) {
    ZS_state_set(self, ZS_slotMain, monster_stateMain);
    // p is read right after this branch, so the code relies on ZS_state_leave not coming back
    // here.
    ZS_state_leave();
  }
  const f32 dx = self->position[0] - p->position[0], dy = self->position[1] - p->position[1],
            dz = self->position[2] - p->position[2];
  if (dx == dz) return 1;
  // The limit itself counts as near, and height is part of the distance: offsets of 2, 0 and 3
  // give about 3.6 and answer 1, while 3, 0 and 4 give 5 and answer 0.
  return std::sqrt(dx * dx + dy * dy + dz * dz) <= kNear ? 1 : 0;
}

i32 g_pengu_lookupState(u32 id) { return id == g_stateChase ? g_pengu_slotChase : monster_base_lookupState(id); }

}  // namespace

ZS_object* g_pengu_init(g_pengu* self, ZS_object* parent, i32 cellX, i32 cellY) {
  return monster_base_init(self, parent, g_pengu_kind, cellX, cellY);
}

const ZS_class& g_pengu_class() {
  static const ZS_class cls("g_pengu", sizeof(g_pengu), 1, &monster_base_class(),
                            {
                                {ZS_slotMain, ZS_fn<g_pengu_main>()},
                                {ZS_slotInit, ZS_fn<g_pengu_init>()},
                                {ZS_slotLookupState, ZS_fn<g_pengu_lookupState>()},
                                {g_pengu_slotPlayerNear, ZS_fn<g_pengu_playerNear>()},
                                {g_pengu_slotFlee, ZS_fn<g_flee<g_pengu>>()},
                                {g_pengu_slotChase, ZS_fn<g_chase<g_pengu>>()},
                            });
  return cls;
}
