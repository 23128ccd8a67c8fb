// Services of other modules that the resource code calls: the shell's frame
// stamp, the start-up progress dialog and two operations of the render
// driver. stand_ins.cpp holds weak definitions that stand in until the owning
// module provides the real ones; a strong definition elsewhere replaces them.
#pragma once

#include "engine/core/types.h"

// ZXtimeMs() when the current frame began; 0 before the first frame.
extern u32 ZXframeStartMs;

// One status line of the start-up progress dialog (nothing while it is closed).
void ZXprogressPrint(const char* format, ...);

// Releases every texture that the render driver holds.
void ZXrenderEvictTextures();
// Makes the driver load the entry as a texture now; the byte size of its
// source entry.
u32 ZXrenderPreloadTexture(u32 id, u32 variant);
