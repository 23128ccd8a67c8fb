/*
 * Runs the shared setup_grid_update with the LAN game's settings: the front_end slots that give a
 * player's name and toggle a team, with both flags off; the class adds no data or behaviour of its
 * own.
 */
#include "frontend/widgets/lan_setup_grid.h"

#include "engine/script/shared_ops.h"
#include "frontend/screens/front_end.h"

namespace {

constexpr setup_grid_kind kKind{front_end_slotGetLanPlayerName, front_end_slotToggleLanTeam, false, false};

void update(lan_setup_grid* self) { setup_grid_update(self, kKind); }

}  // namespace

const ZS_class& lan_setup_grid_class() {
  static const ZS_class cls("lan_setup_grid", sizeof(lan_setup_grid), 1, nullptr, {SETUP_GRID_SLOTS(update)},
                            {ZS_pointerField(&setup_grid::setupFigureIcons), ZS_pointerField(&setup_grid::setupFrame),
                             ZS_pointerField(&setup_grid::setupTeamSprites), ZS_pointerField(&setup_grid::world)});
  return cls;
}
