// "base_nocam": screen overlays, drawn after the camera passes without a
// camera. Overlays of run level 8 are stepped by that pass and draw
// themselves; those of level 1 are drawn from these fields.
#pragma once

#include "engine/script/objects.h"

struct base_nocam : ZS_object {
  u32 model;         // resource id drawn; 0 = not drawn
  f32 frame;         // animation frame
  f32 scale[3];      // 1.0 each
  f32 angle[3];      // degrees
  f32 position[3];   // screen-space position and depth
  f32 alpha;         // 1.0
};

// init (object): scale and alpha 1.0.
ZS_object* base_nocam_init(base_nocam* self);

const ZS_class& base_nocam_class();
