/*
 * Carries the pause value from one machine to the arena of another. The receiver checks the sender
 * and the length, reduces the value to 0 or 1, and then drives the arena through two slots, one
 * that stores the flag and one that applies it.
 */
#include "game/network/netevent_pause.h"

#include "engine/net/net_message.h"
#include "engine/script/shared_ops.h"
#include "game/arena/arena.h"
#include "game/world/world.h"

ZS_object* netevent_pause_init(netevent_pause* self) {
  netevent_game_init(self, netMessagePause, netevent_pause_maxSize);
  return self;
}

void netevent_pause_receive(netevent_pause* self, u32 sender, i32 /*messageType*/) {
  if (!netFromPlayingMachine(sender)) return netDropMalformed(netMessagePause, "not from a playing machine");
  if (ZXnetMessage().bytesLeft() < 4) return netDropMalformed(netMessagePause, "too short");
  // Any other value than 0 pauses: the local toggle (1 - flag) needs 0 or 1.
  const i32 value = ZXnetMessage().getFixed() != 0 ? 1 : 0;
  world* w = netevent_game_world(self);
  // The value is dropped when no arena exists, so a pause that arrives outside a round is not kept
  // for later.
  if (w == nullptr || w->arena == nullptr) return;
  ZS_object* a = w->arena;
  // The flag goes in first: the apply slot gets no value of its own, only the arena.
  ZS_slotAs<void(ZS_object*, i32)>(a, arena_slotSetPauseFlag)(a, value);
  ZS_slotAs<void(ZS_object*)>(a, arena_slotApplyPause)(a);
}

void netSendPause(i32 value) {
  ZXnetMsgBegin(0, netMessagePause);
  ZXnetPutInt(value);
  ZXnetMsgSend();
}

const ZS_class& netevent_pause_class() {
  static const ZS_class cls("netevent_pause", sizeof(netevent_pause), 1, &netevent_class(),
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<netevent_pause_init>()},
                                {ZS_slotDestroy, ZS_fn<netevent_game_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_none>()},
                                {netevent_slotReceive, ZS_fn<netevent_pause_receive>()},
                            },
                            {ZS_pointerField(&netevent_game::world)});
  return cls;
}
