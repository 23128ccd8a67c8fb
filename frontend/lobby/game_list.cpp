/*
 * Binds the shared row_list functions to the games variety: the slots for init, main, fill and
 * destroy forward straight to them. The one piece of logic added here is the bounds check on the
 * selected row.
 */
#include "frontend/lobby/game_list.h"

#include "engine/script/shared_ops.h"

namespace {

// Init, main, fill and count must all get this same kind, or they would work on different lists.
constexpr row_list_kind kGames = {true, 1};

// Gives -1 for an empty list and for a selection past its end, such as row 4 when three games are
// left.
i32 getSelectedIndex(game_list* self) {
  const i32 count = row_list_count(self, kGames);
  return count > 0 && self->selectedRow < count ? self->selectedRow : -1;
}

ZS_object* init(game_list* self) { return row_list_init(self, kGames); }
void mainState(game_list* self) { row_list_main(self, kGames); }
void fill(game_list* self) { row_list_fill(self, kGames); }
void destroy(game_list* self) { row_list_destroy(self); }

}  // namespace

const ZS_class& game_list_class() {
  static const ZS_class cls("game_list", sizeof(game_list), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<mainState>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                                {game_list_slotGetSelectedIndex, ZS_fn<getSelectedIndex>()},
                                {game_list_slotFill, ZS_fn<fill>()},
                            },
                            {ZS_pointerField(&game_list::page), ZS_pointerField(&game_list::world),
                             ZS_pointerField(&game_list::cursorFrame)});
  return cls;
}
