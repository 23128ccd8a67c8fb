// Game network message 7, round over: the host sends it when a player
// reached the point limit; on a client its receiver stops the figures.
#pragma once

#include "engine/net/netevent.h"
#include "engine/script/objrefs.h"

constexpr i32 netMessageRoundEnd = 7;
constexpr i32 netevent_round_end_maxSize = 30;

// The fields every receiver of a game message starts with.
struct netevent_world : netevent {
  ZS_objref world;
};

struct netevent_round_end : netevent_world {
  i32 received;  // messages received
};

// init (receiver): registered for message 7.
ZS_object* netevent_round_end_init(netevent_round_end* self);
void netevent_round_end_receive(netevent_round_end* self, u32 sender, i32 messageType);

// The destroy of the game's message receivers (slot 2 of every class derived
// from netevent_world): unlinks the world reference, then the base's destroy
// unregisters the message type.
void ZS_destroy_netevent(netevent_world* self);

// Sends message 7 ([07][u32 0]) to every machine, guaranteed, synchronously.
void netSendRoundEnd();

const ZS_class& netevent_round_end_class();
