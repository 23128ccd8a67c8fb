// world_base: the root class of "world", with one object reference.
#pragma once

#include "engine/script/objects.h"

struct world_base : ZS_object {
  ZS_object* ref;  // object reference
};

const ZS_class& world_base_class();
