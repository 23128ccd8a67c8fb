// Stand-ins for graphics functions that the script runtime calls before the
// graphics engine provides them. They are weak: the real definitions replace
// them at link time.

#include "graphics/sprites/spr3_queries.h"

__attribute__((weak)) bool ZXspr3GetSequence(u32, u32, f32*, f32*, u32*) { return false; }
