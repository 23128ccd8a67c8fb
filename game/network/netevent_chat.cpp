/*
 * Passes a chat line between machines and shows it on those it is meant for. netSendChat writes
 * three strings and a number, and the receiver takes them back in that same order. The line then
 * has to carry the name of a player record owned by the sending machine. What passes goes to the
 * arena's chat slot, directly for a line to all, or through a search of the local player records
 * for a private one.
 */
#include "game/network/netevent_chat.h"

#include "engine/net/net_message.h"
#include "engine/script/shared_ops.h"
#include "game/arena/arena.h"
#include "game/world/world.h"

ZS_object* netevent_chat_init(netevent_chat* self) {
  netevent_game_init(self, netMessageChat, netevent_chat_maxSize);
  return self;
}

namespace {

// A name of one of the sender's own player records.
bool senderNamed(u32 sender, const ZS_string* name) {
  // Several records can share one netId when a machine has more than one player, so the search
  // goes on past a record whose name differs.
  for (i32 i = 0; i < player_count(); ++i)
    if (static_cast<u32>(player_at(i).netId) == sender && ZS_str_equal(player_at(i).name, name)) return true;
  return false;
}

}  // namespace

void netevent_chat_receive(netevent_chat* self, u32 sender, i32 /*messageType*/) {
  if (!netFromPlayingMachine(sender)) return netDropMalformed(netMessageChat, "not from a playing machine");
  ZS_stringOf<254> from, text, to;
  from.init();
  text.init();
  to.init();
  ZXnetMessage().getString(from);
  ZXnetMessage().getString(text);
  ZXnetMessage().getString(to);
  // The strings vary in length, so the room for the recipient number can be tested only after they
  // are read.
  if (ZXnetMessage().bytesLeft() < 4) return netDropMalformed(netMessageChat, "too short");
  i32 recipient = ZXnetMessage().getFixed();
  if (!senderNamed(sender, from)) return netDropMalformed(netMessageChat, "not under the sender's own name");
  world* w = netevent_game_world(self);
  if (w == nullptr || w->arena == nullptr) return;
  ZS_object* a = w->arena;
  auto show = ZS_slotAs<void(ZS_object*, ZS_string*, ZS_string*)>(a, arena_slotShowChatLine);
  if (recipient == -1) return show(a, from, text);
  for (i32 i = 0; i < player_count(); ++i) {
    const player_record& r = player_at(i);
    // Both tag and name must match, since players at one machine share its join tag. With
    // recipient 1007, a local record tagged 1007 under another name shows nothing.
    if (r.remote == 0 && r.joinTag == recipient && ZS_str_equal(r.name, to)) show(a, from, text);
  }
}

void netSendChat(const ZS_string* senderName, const ZS_string* text, const ZS_string* recipientName, i32 recipient) {
  ZXnetMsgBegin(0, netMessageChat);
  ZXnetPutString(senderName);
  ZXnetPutString(text);
  ZXnetPutString(recipientName);
  ZXnetPutInt(recipient);
  ZXnetMsgSend();
}

const ZS_class& netevent_chat_class() {
  static const ZS_class cls("netevent_chat", sizeof(netevent_chat), 1, &netevent_class(),
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<netevent_chat_init>()},
                                {ZS_slotDestroy, ZS_fn<netevent_game_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_none>()},
                                {netevent_slotReceive, ZS_fn<netevent_chat_receive>()},
                            },
                            {ZS_pointerField(&netevent_game::world)});
  return cls;
}
