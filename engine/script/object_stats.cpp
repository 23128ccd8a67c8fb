/*
 * Publishes the number of live objects on each call and, while the statistics log is on, also
 * samples the registered vectors.
 */
#include "engine/script/object_stats.h"

#include "engine/script/objects.h"
#include "engine/script/vectors.h"
#include "engine/stats/counters.h"
#include "engine/stats/stat_log.h"

namespace {
const i32 g_logObjects = ZXstatRegister("ZS++: objects");
const i32 g_logVectors = ZXstatRegister("ZS++: dynamic vectors");
CStatCounter g_liveObjects("Objects (live)", 0.0f, 500.0f, 100, ZS_obj_stats);
}  // namespace

void ZS_obj_stats() {
  // Set ahead of the log check, so the counter stays current with the log off.
  g_liveObjects.set(static_cast<f32>(ZS_obj_count()));
  if (!ZXstatLogOn()) return;
  ZXstatAdd(g_logObjects, ZS_obj_count());
  // Each vector as its count, keyed by element size (low word) and capacity (high word).
  for (i32 i = 0, n = ZS_vec_registry_count(); i < n; ++i) {
    ZS_vector* field = ZS_vec_registry_at(i);
    // A null entry, or a vector that is still null, has no header to read.
    if (field == nullptr || *field == nullptr) continue;
    const ZS_vecHeader* head = ZS_vec_header(*field);
    ZXstatSampleTimed(g_logVectors, static_cast<i32>(head->count), static_cast<u32>(head->elementWords),
                      static_cast<u32>(head->capacity));
  }
}
