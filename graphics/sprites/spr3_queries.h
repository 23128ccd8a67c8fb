// Questions to sprite and object entries that need no drawing.
#pragma once

#include "engine/core/types.h"

// The first sequence record with the id in the entry's motion data: its
// first frame, last frame and flags (bit 0: the sequence loops). False when
// the entry has no such sequence.
bool ZXspr3GetSequence(u32 entryId, u32 sequenceId, f32* firstFrame, f32* lastFrame, u32* flags);
