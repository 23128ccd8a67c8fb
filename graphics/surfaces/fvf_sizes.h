// Vertex sizes of Direct3D's flexible vertex formats, in 32-bit words.
#pragma once

#include "base/types.h"

// Indexed by bits 2 to 7 of a format (fvf >> 2 & 63): 4 for XYZRHW, + 3 for
// NORMAL, + 1 for DIFFUSE, + 1 for SPECULAR. Filled when DirectDraw is
// created for a window.
extern u8 ZXfvfSizeTable[64];
void ZXfillFvfSizeTable();
// The table's entry plus two words for each texture coordinate set.
inline u32 ZXfvfVertexWords(u32 fvf) { return ZXfvfSizeTable[(fvf >> 2) & 63] + ((fvf >> 8) & 15) * 2; }
