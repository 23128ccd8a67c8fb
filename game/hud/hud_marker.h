// "hud_marker": the team bar beside a player's portrait in the team modes.
#pragma once

#include "engine/script/classes/base_nocam.h"

struct hud_marker : base_nocam {};

constexpr int hud_marker_slotSetTeam = ZS_slotFirstOwn + 0;  // void (marker, i32 team)
constexpr int hud_marker_slotCount = ZS_slotFirstOwn + 1;

constexpr u32 hud_marker_imageBase = 0xa0006060;  // + team

ZS_object* hud_marker_init(hud_marker* self, const f32* position, i32 team);
void hud_marker_setTeam(hud_marker* self, i32 team);

const ZS_class& hud_marker_class();
