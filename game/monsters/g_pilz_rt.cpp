/*
 * Gives the red mushroom a main state made of the bump step alone: while x or z keeps changing it
 * holds its course, and when neither has changed it draws a direction of magnitude 1.4.
 */
#include "game/monsters/g_pilz_rt.h"

#include "engine/script/shared_ops.h"
#include "game/monsters/g_shared.h"

namespace {
void g_pilz_rt_main(g_pilz_rt* self) { g_bump(self); }
}  // namespace

ZS_object* g_pilz_rt_init(g_pilz_rt* self, ZS_object* parent, i32 cellX, i32 cellY) {
  return monster_base_init(self, parent, g_pilz_rt_kind, cellX, cellY);
}

const ZS_class& g_pilz_rt_class() {
  static const ZS_class cls("g_pilz_rt", sizeof(g_pilz_rt), 1, &monster_base_class(),
                            {
                                {ZS_slotMain, ZS_fn<g_pilz_rt_main>()},
                                {ZS_slotInit, ZS_fn<g_pilz_rt_init>()},
                            });
  return cls;
}
