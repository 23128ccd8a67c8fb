// The game's side of a network game: the registry of the message receivers
// (one object of each receiver class, alive from netRegisterHandlers to
// netRemoveHandlers), closing the session, and what the receivers share:
// the world reference every receiver keeps, the test that a message comes
// from the session host, and the bounds on counts read from a message.
#pragma once

#include "engine/net/netevent.h"
#include "engine/script/objrefs.h"

struct world;

// The message types of the game.
constexpr i32 netMessageGameSetup = 1;
constexpr i32 netMessageArenaLayout = 2;
constexpr i32 netMessageRoundState = 3;
constexpr i32 netMessagePause = 4;
constexpr i32 netMessageChat = 5;
constexpr i32 netMessageResultsDone = 6;
constexpr i32 netMessageLeave = 8;
constexpr i32 netMessageScores = 9;
constexpr i32 netMessagePlayerGone = 240;

// The fields every receiver of the game adds to netevent.
struct netevent_game : netevent {
  ZS_objref world;
};

// Deletes every receiver, then creates one of each built receiver class.
void netRegisterHandlers();
// Deletes every object of a receiver class.
void netRemoveHandlers();
// netRemoveHandlers, ZXnetStop, and the world is no longer a network client.
void netCloseSession();
// The first player record whose net id is the id, else -1.
i32 playerIndexByNetId(u32 id);

// The receivers' init: netevent's init with the type and size, then the
// world reference. Their destroy unlinks it and runs netevent's destroy.
void netevent_game_init(netevent_game* self, i32 type, i32 maximumSize);
void netevent_game_destroy(netevent_game* self);
world* netevent_game_world(const netevent_game* self);

// True on a machine that does not host, for a message of the host's player.
bool netFromSessionHost(u32 sender);
// True for a message of a machine that owns a player record here (a record
// with the sender's net id); a spectator that joined during the game owns none.
bool netFromPlayingMachine(u32 sender);
// A count read from the message, refused ("$$$" trace, false) when it lies
// outside lo..hi or when count records of recordBytes cannot fit in the
// bytes left.
bool netReadCount(i32 type, i32 lo, i32 hi, i32 recordBytes, i32* count);
// "$$$" trace of a message that is dropped whole.
void netDropMalformed(i32 type, const char* why);
// This machine's join tag (the front end's join field), 0 without a front end.
i32 netOwnJoinTag(const world* w);
// The world enters the host-left state when it is a client and the id is the host's.
// Else every player of that id leaves: out of the running round on every
// machine, or (on the host) marked as left between rounds. The id's bomb
// stand-ins go either way.
void netPlayerLeft(world* w, u32 id);
