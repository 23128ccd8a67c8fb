// Game network message 9, scores: [09][i32 R][R x 8 i32: round points,
// kills, bombs, deaths, total points, kills, bombs, deaths], a stream
// message the host sends when a round ends. A client takes the counters
// and ends its round.
#pragma once

#include "game/network/net_game.h"

constexpr i32 netevent_scores_maxSize = 250;

struct netevent_scores : netevent_game {
  i32 received;  // set by each scores message, taken by takeReceived
};

constexpr int netevent_scores_slotTakeReceived = netevent_slotCount + 0;  // i32 (self)

ZS_object* netevent_scores_init(netevent_scores* self);
void netevent_scores_receive(netevent_scores* self, u32 sender, i32 messageType);
i32 netevent_scores_takeReceived(netevent_scores* self);
void netSendScores();

const ZS_class& netevent_scores_class();
