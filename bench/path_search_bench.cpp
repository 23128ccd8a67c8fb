// The grid path search on an open 21 x 21 arena from one corner to the other
// with the search limit 441 (target: under 10 us per search).

#include <benchmark/benchmark.h>

#include "game/figures/path_search.h"

namespace {

void BM_FindPathCornerToCorner(benchmark::State& state) {
  arena_base arena{};
  arena.width = arena_gridSide;
  arena.height = arena_gridSide;
  for (u32& flags : arena.cellFlags) flags = cellFree;
  const gridCell target{arena_gridSide - 1, arena_gridSide - 1};
  ZS_vector path = nullptr;
  for (auto _ : state) {
    ZS_vec_shrink(&path, gridCellElem.words(), ZS_vec_count(path));
    benchmark::DoNotOptimize(findPath(&arena, 0, 0, 1, &target, 1, arena_gridCells, &path));
  }
  ZS_vec_shrink(&path, gridCellElem.words(), ZS_vec_count(path));
  state.SetLabel("us per search");
}
BENCHMARK(BM_FindPathCornerToCorner)->Unit(benchmark::kMicrosecond);

}  // namespace
