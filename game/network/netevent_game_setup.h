// Game network message 1, game setup: the stream message the host sends
// when it loads a network round. [01][i32 world][i32 level][i32 N] then the
// records N down to 0, each [name][i32 figure][i32 team][i32 on host]
// [i32 join tag][i32 control set][8 x i32 items], then [i32 point limit]
// [i32 rounds left][i32 game mode][i32 multi-local]. A client replaces its
// player records by the host's and enters the play state of its flow.
#pragma once

#include "game/network/net_game.h"

constexpr i32 netevent_game_setup_maxSize = 2000;

struct netevent_game_setup : netevent_game {};

ZS_object* netevent_game_setup_init(netevent_game_setup* self);
void netevent_game_setup_receive(netevent_game_setup* self, u32 sender, i32 messageType);
void netSendGameSetup();

const ZS_class& netevent_game_setup_class();
