// One frame of the scheduler over 500 level-1 objects whose state does
// nothing: the cost of an object step (target: under 20 ns).

#include <benchmark/benchmark.h>

#include "engine/script/objects.h"
#include "engine/script/shared_ops.h"

namespace {

// Steps 500 objects of one idle class with a clock that moves on 16 ms per iteration, so that what
// is measured is the scheduler's own work. The object list is global, so it is emptied before the
// run, lest leftover objects be stepped too, and again after it.
constexpr int kObjects = 500;

const ZS_class& idle_class() {
  // Static, so that the class is built on the first call and all 500 objects share it.
  static const ZS_class cls("scheduler_bench_idle", sizeof(ZS_object), 1, nullptr,
                            {{ZS_slotMain, ZS_fn<ZXnop>()},
                             {ZS_slotInit, ZS_fn<ZS_init_empty>()},
                             {ZS_slotDestroy, ZS_fn<ZXnop>()},
                             {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()}});
  return cls;
}

void BM_RunLevelsFrame(benchmark::State& state) {
  ZS_obj_delete_all();
  for (int i = 0; i < kObjects; ++i) ZS_obj_create(idle_class());
  i32 timeMs = 10000;
  for (auto _ : state) {
    timeMs += 16;
    ZS_run_levels(timeMs, 1, 6);
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.counters["ns_per_object_step"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  ZS_obj_delete_all();
}

}  // namespace

BENCHMARK(BM_RunLevelsFrame);
