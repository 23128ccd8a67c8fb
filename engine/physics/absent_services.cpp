// Weak stand-ins for the services the physics step calls that have no module
// yet (see the header). A module that defines the same function replaces the
// stand-in when it is linked.

#include "engine/physics/absent_services.h"

#include "graphics/sprites/spr3_queries.h"

#define ZX_STAND_IN __attribute__((weak))

// ---------------------------------------------------------------- sound

ZX_STAND_IN void ZXsoundPlay(u32, i32, i32, u32, u8) {}      // no sound device
ZX_STAND_IN bool ZXsoundIsPlaying(u32) { return false; }  // nothing plays

// ---------------------------------------------------------------- sprite queries

ZX_STAND_IN i32 ZXspr3GetAnimEvents(u32, f32, f32, animationEvent*, i32) { return 0; }  // no entry has events
