// Game network message 3, round state: the stream message every machine
// sends every send interval of a running round. [03][i32 P][P x 56-byte
// figure records] then four event lists, each [i32 count][records]: block
// events (8 bytes, never recorded), bomb events (24: x, y, owner, hold,
// range, what), bomb positions (12: f32 x, y, z), explode events (8: x, y).
// Remote figures follow the records; bombs are laid, moved and set off.
#pragma once

#include "game/network/net_game.h"

constexpr i32 netevent_round_state_maxSize = 3000;
constexpr i32 netevent_round_state_maxPlayers = 10;
// Replayed waiting bombs remembered at once (eight players, eight bombs each).
constexpr i32 netevent_round_state_replayed = 64;

struct netevent_round_state_replay {
  i32 owner, x, y;
  i32 used;
};

struct netevent_round_state : netevent_game {
  // The bomb of each replay entry, null once it is gone: an array of its
  // own, so that the class lists its references as one field.
  ZS_objref replayBombs[netevent_round_state_replayed];
  netevent_round_state_replay replays[netevent_round_state_replayed];
  i32 nextReplay;  // the entry the next replayed bomb takes when none is free
};

ZS_object* netevent_round_state_init(netevent_round_state* self);
void netevent_round_state_destroy(netevent_round_state* self);
void netevent_round_state_receive(netevent_round_state* self, u32 sender, i32 messageType);
void netSendRoundState();

const ZS_class& netevent_round_state_class();
