// Game network message 8, leave: the type byte alone; the sender's id says
// who leaves. The host removes that player from the round; a client whose
// host left enters the host-left state.
#pragma once

#include "game/network/net_game.h"

constexpr i32 netevent_leave_maxSize = 100;

struct netevent_leave : netevent_game {};

ZS_object* netevent_leave_init(netevent_leave* self);
void netevent_leave_receive(netevent_leave* self, u32 sender, i32 messageType);
void netSendLeave();

const ZS_class& netevent_leave_class();
