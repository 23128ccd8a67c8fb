/*
 * Shows a team as a flat bar, 10 wide and 2 high in scale, at a position the creator chooses. The
 * team can be changed later without placing the bar again.
 */
#include "game/hud/hud_marker.h"

#include "engine/script/shared_ops.h"

ZS_object* hud_marker_init(hud_marker* self, const f32* position, i32 team) {
  base_nocam_init(self);
  for (int k = 0; k < 3; ++k) self->position[k] = position[k];
  self->scale[0] = 10.0f;
  self->scale[1] = 2.0f;
  self->scale[2] = 1.0f;
  hud_marker_setTeam(self, team);
  return self;
}

// The team images follow one another, so team 2 uses 0xa0006062.
void hud_marker_setTeam(hud_marker* self, i32 team) { self->model = hud_marker_imageBase + static_cast<u32>(team); }

const ZS_class& hud_marker_class() {
  static const ZS_class cls("hud_marker", sizeof(hud_marker), 1, &base_nocam_class(),
                            {
                                {ZS_slotInit, ZS_fn<hud_marker_init>()},
                                {hud_marker_slotSetTeam, ZS_fn<hud_marker_setTeam>()},
                            });
  return cls;
}
