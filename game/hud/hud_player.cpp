/*
 * Shows a figure's portrait and, in the two team modes, creates and owns a marker with the team of
 * the player's record. Image, place and team are all read once in init, so later changes to the
 * record do not reach the marker by themselves.
 */
#include "game/hud/hud_player.h"

#include "engine/script/shared_ops.h"
#include "game/figures/player_figure.h"
#include "game/hud/hud_layout.h"
#include "game/hud/hud_marker.h"
#include "game/world/player_record.h"
#include "game/world/world.h"

namespace {

constexpr f32 kLargeScale = 9.0f, kSmallScale = 8.0f;
constexpr f32 kMarkerRight = 5.0f, kMarkerInward = 2.0f;
constexpr i32 kModeTeamMatch = 2, kModeKingTeam = 4;

void hud_player_destroy(hud_player* self) {
  // The marker belongs to this portrait and goes with it. The reference is unlinked afterwards,
  // before its storage disappears.
  if (self->marker) ZS_obj_delete(self->marker);
  ZS_objref_unlink(&self->marker);
}

}  // namespace

ZS_object* hud_player_init(hud_player* self, i32 slot, ZS_object* figure) {
  base_nocam_init(self);
  slot = hud_clampSlot(slot);
  // The image follows the figure index, which is asked of the figure and is separate from the
  // player's slot.
  const i32 index = ZS_slotAs<i32(ZS_object*)>(figure, player_figure_slotFigureIndex)(figure);
  self->model = hud_player_imageBase + static_cast<u32>(index);
  const bool small = hud_smallLayout();
  hud_placeImage(self, hud_place(slot, small).player, small ? kSmallScale : kLargeScale);
  world* w = world_get();
  // The mode is left from the last multiplayer game when single player starts.
  if (w && w->gameType != world_gameSingle && (w->mpMode == kModeTeamMatch || w->mpMode == kModeKingTeam)) {
    const player_figure* f = static_cast<const player_figure*>(figure);
    const player_record& record = ZS_vec_at<player_record>(w->players, f->playerIndex);
    const f32 y = self->position[1];
    // The bar sits to the right of the portrait and is shifted toward the middle of the screen. A
    // portrait at (-28, -20.5) puts it at (-23, -18.5); one at y 20.5 puts it at y 18.5.
    const f32 at[3] = {self->position[0] + kMarkerRight, y <= 0.0f ? y + kMarkerInward : y - kMarkerInward,
                       hud_depth};
    ZS_object* marker = ZS_obj_create(hud_marker_class());
    hud_marker_init(static_cast<hud_marker*>(marker), at, record.team);
    ZS_objref_assign(&self->marker, marker);
  }
  return self;
}

const ZS_class& hud_player_class() {
  static const ZS_class cls("hud_player", sizeof(hud_player), 1, &base_nocam_class(),
                            {
                                {ZS_slotInit, ZS_fn<hud_player_init>()},
                                {ZS_slotDestroy, ZS_fn<hud_player_destroy>()},
                            },
                            {ZS_pointerField(&hud_player::marker)});
  return cls;
}
