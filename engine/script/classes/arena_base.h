// arena_base: the root class of the arena. The arena class of the game
// defines the fields; the engine knows the class by name.
#pragma once

#include "engine/script/objects.h"

struct arena_base : ZS_object {};

const ZS_class& arena_base_class();
