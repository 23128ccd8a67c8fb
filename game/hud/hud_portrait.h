// "hud_portrait": the icon of the item a player is using; the figure sets the image.
#pragma once

#include "engine/script/classes/base_nocam.h"

struct hud_portrait : base_nocam {};

ZS_object* hud_portrait_init(hud_portrait* self, i32 slot);

const ZS_class& hud_portrait_class();
