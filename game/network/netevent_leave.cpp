/*
 * Reports a departure with a message that has no content: the receiver takes the sender's id as
 * the one who leaves and hands it to netPlayerLeft.
 */
#include "game/network/netevent_leave.h"

#include "engine/net/net_message.h"
#include "engine/script/shared_ops.h"

ZS_object* netevent_leave_init(netevent_leave* self) {
  netevent_game_init(self, netMessageLeave, netevent_leave_maxSize);
  return self;
}

void netevent_leave_receive(netevent_leave* self, u32 sender, i32 /*messageType*/) {
  // The sender's id is all this message says, so it is checked before anything acts on it.
  if (!netFromPlayingMachine(sender)) return netDropMalformed(netMessageLeave, "not from a playing machine");
  netPlayerLeft(netevent_game_world(self), sender);
}

void netSendLeave() {
  // Nothing is put between begin and send, because the receiver reads no payload.
  ZXnetMsgBegin(0, netMessageLeave);
  ZXnetMsgSend();
}

const ZS_class& netevent_leave_class() {
  static const ZS_class cls("netevent_leave", sizeof(netevent_leave), 1, &netevent_class(),
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<netevent_leave_init>()},
                                {ZS_slotDestroy, ZS_fn<netevent_game_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_none>()},
                                {netevent_slotReceive, ZS_fn<netevent_leave_receive>()},
                            },
                            {ZS_pointerField(&netevent_game::world)});
  return cls;
}
