/*
 * Defines the player's figure as a walker that also knows which player it belongs to and who
 * killed it last. Init sets up the walker part and then these two fields. A state change goes
 * through the lookup, which turns a state id into a slot number; the class table then gives the
 * function behind that slot. Ids the lookup does not know are passed on to the walker, so the
 * figure keeps the walker's states beside its own.
 */
#include "game/player_figure.h"

#include "engine/script/shared_ops.h"

namespace {

// player_figure_stateMain resolves to the slot this fills, so a figure in its main state does no
// work of its own here.
void player_figure_main(player_figure*) {}

}  // namespace

// The class table binds this to ZS_slotInit, so a caller going through the slot must cast it to
// exactly this parameter list; the init of other classes takes the object alone. playerIndex is
// stored as given, with no range check.
ZS_object* player_figure_init(player_figure* self, ZS_object* parent, i32 cellX, i32 cellY, i32 playerIndex) {
  // The walker part comes first, so that nothing walker_init does to the object can undo the two
  // fields written after it.
  walker_init(self, parent, player_figure_modelBase, cellX, cellY);
  self->playerIndex = playerIndex;
  // Players are counted from 0, so 0 would already name the first player; -1 stands for no killer
  // yet.
  self->lastKiller = -1;
  return self;
}

// Takes no object, so the answer depends on the id alone and is the same for each figure. The
// results are slot numbers, not functions: a new state needs a case here and a function at its
// slot in the class table.
i32 player_figure_lookupState(u32 stateId) {
  switch (stateId) {
    case player_figure_stateMain: return ZS_slotMain;
    case player_figure_stateRemove: return player_figure_slotRemove;
    case player_figure_stateJump: return player_figure_slotStateJump;
    case player_figure_stateDance: return player_figure_slotStateDance;
    case player_figure_stateDying: return player_figure_slotStateDying;
    case player_figure_stateRespawn: return player_figure_slotStateRespawn;
    case player_figure_stateHeroWait: return player_figure_slotStateHeroWait;
    case player_figure_stateFrozen: return player_figure_slotStateFrozen;
    // A case above wins over the walker's use of the same id, so a new id of this class must not
    // equal a walker state that should stay reachable.
    default: return walker_lookupState(stateId);
  }
}

const ZS_class& player_figure_class() {
  // Built once, on the first call; walker_class() is evaluated as an argument, so the base class
  // exists before this one whichever is asked for first. The plain numbers run from 14 to 84
  // without a gap, 71 slots, each bound to ZXnop. A function put at one of these numbers must have
  // the signature that callers of the slot cast to.
  static const ZS_class cls("player_figure", sizeof(player_figure), 1, &walker_class(),
                            {
                                {ZS_slotMain, ZS_fn<player_figure_main>()},
                                {ZS_slotInit, ZS_fn<player_figure_init>()},
                                {ZS_slotLookupState, ZS_fn<player_figure_lookupState>()},
                                {14, ZS_fn<ZXnop>()},
                                {15, ZS_fn<ZXnop>()},
                                {16, ZS_fn<ZXnop>()},
                                {17, ZS_fn<ZXnop>()},
                                {18, ZS_fn<ZXnop>()},
                                {19, ZS_fn<ZXnop>()},
                                {20, ZS_fn<ZXnop>()},
                                {21, ZS_fn<ZXnop>()},
                                {22, ZS_fn<ZXnop>()},
                                {23, ZS_fn<ZXnop>()},
                                {24, ZS_fn<ZXnop>()},
                                {25, ZS_fn<ZXnop>()},
                                {26, ZS_fn<ZXnop>()},
                                {27, ZS_fn<ZXnop>()},
                                {28, ZS_fn<ZXnop>()},
                                {29, ZS_fn<ZXnop>()},
                                {30, ZS_fn<ZXnop>()},
                                {31, ZS_fn<ZXnop>()},
                                {32, ZS_fn<ZXnop>()},
                                {33, ZS_fn<ZXnop>()},
                                {34, ZS_fn<ZXnop>()},
                                {35, ZS_fn<ZXnop>()},
                                {36, ZS_fn<ZXnop>()},
                                {37, ZS_fn<ZXnop>()},
                                {38, ZS_fn<ZXnop>()},
                                {39, ZS_fn<ZXnop>()},
                                {40, ZS_fn<ZXnop>()},
                                {41, ZS_fn<ZXnop>()},
                                {42, ZS_fn<ZXnop>()},
                                {43, ZS_fn<ZXnop>()},
                                {44, ZS_fn<ZXnop>()},
                                {45, ZS_fn<ZXnop>()},
                                {46, ZS_fn<ZXnop>()},
                                {47, ZS_fn<ZXnop>()},
                                {48, ZS_fn<ZXnop>()},
                                {49, ZS_fn<ZXnop>()},
                                {50, ZS_fn<ZXnop>()},
                                {51, ZS_fn<ZXnop>()},
                                {52, ZS_fn<ZXnop>()},
                                {53, ZS_fn<ZXnop>()},
                                {54, ZS_fn<ZXnop>()},
                                {55, ZS_fn<ZXnop>()},
                                {56, ZS_fn<ZXnop>()},
                                {57, ZS_fn<ZXnop>()},
                                {58, ZS_fn<ZXnop>()},
                                {59, ZS_fn<ZXnop>()},
                                {60, ZS_fn<ZXnop>()},
                                {61, ZS_fn<ZXnop>()},
                                {62, ZS_fn<ZXnop>()},
                                {63, ZS_fn<ZXnop>()},
                                {64, ZS_fn<ZXnop>()},
                                {65, ZS_fn<ZXnop>()},
                                {66, ZS_fn<ZXnop>()},
                                {67, ZS_fn<ZXnop>()},
                                {68, ZS_fn<ZXnop>()},
                                {69, ZS_fn<ZXnop>()},
                                {70, ZS_fn<ZXnop>()},
                                {71, ZS_fn<ZXnop>()},
                                {72, ZS_fn<ZXnop>()},
                                {73, ZS_fn<ZXnop>()},
                                {74, ZS_fn<ZXnop>()},
                                {75, ZS_fn<ZXnop>()},
                                {76, ZS_fn<ZXnop>()},
                                {77, ZS_fn<ZXnop>()},
                                {78, ZS_fn<ZXnop>()},
                                {79, ZS_fn<ZXnop>()},
                                {80, ZS_fn<ZXnop>()},
                                {81, ZS_fn<ZXnop>()},
                                {82, ZS_fn<ZXnop>()},
                                {83, ZS_fn<ZXnop>()},
                                {84, ZS_fn<ZXnop>()},
                            });
  return cls;
}
