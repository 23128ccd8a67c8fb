/*
 * Wanders in straight moves and rolls for a pause or a bomb only when a move ends, not on each
 * step. The throw state comes from the shared template and returns to the main state after the
 * attack animation.
 */
#include "game/monsters/g_robot.h"

#include "game/monsters/g_shared.h"

namespace {

constexpr f32 kWander = 1.3f;

void g_robot_main(g_robot* self) {
  if (!g_wanderTimerRanOut(self)) return;
  g_wanderDrawTimer(self);
  // Each roll is made only if the one before failed. With even draws a long pause comes up in
  // about 6.7% of cases, a short one in 3.1%, a throw in 9.0%, and a new move in the remaining
  // 81%.
  if (ZXrandom() % 15 == 0) return g_pauseLong(self);
  if (ZXrandom() % 30 == 0) return g_pauseShort(self);
  if (ZXrandom() % 10 == 0) return ZS_state_set(self, g_robot_slotThrow, g_stateThrow);
  g_wanderMove(self, kWander);
}

i32 g_robot_lookupState(u32 id) { return id == g_stateThrow ? g_robot_slotThrow : monster_base_lookupState(id); }

}  // namespace

ZS_object* g_robot_init(g_robot* self, ZS_object* parent, i32 cellX, i32 cellY) {
  return monster_base_init(self, parent, g_robot_kind, cellX, cellY);
}

const ZS_class& g_robot_class() {
  static const ZS_class cls("g_robot", sizeof(g_robot), 1, &monster_base_class(),
                            {
                                {ZS_slotMain, ZS_fn<g_robot_main>()},
                                {ZS_slotInit, ZS_fn<g_robot_init>()},
                                {ZS_slotLookupState, ZS_fn<g_robot_lookupState>()},
                                {g_robot_slotThrow, ZS_fn<g_throwState<g_robot>>()},
                            });
  return cls;
}
