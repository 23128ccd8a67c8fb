// Weak stand-ins for the services the physics step calls whose modules are
// not built yet; the module's own definition replaces the stand-in when it
// is linked. The declarations are in the module's header.

#include "graphics/sprites/spr3_queries.h"

#define ZX_STAND_IN __attribute__((weak))

ZX_STAND_IN i32 ZXspr3GetAnimEvents(u32, f32, f32, animationEvent*, i32) { return 0; }  // no entry has events
