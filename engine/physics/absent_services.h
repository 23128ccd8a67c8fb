// The services of later modules that the physics step calls, declared here
// until their module declares them in its own header.
//
// Each is defined weak in absent_services.cpp and answers as a machine
// without that service would; the module, once it is linked, replaces the
// stand-in. The sprite query ZXspr3GetAnimEvents is declared in
// graphics/sprites/spr3_queries.h; its stand-in is in absent_services.cpp too.
#pragma once

#include "engine/core/types.h"

// Sound output: a one-shot sound (volume in 1/100 dB, pan -10000 to 10000;
// the flag has no effect), and whether a voice of the sound still plays.
void ZXsoundPlay(u32 id, i32 volume, i32 pan, u32 frequency, u8 flag);
bool ZXsoundIsPlaying(u32 id);
