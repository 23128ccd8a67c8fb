#include "game/network/net_game.h"

#include "engine/debug/hooks.h"
#include "engine/net/net_message.h"
#include "engine/net/net_session.h"
#include "engine/script/script_helpers.h"
#include "engine/script/shared_ops.h"
#include "frontend/screens/front_end.h"
#include "game/arena/arena.h"
#include "game/bombs/bomb_dummy.h"
#include "game/network/netevent_arena_layout.h"
#include "game/network/netevent_chat.h"
#include "game/network/netevent_game_setup.h"
#include "game/network/netevent_leave.h"
#include "game/network/netevent_pause.h"
#include "game/network/netevent_player_gone.h"
#include "game/network/netevent_results_done.h"
#include "game/network/netevent_round_end.h"
#include "game/network/netevent_round_state.h"
#include "game/network/netevent_scores.h"
#include "game/world/world.h"
#include "game/world/world_states.h"

namespace {

using ReceiverInit = ZS_object* (*)(ZS_object*);

struct ReceiverClass {
  const ZS_class& (*cls)();
  ReceiverInit init;
};

// Gives every typed init the same signature, so the table can hold them all without calling a
// function through a mismatched pointer type.
template <class T, ZS_object* (*Init)(T*)>
ZS_object* initAs(ZS_object* o) {
  return Init(static_cast<T*>(o));
}

// In the order the receivers are created.
const ReceiverClass kReceivers[] = {
    {netevent_game_setup_class, initAs<netevent_game_setup, netevent_game_setup_init>},
    {netevent_arena_layout_class, initAs<netevent_arena_layout, netevent_arena_layout_init>},
    {netevent_round_state_class, initAs<netevent_round_state, netevent_round_state_init>},
    {netevent_pause_class, initAs<netevent_pause, netevent_pause_init>},
    {netevent_scores_class, initAs<netevent_scores, netevent_scores_init>},
    {netevent_player_gone_class, initAs<netevent_player_gone, netevent_player_gone_init>},
    {netevent_leave_class, initAs<netevent_leave, netevent_leave_init>},
    {netevent_chat_class, initAs<netevent_chat, netevent_chat_init>},
    {netevent_results_done_class, initAs<netevent_results_done, netevent_results_done_init>},
    {netevent_round_end_class, initAs<netevent_round_end, netevent_round_end_init>},
};

bool isReceiver(const ZS_object* o) {
  for (const ReceiverClass& r : kReceivers)
    if (ZS_obj_isa(o, r.cls().id())) return true;
  return false;
}

}  // namespace

void netRegisterHandlers() {
  // Removing first leaves one receiver of each class even when this is called twice in a row.
  netRemoveHandlers();
  for (const ReceiverClass& r : kReceivers) r.init(ZS_obj_create(r.cls()));
}

void netRemoveHandlers() {
  for (i32 i = 0; i < ZS_obj_count();) {
    ZS_object* o = ZS_obj_by_index(i);
    if (o != nullptr && isReceiver(o)) {
      ZS_obj_delete(o);
      i = 0;  // a destroy may have changed the list: walk again from the start
    } else {
      ++i;
    }
  }
}

void netCloseSession() {
  // The receivers go before the network stops; both steps also happen when there is no world.
  netRemoveHandlers();
  ZXnetStop();
  if (world* w = world_get()) w->netClient = 0;
}

i32 playerIndexByNetId(u32 id) {
  for (i32 i = 0; i < player_count(); ++i)
    if (static_cast<u32>(player_at(i).netId) == id) return i;
  return -1;
}

void netevent_game_init(netevent_game* self, i32 type, i32 maximumSize) {
  // Taken from netevent's own class table, not from the object: the object's init slot holds the
  // receiver's init, which calls this function, and would recurse without end.
  reinterpret_cast<netevent_initFn*>(netevent_class().vtable()[ZS_slotInit])(self, type, maximumSize);
  ZS_objref_assign(&self->world, ZXgetWorld());
}

void netevent_game_destroy(netevent_game* self) {
  // The reverse of init: the reference added here is released before netevent's destroy runs.
  ZS_objref_unlink(&self->world);
  reinterpret_cast<void (*)(ZS_object*)>(netevent_class().vtable()[ZS_slotDestroy])(self);
}

world* netevent_game_world(const netevent_game* self) { return static_cast<world*>(self->world); }

bool netFromSessionHost(u32 sender) {
  // The host takes no orders from a session host, so for it the answer is false whatever the
  // sender.
  if (ZXnetHosting()) return false;
  u32 host = ZXnetHostId();
  // A host id of 0 counts as unknown; without this test a sender of 0 would match it.
  return host != 0 && sender == host;
}

// Sender 0 is refused first, as a record whose net id is 0 would otherwise match it.
bool netFromPlayingMachine(u32 sender) { return sender != 0 && playerIndexByNetId(sender) >= 0; }

void netDropMalformed(i32 type, const char* why) { ZXtrace("$$$ net: message %i dropped: %s\n", type, why); }

// Both limits are inclusive, and the count is consumed from the message even when refused. On
// failure the caller's variable stays untouched, so callers must return at once.
bool netReadCount(i32 type, i32 lo, i32 hi, i32 recordBytes, i32* count) {
  i32 n = ZXnetMessage().getFixed();
  if (n < lo || n > hi) {
    netDropMalformed(type, "count out of range");
    return false;
  }
  // The product is formed in 64 bits so that it cannot overflow. Fifty records of 12 bytes need
  // 600 bytes; with 599 left the message is refused.
  if (n > 0 && static_cast<i64>(n) * recordBytes > ZXnetMessage().bytesLeft()) {
    netDropMalformed(type, "count past the end");
    return false;
  }
  *count = n;
  return true;
}

i32 netOwnJoinTag(const world* w) {
  ZS_object* fe = w ? static_cast<ZS_object*>(w->frontEnd) : nullptr;
  if (fe == nullptr) return 0;
  return ZS_slotAs<i32(ZS_object*)>(fe, front_end_slotGetJoinField)(fe);
}

// The order matters: the quit dialog closes even for an id of 0 or this machine's own, while
// everything after that concerns other machines only.
void netPlayerLeft(world* w, u32 id) {
  if (w == nullptr) return;
  // Only the quit dialog closes: the world's menu field also holds the
  // front end's screen (a results table), which must stay.
  if (w->quitDialogOpen) world_closeQuitDialog(w);
  // A machine's own players leave by its own quit.
  if (id == 0 || id == ZXnetOwnId()) return;
  bomb_dummy_deleteOf(id);
  // A client treats the owner of record 0 as the host. The host-left state then replaces the
  // removal of single players.
  if (w->netClient && player_count() > 0 && static_cast<u32>(player_at(0).netId) == id)
    return world_setState(w, world_stateHostLeft);
  // Every player of the machine that left: in a round its figures go, on
  // the host and on every client alike; between rounds the host marks the
  // records, and the next round's game set-up drops them.
  arena* a = static_cast<arena*>(w->arena);
  for (i32 i = 0; i < player_count(); ++i) {
    // The walk goes on after a match because several records can carry the same net id.
    if (static_cast<u32>(player_at(i).netId) != id) continue;
    if (a != nullptr)
      ZS_slotAs<void(ZS_object*, i32)>(a, arena_slotRemovePlayerSlot)(a, i);
    else if (!w->netClient)
      player_at(i).left = 1;
  }
}
