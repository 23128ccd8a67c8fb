// "hud_player": the portrait of a player's figure, with the team bar beside
// it in the team modes.
#pragma once

#include "engine/script/classes/base_nocam.h"
#include "engine/script/objrefs.h"

struct hud_player : base_nocam {
  ZS_objref marker;  // the hud_marker in the team modes
};

constexpr u32 hud_player_imageBase = 0xa0006035;  // + figure index

// init (slot, figure).
ZS_object* hud_player_init(hud_player* self, i32 slot, ZS_object* figure);

const ZS_class& hud_player_class();
