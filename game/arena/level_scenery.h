// "level_scenery": the level's scenery model at the origin, and the parent of
// the level's objects. Its animation runs on for a practically unlimited time.
#pragma once

#include "engine/script/classes/base.h"

struct level_scenery : base {};

ZS_object* level_scenery_init(level_scenery* self, u32 model);

const ZS_class& level_scenery_class();
