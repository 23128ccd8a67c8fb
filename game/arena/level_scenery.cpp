/*
 * Places the scenery model at the origin, then raises its last frame to 1000000; this follows
 * base_init so that the later value stands.
 */
#include "game/arena/level_scenery.h"

namespace {
constexpr f32 kAnimationEnd = 1000000.0f;
}

ZS_object* level_scenery_init(level_scenery* self, u32 model) {
  const f32 origin[3] = {0.0f, 0.0f, 0.0f};
  base_init(self, model, origin, 0.0f);
  self->lastFrame = kAnimationEnd;
  return self;
}

const ZS_class& level_scenery_class() {
  static const ZS_class cls("level_scenery", sizeof(level_scenery), 1, &base_class(),
                            {{ZS_slotInit, ZS_fn<level_scenery_init>()}});
  return cls;
}
