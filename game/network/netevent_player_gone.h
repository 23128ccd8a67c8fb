// Message 240, player gone: made locally by the engine when a player leaves
// the session ([F0][u32 id]); handled as a leave message of that player.
#pragma once

#include "game/network/net_game.h"

constexpr i32 netevent_player_gone_maxSize = 100;

struct netevent_player_gone : netevent_game {};

ZS_object* netevent_player_gone_init(netevent_player_gone* self);
void netevent_player_gone_receive(netevent_player_gone* self, u32 sender, i32 messageType);

const ZS_class& netevent_player_gone_class();
