/*
 * Binds the shared set-up grid to the net game by passing setup_grid_update a constant kind with
 * the front end's slots for net player names and team toggling, and registers the grid's reference
 * fields.
 */
#include "frontend/widgets/net_setup_grid.h"

#include "engine/script/shared_ops.h"
#include "frontend/screens/front_end.h"

namespace {

constexpr setup_grid_kind kKind{front_end_slotGetNetPlayerName, front_end_slotToggleNetTeam, false, true};

void update(net_setup_grid* self) { setup_grid_update(self, kKind); }

}  // namespace

const ZS_class& net_setup_grid_class() {
  static const ZS_class cls("net_setup_grid", sizeof(net_setup_grid), 1, nullptr, {SETUP_GRID_SLOTS(update)},
                            {ZS_pointerField(&setup_grid::setupFigureIcons), ZS_pointerField(&setup_grid::setupFrame),
                             ZS_pointerField(&setup_grid::setupTeamSprites), ZS_pointerField(&setup_grid::world)});
  return cls;
}
