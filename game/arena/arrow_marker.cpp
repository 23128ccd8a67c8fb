/*
 * Sets the marker up through base_init and registers that init as the one operation added to base.
 */
#include "game/arena/arrow_marker.h"

ZS_object* arrow_marker_init(arrow_marker* self, u32 model, const f32* position) {
  return base_init(self, model, position, 0.0f);
}

const ZS_class& arrow_marker_class() {
  static const ZS_class cls("arrow_marker", sizeof(arrow_marker), 1, &base_class(),
                            {{ZS_slotInit, ZS_fn<arrow_marker_init>()}});
  return cls;
}
