// Network sessions for the game, in the shape the engine expects of DirectPlay:
// service providers, compound addresses, sessions with players, guaranteed and
// unguaranteed messages and the system messages of a session.
//
// Underneath, every session runs over ENet (UDP): the host's ENet socket
// carries the session, and a small UDP query on its own port finds sessions.
// The host is the hub of the session: every player message passes through it,
// and it stamps each with the player bound to the connection it came in on,
// so no peer can send as another player or fake a system message. A machine
// never receives its own messages, and no message of zero bytes is delivered.
// docs/architecture.md describes the wire protocol.
//
// Everything is polled on the caller's thread; no thread of its own runs.
// Receiving, looking for sessions and every wait (a join, creating a player)
// service all session objects of the process, so that endpoints in one
// process (a host and its client in a test) make progress together.
#pragma once

#include "base/types.h"
#include "platform/system/guid.h"

struct PLnetPlay;  // one session object (what DirectPlay calls its interface)

// ---------------------------------------------------------------- results
using PLnetResult = u32;
constexpr PLnetResult PLnetOk = 0;
constexpr PLnetResult PLnetErrPending = 0x8000000A;         // an asynchronous send is under way
constexpr PLnetResult PLnetErrGeneric = 0x80004005;
constexpr PLnetResult PLnetErrInvalidParams = 0x80070057;
constexpr PLnetResult PLnetErrNoMessages = 0x887700BE;
constexpr PLnetResult PLnetErrConnecting = 0x8877015E;      // a join is still being set up
constexpr PLnetResult PLnetErrConnectionLost = 0x88770168;
constexpr PLnetResult PLnetErrBufferTooSmall = 0x88770200;  // the message was larger than the buffer
constexpr PLnetResult PLnetErrInvalidPlayer = 0x88770201;
constexpr PLnetResult PLnetErrNoSession = 0x88770202;       // no session open, or none by that id
constexpr PLnetResult PLnetErrTimeout = 0x88770203;         // a join or player creation timed out
constexpr PLnetResult PLnetErrJoinRefused = 0x88770204;     // wrong session, full, or closed to joins
constexpr PLnetResult PLnetErrUnsupported = 0x88770205;
constexpr PLnetResult PLnetErrSendTooBig = 0x88770206;
constexpr PLnetResult PLnetErrAddressInUse = 0x88770207;    // the query port is taken by another host

inline bool PLnetFailed(PLnetResult r) { return (r & 0x80000000u) != 0; }

// ---------------------------------------------------------------- providers and addresses
// The TCP/IP service provider, the only one this layer offers, and the IPX id
// that callers may still compare against.
constexpr PLguid PLnetProviderTcpIp = {0x36E95EE0, 0x8577, 0x11CF, {0x96, 0x0C, 0x00, 0x80, 0xC7, 0x53, 0x4E, 0x82}};
constexpr PLguid PLnetProviderIpx = {0x685BC400, 0x9D2C, 0x11CF, {0xA9, 0xCD, 0x00, 0xAA, 0x00, 0x68, 0x86, 0xE3}};

// Element types of a compound address: the service provider (16-byte GUID)
// and an internet address (NUL-terminated text: a dotted address or a host name).
constexpr PLguid PLnetAddrServiceProvider = {0x4B6E6601, 0x3C2A, 0x4E57, {0x9A, 0x10, 0x6B, 0x66, 0x6E, 0x65, 0x74, 0x01}};
constexpr PLguid PLnetAddrInet = {0x4B6E6602, 0x3C2A, 0x4E57, {0x9A, 0x10, 0x6B, 0x66, 0x6E, 0x65, 0x74, 0x02}};

struct PLnetAddressElement {
  PLguid type;
  u32 size;
  const void* data;
};

// Packs the elements into one block; with a null or small buffer answers
// PLnetErrBufferTooSmall and the size needed.
PLnetResult PLnetCreateCompoundAddress(const PLnetAddressElement* elements, u32 count, void* buffer, u32* size);
// Calls back once per element, in order, until the callback answers false.
// A block that does not parse ends the walk with PLnetErrInvalidParams.
using PLnetAddressCallback = bool (*)(const PLguid& type, u32 size, const void* data, void* context);
PLnetResult PLnetEnumAddress(const void* address, u32 size, PLnetAddressCallback callback, void* context);

