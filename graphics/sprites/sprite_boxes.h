// The box the "spr3getboundingbox" native answers.
#pragma once

#include "engine/core/types.h"

// Types 7 and 12: the sprite's box; type 9: the range that the vertex codes
// of level 0, frame 0 can reach (for float vertices, the offset alone);
// other types leave the outputs.
void ZXspr3GetBoundingBox(u32 entryId, f32* min, f32* max);
