/*
 * Registers an init that lets base_init do the set-up and then pushes the last animation frame far
 * out.
 */
#include "game/arena/fixed_decoration.h"

namespace {
constexpr f32 kAnimationEnd = 1234123.0f;
}

ZS_object* fixed_decoration_init(fixed_decoration* self, u32 model, const f32* position) {
  base_init(self, model, position, 0.0f);
  // Comes after base_init so that this value stands.
  self->lastFrame = kAnimationEnd;
  return self;
}

const ZS_class& fixed_decoration_class() {
  static const ZS_class cls("fixed_decoration", sizeof(fixed_decoration), 1, &base_class(),
                            {{ZS_slotInit, ZS_fn<fixed_decoration_init>()}});
  return cls;
}
