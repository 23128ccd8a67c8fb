/*
 * Moves a client's results screen on when the host says so. The receiver first removes the results
 * table in the cases where that needs no results screen, then, if a results screen is up, picks
 * the first entry of its menu as if chosen here. The front end's own state code is left to react
 * to that choice.
 */
#include "game/network/netevent_results_done.h"

#include "engine/net/net_message.h"
#include "engine/script/shared_ops.h"
#include "frontend/screens/front_end.h"
#include "frontend/widgets/menu_list.h"
#include "game/world/world.h"

namespace {

// The lowest timeInState, in the front end's own time unit, that a results screen has when its
// menu entry is chosen from here.
constexpr f32 kLeastTimeOnScreen = 0.25f;

void deleteResultsTable(front_end* fe) {
  if (ZS_object* table = fe->resultsTable) ZS_obj_delete(table);
}

}  // namespace

ZS_object* netevent_results_done_init(netevent_results_done* self) {
  netevent_game_init(self, netMessageResultsDone, netevent_results_done_maxSize);
  return self;
}

void netevent_results_done_receive(netevent_results_done* self, u32 sender, i32 /*messageType*/) {
  if (!netFromSessionHost(sender)) return netDropMalformed(netMessageResultsDone, "not from the session host");
  if (ZXnetMessage().bytesLeft() < 4) return netDropMalformed(netMessageResultsDone, "too short");
  // The number has no use here; it is read only to take it out of the buffer.
  ZXnetMessage().getFixed();
  world* w = netevent_game_world(self);
  auto* fe = w ? static_cast<front_end*>(static_cast<ZS_object*>(w->frontEnd)) : nullptr;
  if (fe == nullptr || !w->netClient) return;
  // This runs in whatever state the front end is in. The table stays for now only when matchOver
  // and finalShown are both set.
  if (fe->matchOver == 0 || fe->finalShown == 0) deleteResultsTable(fe);
  if (fe->stateId != front_end_stateLanResultsScreen && fe->stateId != front_end_stateInetResultsScreen) return;
  ZS_object* page = fe->menu;
  if (page == nullptr) return;
  // Raises a low time and never lowers one: 0.1 becomes 0.25, while 3.0 stays.
  if (fe->timeInState < kLeastTimeOnScreen) fe->timeInState = kLeastTimeOnScreen;
  ZS_slotAs<void(ZS_object*, i32)>(page, menu_list_slotSetChosen)(page, 0);
  // Needed for the case skipped above: with matchOver and finalShown both set, the table is still
  // there at this point.
  deleteResultsTable(fe);
}

void netSendResultsDone() {
  ZXnetMsgBegin(0, netMessageResultsDone);
  ZXnetPutInt(0);
  ZXnetMsgSend();
}

const ZS_class& netevent_results_done_class() {
  static const ZS_class cls("netevent_results_done", sizeof(netevent_results_done), 1, &netevent_class(),
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<netevent_results_done_init>()},
                                {ZS_slotDestroy, ZS_fn<netevent_game_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_none>()},
                                {netevent_slotReceive, ZS_fn<netevent_results_done_receive>()},
                            },
                            {ZS_pointerField(&netevent_game::world)});
  return cls;
}
