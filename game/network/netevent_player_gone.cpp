/*
 * Feeds the engine's notice of a lost player into netPlayerLeft, the same path a leave message
 * takes. There is no send function here, and the receiver reads just one number.
 */
#include "game/network/netevent_player_gone.h"

#include "engine/net/net_message.h"
#include "engine/script/shared_ops.h"

ZS_object* netevent_player_gone_init(netevent_player_gone* self) {
  netevent_game_init(self, netMessagePlayerGone, netevent_player_gone_maxSize);
  return self;
}

void netevent_player_gone_receive(netevent_player_gone* self, u32 /*sender*/, i32 /*messageType*/) {
  if (ZXnetMessage().bytesLeft() < 4) return netDropMalformed(netMessagePlayerGone, "too short");
  // The player who left is named by the payload, not by the sender argument. getFixed gives a
  // signed number and the cast restores the unsigned id, so -2 read here stands for id 4294967294.
  netPlayerLeft(netevent_game_world(self), static_cast<u32>(ZXnetMessage().getFixed()));
}

const ZS_class& netevent_player_gone_class() {
  static const ZS_class cls("netevent_player_gone", sizeof(netevent_player_gone), 1, &netevent_class(),
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<netevent_player_gone_init>()},
                                {ZS_slotDestroy, ZS_fn<netevent_game_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_none>()},
                                {netevent_slotReceive, ZS_fn<netevent_player_gone_receive>()},
                            },
                            {ZS_pointerField(&netevent_game::world)});
  return cls;
}
