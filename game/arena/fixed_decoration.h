// "fixed_decoration": an indestructible decoration of the level. No contacts;
// its animation runs on for a practically unlimited time.
#pragma once

#include "engine/script/classes/base.h"

struct fixed_decoration : base {};

ZS_object* fixed_decoration_init(fixed_decoration* self, u32 model, const f32* position);

const ZS_class& fixed_decoration_class();
