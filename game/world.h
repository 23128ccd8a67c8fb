// "world": the top-level object of the game flow, object 1 of the object list.
#pragma once

#include "engine/script/classes/world_base.h"

struct world : world_base {};

const ZS_class& world_class();
