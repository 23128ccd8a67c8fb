// Game network message 6, results done: [06][i32 0], sent by the host when
// its player leaves a results screen; a client's results screen goes on.
#pragma once

#include "game/network/net_game.h"

constexpr i32 netevent_results_done_maxSize = 50;

struct netevent_results_done : netevent_game {};

ZS_object* netevent_results_done_init(netevent_results_done* self);
void netevent_results_done_receive(netevent_results_done* self, u32 sender, i32 messageType);
void netSendResultsDone();

const ZS_class& netevent_results_done_class();
