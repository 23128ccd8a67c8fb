// The DirectX version the game runs on: major << 8 | minor, answered by the
// platform layer from what this machine offers (platform/video/directx_probe.h).
// The start-up refuses to run below ZXdirectXRequired.
#pragma once

#include "base/types.h"

constexpr u32 ZXdirectXRequired = 0x300;

// The version code; the diagnostic of what is missing goes to the trace.
u32 ZXdxGetVersion();
// Why the last ZXdxGetVersion found something missing, in the platform's
// words (SDL's error); "" when nothing failed or a test's probe answered.
const char* ZXdxFailureReason();

// Tests put an answer of their own in the machine's place (null: the machine's).
using ZXdxProbe = u32 (*)();
void ZXdxSetProbe(ZXdxProbe probe);