// ---------------------------------------------------------------- flags
constexpr u32 PLnetCapsSendPrioritySupported = 0x8000;
constexpr u32 PLnetCapsAsyncSupported = 0x10000;
constexpr u32 PLnetCapsGuaranteedSupported = 0x40;
constexpr u32 PLnetGetCapsGuaranteed = 0x1;

constexpr u32 PLnetOpenJoin = 0x1;
constexpr u32 PLnetOpenCreate = 0x2;
constexpr u32 PLnetOpenReturnStatus = 0x80;  // answer PLnetErrConnecting instead of waiting

constexpr u32 PLnetSessionJoinDisabled = 0x20;
constexpr u32 PLnetSessionKeepAlive = 0x4;
constexpr u32 PLnetSessionMigrateHost = 0x40;  // accepted; the session ends with its host
constexpr u32 PLnetSessionDirectPlayProtocol = 0x2000;
constexpr u32 PLnetSessionOptimizeLatency = 0x8000;

constexpr u32 PLnetEnumSessionsAvailable = 0x1;  // leave out sessions closed to joins
constexpr u32 PLnetEnumSessionsAsync = 0x10;     // keep looking in the background
constexpr u32 PLnetEnumSessionsTimedOut = 0x1;   // flag of the last callback of a walk

constexpr u32 PLnetSendGuaranteed = 0x1;
constexpr u32 PLnetSendAsync = 0x200;
constexpr u32 PLnetSetGuaranteed = 0x2;

constexpr u32 PLnetReceiveAll = 0x1;
constexpr u32 PLnetReceiveToPlayer = 0x2;

constexpr u32 PLnetPlayerTypePlayer = 1;
constexpr u32 PLnetAllPlayers = 0;      // destination of a message to everybody
constexpr u32 PLnetSystemSender = 0;    // sender of a system message

// System message types.
constexpr u32 PLnetSysCreatePlayer = 0x3;
constexpr u32 PLnetSysDestroyPlayer = 0x5;
constexpr u32 PLnetSysSessionLost = 0x31;
constexpr u32 PLnetSysHost = 0x101;        // never sent: a session does not move to another host
constexpr u32 PLnetSysSetPlayerName = 0x103;
constexpr u32 PLnetSysSetSessionDesc = 0x104;
constexpr u32 PLnetSysChat = 0x109;
constexpr u32 PLnetSysSendComplete = 0x10D;

// Longest session and player name, and the largest message.
constexpr u32 PLnetNameMax = 255;
constexpr u32 PLnetMaxMessage = 4096;

// ---------------------------------------------------------------- records
struct PLnetCaps {
  u32 flags;
  u32 maxBufferSize;  // largest message, PLnetMaxMessage
};

struct PLnetSessionDesc {
  u32 flags;
  PLguid instance;
  PLguid application;
  u32 maxPlayers;       // 0: no maximum
  u32 currentPlayers;
  char name[PLnetNameMax + 1];  // NUL-terminated, Windows-1252
};

// What Receive hands out for a message of the system (sender 0).
struct PLnetSystemMessage {
  u32 type;
  u32 playerType;     // create and destroy: always a player
  u32 playerId;       // create, destroy, name set
  u32 sessionFlags;   // session description set
  u32 messageId;      // send complete
  PLnetResult result; // send complete
  char name[PLnetNameMax + 1];  // create and name set: the short name
};

// ---------------------------------------------------------------- settings
// Shared by every object of the process; the defaults suit a local network.
struct PLnetSettings {
  u16 queryPort;          // UDP port on which hosts answer session queries
  u16 sessionPort;        // UDP port of a host's session, 0: any free port
  char broadcast[64];     // where queries go when no address is given; "": every interface's broadcast address
  u32 joinTimeoutMs;      // bound of a join and of creating a player in a joined session
  u32 peerTimeoutMs;      // a silent connection counts as lost after this
};
constexpr u16 PLnetDefaultQueryPort = 28760;
PLnetSettings PLnetGetSettings();
void PLnetSetSettings(const PLnetSettings& settings);

// ---------------------------------------------------------------- the session object
// level 4 offers asynchronous sends with send-complete messages (SendEx);
// level 3 offers Send only. Null when the network library cannot start.
PLnetPlay* PLnetCreate(int level);
// Leaves any session (as Close) and frees the object.
void PLnetRelease(PLnetPlay* play);

