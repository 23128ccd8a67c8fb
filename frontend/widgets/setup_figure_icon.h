// "setup_figure_icon": the figure portrait of one player line of a set-up
// screen (a 2D overlay sprite).
#pragma once

#include "engine/script/classes/base_nocam.h"

struct setup_figure_icon : base_nocam {};

constexpr int setup_figure_icon_slotSetFigure = 4;  // void (icon, i32 figure): the figure model as image

// Creates the icon of line n (0..7) and runs its init.
setup_figure_icon* setup_figure_icon_create(i32 n);

const ZS_class& setup_figure_icon_class();
