// The wire protocol of our session layer: the session query on its UDP port
// and the packets of a session over ENet. All numbers little-endian, every
// text a length byte followed by its bytes (no NUL). Decoding reads only
// inside the packet and refuses anything that does not parse exactly.
#pragma once

#include <cstddef>

#include "base/types.h"
#include "platform/net/net.h"
#include "platform/system/guid.h"

constexpr u8 PLnetWireVersion = 1;
constexpr size_t PLnetWireMaxPacket = 16 + PLnetMaxMessage;  // header room plus the largest message
constexpr size_t PLnetWireMaxQuery = 64 + PLnetNameMax;

// ENet channels: the reliable one carries the session's own packets and
// guaranteed messages, the other unguaranteed ones.
constexpr u8 PLnetChannelReliable = 0;
constexpr u8 PLnetChannelUnreliable = 1;
constexpr u8 PLnetChannelCount = 2;

// ---------------------------------------------------------------- session query
// Query (client to a host's query port): "KFNQ", version, kind 1, application GUID, nonce.
// Reply (host to the asking socket): "KFNQ", version, kind 2, nonce, application and
// instance GUID, session port, flags, maximum and current players, session name.
struct PLnetWireQuery {
  PLguid application;
  u32 nonce;
};
struct PLnetWireReply {
  u32 nonce;
  PLguid application;
  PLguid instance;
  u16 sessionPort;
  u32 flags;
  u32 maxPlayers;
  u32 currentPlayers;
  char name[PLnetNameMax + 1];
};
size_t PLnetWireEncodeQuery(const PLnetWireQuery& q, u8* out, size_t capacity);
size_t PLnetWireEncodeReply(const PLnetWireReply& r, u8* out, size_t capacity);
bool PLnetWireDecodeQuery(const u8* data, size_t size, PLnetWireQuery* q);
bool PLnetWireDecodeReply(const u8* data, size_t size, PLnetWireReply* r);

// ---------------------------------------------------------------- session packets
// The first byte is the kind; who may send which kind is checked by the receiver.
enum class PLnetWireKind : u8 {
  join = 1,           // client: application GUID, instance GUID
  accept = 2,         // host: instance GUID, flags, maximum players, session name
  refuse = 3,         // host: result code
  createPlayer = 4,   // client: short name
  playerAdded = 5,    // host: id, player flags, short name, internet address
  playerRemoved = 6,  // host: id
  playerName = 7,     // either: id, short name (a client only for its own player)
  sessionDesc = 8,    // host: flags, maximum players, session name
  data = 9,           // either: from, to, 1 to PLnetMaxMessage bytes
  chat = 10,          // either: from, to, text
  destroyOwn = 11,    // client: id of its own player
};
constexpr u8 PLnetWirePlayerIsHost = 0x1;   // the host's own player
constexpr u8 PLnetWirePlayerIsYours = 0x2;  // the answer to the receiver's createPlayer
constexpr u8 PLnetWirePlayerIsListed = 0x4; // already in the session when the receiver joined

struct PLnetWireMessage {
  PLnetWireKind kind;
  PLguid application;
  PLguid instance;
  u32 result;
  u32 sessionFlags;
  u32 maxPlayers;
  u32 id;
  u8 playerFlags;
  u32 from;
  u32 to;
  char name[PLnetNameMax + 1];  // session or player name, chat text
  char address[64];             // playerAdded: the player's internet address, "" when unknown
  const u8* payload;            // data: points into the decoded packet
  u32 payloadSize;
};
// Header size of a data packet; its payload follows.
constexpr size_t PLnetWireDataHeader = 9;

size_t PLnetWireEncode(const PLnetWireMessage& m, u8* out, size_t capacity);
bool PLnetWireDecode(const u8* data, size_t size, PLnetWireMessage* m);
