// "arrow_marker": the arrow that shows a ramp cell ('<' '>' '^' 'v'); the ramp
// itself lies in the cell flags. No contacts, no state.
#pragma once

#include "engine/script/classes/base.h"

struct arrow_marker : base {};

ZS_object* arrow_marker_init(arrow_marker* self, u32 model, const f32* position);

const ZS_class& arrow_marker_class();
