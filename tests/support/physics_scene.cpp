/*
 * Sets up a world by hand and logs what each mover's touch operation is told. physicsSceneBegin
 * must come first, because physicsArena attaches its arena to the object at index 1. mover_touch
 * reads tag and plan from the mover itself, so a test steers each one separately. The log and
 * g_thirdObject are globals, which physicsSceneEnd clears so that nothing carries over into the
 * next scene.
 */
#include "tests/support/physics_scene.h"

#include <cstring>

#include "engine/debug/hooks.h"
#include "engine/script/classes/initexit.h"
#include "engine/script/shared_ops.h"
#include "game/world/world.h"

std::vector<TouchCall> g_touches;
ZS_object* g_thirdObject = nullptr;

namespace {

constexpr u32 kModel = 0x1000;
i32 g_nextTag = 1;

void mover_touch(mover* self, ZS_object* other) {
  // Logged before the plan runs, since a plan may delete either object and its tag could not be
  // read afterwards.
  g_touches.push_back({self->tag, static_cast<mover*>(other)->tag});
  switch (self->plan) {
    case TouchPlan::none:
      break;
    case TouchPlan::deleteSelf:
      ZS_obj_delete(self);
      // No break follows: the case relies on this call not returning, or control would run on into
      // deleteOther.
      ZS_state_leave();
    case TouchPlan::deleteOther:
      ZS_obj_delete(other);
      break;
    case TouchPlan::deleteThird:
      ZS_obj_delete(g_thirdObject);
      g_thirdObject = nullptr;
      break;
    case TouchPlan::leave:
      ZS_state_leave();
  }
}

const ZS_class& mover_class() {
  static const ZS_class cls("physics_test_mover", sizeof(mover), 1, &base_class(),
                            {{base_slotTouch, ZS_fn<mover_touch>()}});
  return cls;
}

u32 cellOf(char c) {
  switch (c) {
    case '.': return cellFree;
    case '#': return cellFree | cellBlocked;
    case 'o': return 0;
    case 'b': return cellBomb;
    case 'B': return cellFree | cellBomb;
    case '^': return cellFree | cellArrowUp;
    case 'v': return cellFree | cellArrowDown;
    case '>': return cellFree | cellArrowRight;
    case '<': return cellFree | cellArrowLeft;
  }
  ZXfatal("physics scene: no cell is written '%c'", c);
}

}  // namespace

void physicsSceneBegin() {
  ZS_obj_create(initexit_class());
  ZS_obj_create(world_class());
  g_nextTag = 1;
}

void physicsSceneEnd() {
  ZS_obj_delete_all();
  g_touches.clear();
  g_thirdObject = nullptr;
}

arena_base* physicsArena(std::initializer_list<const char*> rowsByZ) {
  auto* arena = static_cast<arena_base*>(ZS_obj_create(arena_base_class()));
  arena->height = static_cast<i32>(rowsByZ.size());
  i32 z = 0;
  for (const char* row : rowsByZ) {
    // Taken anew from each row, so the rows must be equally long; {"..#", "..."} gives width 3,
    // height 2 and the block at x 2, z 0.
    arena->width = static_cast<i32>(std::strlen(row));
    for (i32 x = 0; x < arena->width; ++x) arena->cellFlags[arena_cellIndex(x, z)] = cellOf(row[x]);
    ++z;
  }
  ZS_objref_assign(&static_cast<world_base*>(ZS_obj_by_index(1))->arena, arena);
  return arena;
}

mover* physicsMover(f32 x, f32 z, f32 radius, f32 vx, f32 vz, u32 flags) {
  auto* m = static_cast<mover*>(ZS_obj_create(mover_class()));
  const f32 position[3] = {x, 0.0f, z};
  base_init(m, kModel, position, radius);
  m->velocity[0] = vx;
  m->velocity[2] = vz;
  m->flags = flags;
  m->tag = g_nextTag++;
  return m;
}
