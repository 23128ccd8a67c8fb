// Game network message 5, a chat line: [05][sender name][text][recipient
// name][i32 recipient: -1 to all, else the join tag of the recipient's
// machine]. The line is shown when it is meant for this machine.
#pragma once

#include "game/network/net_game.h"

constexpr i32 netevent_chat_maxSize = 250;

struct netevent_chat : netevent_game {};

ZS_object* netevent_chat_init(netevent_chat* self);
void netevent_chat_receive(netevent_chat* self, u32 sender, i32 messageType);
void netSendChat(const ZS_string* senderName, const ZS_string* text, const ZS_string* recipientName, i32 recipient);

const ZS_class& netevent_chat_class();
