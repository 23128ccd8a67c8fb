// world_base: the root class of "world"; its one reference is the arena of
// the level or round being played.
#pragma once

#include "engine/script/objrefs.h"

struct world_base : ZS_object {
  ZS_objref arena;  // object reference
};

// Unlinks the arena reference.
void world_base_destroy(world_base* self);

const ZS_class& world_base_class();
