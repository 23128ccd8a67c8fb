// One physics step with 200 moving objects on a 21 x 21 arena with its wall
// border and pillars (target: under 50 us per step). The objects stand in
// distinct free cells, a little off their centres so that neighbours touch,
// and walk along the grid's axes, turning when a wall holds them. Every 32
// steps the crowd is put back where it started, so that the figure is that of
// a spread crowd, not of the clumps it drifts into.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/random.h"
#include "engine/physics/physics_step.h"
#include "engine/script/classes/arena_base.h"
#include "engine/script/classes/base.h"
#include "engine/script/classes/initexit.h"
#include "game/world/world.h"

namespace {

constexpr int kObjects = 200;
constexpr f32 kSpeed = 3.0f;
constexpr f32 kFrame = 0.016f;
constexpr int kStepsPerRun = 32;

bool isWall(i32 x, i32 z) {
  return x == 0 || z == 0 || x == arena_gridSide - 1 || z == arena_gridSide - 1 || (x % 2 == 0 && z % 2 == 0);
}

void turn(base* obj) {
  static const f32 kDirections[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  const int d = ZXrandom() % 4;
  obj->velocity[0] = kDirections[d][0] * kSpeed;
  obj->velocity[2] = kDirections[d][1] * kSpeed;
}

f32 offCentre() { return (ZXrandomFloat() - 0.5f) * 0.5f; }

void BM_PhysicsStep(benchmark::State& state) {
  ZS_obj_delete_all();
  ZS_obj_create(initexit_class());
  auto* w = static_cast<world*>(ZS_obj_create(world_class()));
  auto* arena = static_cast<arena_base*>(ZS_obj_create(arena_base_class()));
  arena->width = arena_gridSide;
  arena->height = arena_gridSide;
  std::vector<i32> freeCells;
  for (i32 x = 0; x < arena_gridSide; ++x)
    for (i32 z = 0; z < arena_gridSide; ++z) {
      arena->cellFlags[arena_cellIndex(x, z)] = isWall(x, z) ? cellFree | cellBlocked : cellFree;
      if (!isWall(x, z)) freeCells.push_back(arena_cellIndex(x, z));
    }
  ZS_objref_assign(&w->arena, arena);

  ZXrandomSeed(12345);
  std::vector<base*> objects;
  std::vector<f32> start;
  for (int i = 0; i < kObjects; ++i) {
    auto* obj = static_cast<base*>(ZS_obj_create(base_class()));
    const i32 cell = freeCells[(static_cast<size_t>(i) * 3) % freeCells.size()];  // 3 is prime to the 280 cells
    const f32 position[3] = {static_cast<f32>(cell / arena_gridSide) + 0.5f + offCentre(), 0.0f,
                             static_cast<f32>(cell % arena_gridSide) + 0.5f + offCentre()};
    base_init(obj, 0xa000fb00, position, 0.4f);
    obj->lastFrame = 1.0f;
    obj->flags = followGround;
    turn(obj);
    objects.push_back(obj);
    start.insert(start.end(), position, position + 3);
  }

  std::vector<f32> before(kObjects * 2);
  int steps = 0;
  for (auto _ : state) {
    if (++steps == kStepsPerRun) {
      steps = 0;
      for (int i = 0; i < kObjects; ++i)
        for (int k = 0; k < 3; ++k) objects[i]->position[k] = start[i * 3 + k];
    }
    for (int i = 0; i < kObjects; ++i) {
      before[i * 2] = objects[i]->position[0];
      before[i * 2 + 1] = objects[i]->position[2];
    }
    ZXphysicsStep(0, kFrame);
    for (int i = 0; i < kObjects; ++i)
      if (objects[i]->position[0] == before[i * 2] && objects[i]->position[2] == before[i * 2 + 1]) turn(objects[i]);
  }
  state.counters["us_per_step"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  ZS_obj_delete_all();
}

}  // namespace

BENCHMARK(BM_PhysicsStep);
