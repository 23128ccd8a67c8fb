// Inside of the session object, shared by the files of the network module:
// net_play.cpp (object, players, messages), net_host.cpp (hosting),
// net_client.cpp (finding and joining sessions).
#pragma once

#include <enet/enet.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/net/net.h"
#include "platform/net/net_wire.h"

struct PLnetPlayer {
  u32 id;
  std::string name;
  std::string address;   // internet address, "" when unknown
  ENetPeer* connection;  // host: the connection the player came in on; null for the host's own
  bool isHost;
};

struct PLnetInbound {
  u32 from;
  u32 to;
  PLnetSystemMessage system;  // from == PLnetSystemSender
  std::vector<u8> data;       // a player message, or a chat text with its NUL
};

struct PLnetFound {
  PLnetSessionDesc desc;
  ENetAddress address;  // the host's session socket
  u64 seenMs;
};

// Host: what it knows of one connection (kept in the peer's data word).
struct PLnetConnection {
  bool joined = false;
  u32 playerId = 0;  // the one player bound to this connection, 0 = none yet
};

// Host: when the connection in a peer slot began (ENet's connect id tells
// one connection of the slot from the next).
struct PLnetConnectionStart {
  u32 connectId = 0;
  u64 sinceMs = 0;  // 0: no connection seen in the slot
};

enum class PLnetRole { idle, hosting, joining, joined, lost, closing };

struct PLnetPlay {
  int level = 4;
  bool connectionReady = false;        // a provider was set up
  std::vector<std::string> addresses;  // where session queries go
  PLnetRole role = PLnetRole::idle;
  ENetHost* enet = nullptr;
  ENetPeer* server = nullptr;          // client: its connection to the host
  ENetSocket querySocket = ENET_SOCKET_NULL;  // host: answers queries; client: asks
  std::vector<ENetAddress> queryTargets;
  u32 nonce = 0;
  u64 lastQueryMs = 0;
  std::vector<PLnetFound> found;
  PLnetSessionDesc desc{};
  std::vector<PLnetPlayer> players;
  u32 localId = 0;
  u32 nextPlayerId = 1;
  u32 hostPlayerId = 0;
  std::deque<PLnetInbound> inbox;
  u32 nextMessageId = 1;
  u64 deadlineMs = 0;
  PLnetResult joinResult = PLnetOk;    // why a join attempt ended, while joining
  bool discardCompletions = false;     // set while ENet frees packets on close
  u32 dropped = 0;                     // packets refused as malformed, forged or out of place
  std::vector<PLnetConnectionStart> connectionStarts;  // host: per peer slot
};

namespace plnet {

u64 nowMs();
// Services one object: its query socket and its ENet host, without waiting.
void pump(PLnetPlay* play);
// Services every live object until done() is true or the deadline passes.
template <class Done>
bool waitFor(Done done, u64 deadlineMs);
void pumpAllOnce();
void sleepBriefly();

// Players.
PLnetPlayer* findPlayer(PLnetPlay* play, u32 id);
void removePlayer(PLnetPlay* play, u32 id);
void addPlayer(PLnetPlay* play, const PLnetPlayer& p);

// Inbox.
void queueSystem(PLnetPlay* play, const PLnetSystemMessage& m);
void queueData(PLnetPlay* play, u32 from, u32 to, const u8* data, size_t size);
void queueChat(PLnetPlay* play, u32 from, u32 to, const char* text);
void copyName(char* out, const std::string& name);

// Packets.
bool sendWire(ENetPeer* peer, const PLnetWireMessage& m, u8 channel = PLnetChannelReliable);
ENetPacket* makeWirePacket(const PLnetWireMessage& m, u32 enetFlags);
// Sends the packet to the peers, or destroys it when no peer took it.
void sendToPeers(ENetPacket* packet, const std::vector<ENetPeer*>& peers, u8 channel);
ENetHost* createHost(const ENetAddress* address, size_t peers);
void destroyHost(PLnetPlay* play);
void closeQuerySocket(PLnetPlay* play);
std::string addressText(const ENetAddress& a);

// Host side (net_host.cpp).
PLnetResult hostOpen(PLnetPlay* play, const PLnetSessionDesc* desc);
void hostClose(PLnetPlay* play);
void hostAnswerQueries(PLnetPlay* play);
void hostEvent(PLnetPlay* play, ENetEvent& ev);
// Frees the slots of connections that have not made their player in time,
// of those without a player beyond the few allowed to one address, and of
// the oldest without a player when few slots are free.
void hostWatchConnections(PLnetPlay* play);
std::vector<ENetPeer*> hostPeersExcept(PLnetPlay* play, u32 playerId);
void hostAnnouncePlayer(PLnetPlay* play, const PLnetPlayer& p, ENetPeer* newcomer);
void hostBroadcast(PLnetPlay* play, const PLnetWireMessage& m, ENetPeer* except);

// Client side (net_client.cpp).
PLnetResult clientEnumSessions(PLnetPlay* play, const PLnetSessionDesc* desc, PLnetSessionCallback callback,
                               void* context, u32 flags);
PLnetResult clientOpen(PLnetPlay* play, const PLnetSessionDesc* desc, u32 flags);
void clientClose(PLnetPlay* play);
void clientCollectReplies(PLnetPlay* play);
void clientEvent(PLnetPlay* play, ENetEvent& ev);

}  // namespace plnet

template <class Done>
bool plnet::waitFor(Done done, u64 deadlineMs) {
  for (;;) {
    pumpAllOnce();
    if (done()) return true;
    if (nowMs() >= deadlineMs) return false;
    sleepBriefly();
  }
}
