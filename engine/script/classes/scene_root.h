// scene_root: a root class without fields of its own; "particle" derives from it.
#pragma once

#include "engine/script/objects.h"

struct scene_root : ZS_object {};

const ZS_class& scene_root_class();
