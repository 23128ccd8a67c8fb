// Game network message 4, pause: [04][i32 pause value], sent by the machine
// whose player toggled the pause; the receiver sets and applies the arena's pause.
#pragma once

#include "game/network/net_game.h"

constexpr i32 netevent_pause_maxSize = 20;

struct netevent_pause : netevent_game {};

ZS_object* netevent_pause_init(netevent_pause* self);
void netevent_pause_receive(netevent_pause* self, u32 sender, i32 messageType);
void netSendPause(i32 value);

const ZS_class& netevent_pause_class();
