// "figure_icon": one portrait of the figure picker, a screen overlay in the
// picker's grid of two columns of four.
#pragma once

#include "engine/script/classes/base_nocam.h"

struct figure_icon : base_nocam {};

constexpr u32 figure_icon_firstSprite = 0xa0006035;  // + figure index

// The icon of figure column * 4 + row at its grid place.
figure_icon* figure_icon_create(i32 column, i32 row);

const ZS_class& figure_icon_class();
