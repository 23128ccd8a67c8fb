// "setup_bar_sprite": the team marker of one line of a set-up screen or of a
// team high-score table (a 2D overlay sprite).
#pragma once

#include "engine/script/classes/base_nocam.h"

struct setup_bar_sprite : base_nocam {};

constexpr u32 setup_bar_sprite_image = 0xa0006060;  // team 0; team t is this + t
constexpr int setup_bar_sprite_slotSetImage = 4;    // void (bar, i32 team)

// Creates the marker of line n (0..7) and runs its init.
setup_bar_sprite* setup_bar_sprite_create(i32 n);
void setup_bar_sprite_setImage(setup_bar_sprite* self, i32 team);

const ZS_class& setup_bar_sprite_class();