using PLnetConnectionCallback = bool (*)(const PLguid& provider, const void* connection, u32 connectionSize,
                                         const char* name, u32 flags, void* context);
PLnetResult PLnetEnumConnections(PLnetPlay* play, const PLguid* application, PLnetConnectionCallback callback,
                                 void* context, u32 flags);
// Takes a compound address: the provider element and any internet addresses
// (where session queries go).
PLnetResult PLnetInitializeConnection(PLnetPlay* play, const void* address, u32 size, u32 flags);
PLnetResult PLnetGetCaps(PLnetPlay* play, PLnetCaps* caps, u32 flags);

// Hosts a new session (PLnetOpenCreate) or joins one that EnumSessions found
// (PLnetOpenJoin, by desc->instance). A join waits at most the join time-out.
PLnetResult PLnetOpen(PLnetPlay* play, const PLnetSessionDesc* desc, u32 flags);
PLnetResult PLnetClose(PLnetPlay* play);

using PLnetSessionCallback = bool (*)(const PLnetSessionDesc* desc, u32* timeoutMs, u32 flags, void* context);
// Asynchronous only: starts or keeps up the search and reports every session
// heard of lately, then calls once more with PLnetEnumSessionsTimedOut.
PLnetResult PLnetEnumSessions(PLnetPlay* play, const PLnetSessionDesc* desc, u32 timeoutMs,
                              PLnetSessionCallback callback, void* context, u32 flags);
PLnetResult PLnetGetSessionDesc(PLnetPlay* play, PLnetSessionDesc* desc);
// Host only: flags, maximum and name; the other machines get PLnetSysSetSessionDesc.
PLnetResult PLnetSetSessionDesc(PLnetPlay* play, const PLnetSessionDesc* desc, u32 flags);

// One local player per machine; the host hands out the id.
PLnetResult PLnetCreatePlayer(PLnetPlay* play, u32* id, const char* shortName, u32 flags);
PLnetResult PLnetDestroyPlayer(PLnetPlay* play, u32 id);
using PLnetPlayerCallback = bool (*)(u32 id, u32 playerType, const char* shortName, u32 flags, void* context);
PLnetResult PLnetEnumPlayers(PLnetPlay* play, PLnetPlayerCallback callback, void* context, u32 flags);
PLnetResult PLnetSetPlayerName(PLnetPlay* play, u32 id, const char* shortName, u32 flags);
// A compound address holding the player's internet address (empty when unknown).
PLnetResult PLnetGetPlayerAddress(PLnetPlay* play, u32 id, void* buffer, u32* size);

// from must be the local player; to is a player or PLnetAllPlayers.
// 1 to PLnetMaxMessage bytes.
PLnetResult PLnetSend(PLnetPlay* play, u32 from, u32 to, u32 flags, const void* data, u32 size);
// With PLnetSendAsync (level 4): answers PLnetErrPending with the message id
// and later queues PLnetSysSendComplete for it. Priority and time-out are
// accepted and not used.
PLnetResult PLnetSendEx(PLnetPlay* play, u32 from, u32 to, u32 flags, const void* data, u32 size, u32 priority,
                        u32 timeoutMs, void* context, u32* messageId);
PLnetResult PLnetSendChatMessage(PLnetPlay* play, u32 from, u32 to, u32 flags, const char* text);

// The next message: a player message's bytes go to the buffer; a system
// message (*from = 0) goes to *system, a chat text (NUL-terminated) to the
// buffer. A message larger than the buffer is discarded with
// PLnetErrBufferTooSmall and its size.
PLnetResult PLnetReceive(PLnetPlay* play, u32* from, u32* to, u32 flags, void* buffer, u32* size,
                         PLnetSystemMessage* system);

// Services every session object of the process once, as Receive does: the
// connections stay alive and what arrived is queued; nothing is handed out.
void PLnetService();

// How many packets the object has refused: malformed, forged, or not its to take.
u32 PLnetDroppedPackets(const PLnetPlay* play);
// The id of the session host's player, 0 when there is none (no session,
// or the host is gone).
u32 PLnetHostPlayer(const PLnetPlay* play);
