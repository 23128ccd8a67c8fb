// The handler table of received messages: one handler per message type; the
// handler of type 255 takes every type without one of its own.
#pragma once

#include "base/types.h"

// Message types of the engine itself; the game's messages use the others.
constexpr u32 ZXnetTypeStream = 224;      // a packet of the stream of sub-messages
constexpr u32 ZXnetTypeStreamEnd = 225;   // end marker inside a stream packet
constexpr u32 ZXnetTypeSync = 226;        // the synchronisation token
constexpr u32 ZXnetTypePlayerGone = 240;  // made here: a player left (u32 id)
constexpr u32 ZXnetTypeChat = 241;        // made here: chat text and its NUL
constexpr u32 ZXnetTypeCatchAll = 255;    // the handler of every type without one

using ZXnetHandler = void (*)(u32 sender, i32 type, i32 length, const u8* data);

// Only the low 8 bits of the type are used; a null handler empties the entry.
void ZXnetSetHandler(u32 type, ZXnetHandler handler);
// The handler of the type, else the catch-all handler, else null.
ZXnetHandler ZXnetHandlerOf(u32 type);
// Whether a peer may send a message of the type: the types that the receive
// loop makes itself, the end marker and the catch-all entry never come from a peer.
bool ZXnetPeerMayUse(u32 type);
// Calls the handler of the type (or the catch-all one); false when neither exists.
bool ZXnetDeliver(u32 sender, u32 type, i32 length, const u8* data);
