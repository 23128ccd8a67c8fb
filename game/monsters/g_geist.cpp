/*
 * Ghost monster: wanders in its main state until checkTimer passes 1.5 s, then switches to the
 * chase state, which the class table takes ready-made from the g_chase template.
 */
#include "game/monsters/g_geist.h"

#include "game/monsters/g_shared.h"

namespace {

constexpr f32 kHuntEvery = 1.5f;
constexpr f32 kWander = 2.8f;

void g_geist_main(g_geist* self) {
  self->checkTimer += ZS_frame_dt;
  if (self->checkTimer > kHuntEvery) {
    // checkTimer runs only in the main state, so after a chase the ghost wanders for a full 1.5 s
    // again before the next one.
    self->checkTimer = self->moveTimer = 0.0f;
    ZS_state_set(self, g_geist_slotChase, g_stateChase);
    return;
  }
  g_wander(self, kWander);
}

i32 g_geist_lookupState(u32 id) { return id == g_stateChase ? g_geist_slotChase : monster_base_lookupState(id); }

}  // namespace

ZS_object* g_geist_init(g_geist* self, ZS_object* parent, i32 cellX, i32 cellY) {
  return monster_base_init(self, parent, g_geist_kind, cellX, cellY);
}

const ZS_class& g_geist_class() {
  static const ZS_class cls("g_geist", sizeof(g_geist), 1, &monster_base_class(),
                            {
                                {ZS_slotMain, ZS_fn<g_geist_main>()},
                                {ZS_slotInit, ZS_fn<g_geist_init>()},
                                {ZS_slotLookupState, ZS_fn<g_geist_lookupState>()},
                                {g_geist_slotChase, ZS_fn<g_chase<g_geist>>()},
                            });
  return cls;
}
