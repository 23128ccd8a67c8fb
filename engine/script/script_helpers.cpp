/*
 * Finds objects by scanning or indexing the object list, does small vector and absolute-value
 * arithmetic, and keeps the texture size in step with its engine variable.
 */
#include "engine/script/script_helpers.h"

#include <algorithm>
#include <cmath>

#include "engine/script/engine_vars.h"
#include "engine/script/names.h"

namespace {
constexpr u32 kWorldClassId = ZXnameHash("world");
constexpr i32 kWorldIndex = 1;
i32 g_renderTexSize = 2;
}  // namespace

ZS_object* ZXgetWorld() {
  ZS_object* obj = ZS_obj_by_index(kWorldIndex);
  // A missing object gives null here, which ZS_obj_isa answers with false.
  return ZS_obj_isa(obj, kWorldClassId) ? obj : nullptr;
}

ZS_object* ZXfindObjectOfClass(u32 classId) {
  for (i32 i = 0, n = ZS_obj_count(); i < n; ++i) {
    ZS_object* obj = ZS_obj_by_index(i);
    // Derived classes match too, so list order decides which object is returned.
    if (ZS_obj_isa(obj, classId)) return obj;
  }
  return nullptr;
}

void ZXvecAdd(f32* a, const f32* b) {
  for (int i = 0; i < 3; ++i) a[i] += b[i];
}

void ZXvecSub(f32* a, const f32* b) {
  for (int i = 0; i < 3; ++i) a[i] -= b[i];
}

// Negated as unsigned, because negating the lowest i32 as signed overflows, which is undefined.
i32 ZXabs(i32 value) { return value < 0 ? static_cast<i32>(0u - static_cast<u32>(value)) : value; }

f32 ZXfabs(f32 value) { return std::fabs(value); }

void ZXsetRenderTexSize(i32 size) {
  // The renderers shift texture sizes by 2 minus this: held to its three sizes.
  size = std::clamp(size, 0, 2);
  g_renderTexSize = size;
  ZXvarSet("render_tex_size", static_cast<u32>(size));
}

i32 ZXrenderTexSize() { return g_renderTexSize; }
