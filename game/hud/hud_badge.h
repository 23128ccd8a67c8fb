// "hud_badge": the heart icon, or the icon of an item just picked up; the figure sets the image.
#pragma once

#include "engine/script/classes/base_nocam.h"

struct hud_badge : base_nocam {};

ZS_object* hud_badge_init(hud_badge* self, i32 slot);

const ZS_class& hud_badge_class();
