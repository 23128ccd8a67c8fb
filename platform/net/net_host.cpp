// Hosting a session: the query responder and the hub that binds every player
// to its connection and passes messages on.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/net/net_play.h"

namespace {

// Connection slots: many more than seats, so that connections without a
// player (a join under way, or a stranger's) leave room for the players.
constexpr size_t kHostPeers = 64;
// Free slots kept: when fewer are free, the oldest connections without a
// player are let go, so that a new connection always finds a slot.
constexpr size_t kFreeSlotsKept = 8;
// Replies a pump sends: at most so many, and so many to one sender; the
// datagrams beyond them are read and discarded, up to a bound, so that a
// spray cannot keep the socket full and a query behind it is still answered.
constexpr int kRepliesPerPump = 64;
constexpr int kRepliesPerSender = 2;
constexpr int kQueryReadsPerPump = 4096;
constexpr int kQueryBufferBytes = 1 << 20;
// Connections of one address without a player, joined or not: a few, so
// that several players behind one address (or on one machine) join at once,
// while connections from one sender that never make a player cannot fill
// the slots.
constexpr int kPlayerlessPerAddress = 4;

PLnetConnection* connectionOf(ENetPeer* peer) { return static_cast<PLnetConnection*>(peer->data); }

void drop(PLnetPlay* play) { ++play->dropped; }

void refuse(ENetPeer* peer, PLnetResult why) {
  PLnetWireMessage m{};
  m.kind = PLnetWireKind::refuse;
  m.result = why;
  plnet::sendWire(peer, m);
  enet_peer_disconnect_later(peer, 0);
}

// Seats are taken by players only, as the session's description counts
// them; a connection that joins and makes none is dropped in time.
bool sessionFull(PLnetPlay* play) {
  return play->desc.maxPlayers != 0 && play->players.size() >= play->desc.maxPlayers;
}

// Frees a peer slot at once; the other side learns of it by a disconnect.
void dropConnection(ENetPeer* peer) {
  delete connectionOf(peer);
  peer->data = nullptr;
  enet_peer_disconnect_now(peer, 0);
}

PLnetWireMessage playerAdded(const PLnetPlayer& p, u8 extraFlags) {
  PLnetWireMessage m{};
  m.kind = PLnetWireKind::playerAdded;
  m.id = p.id;
  m.playerFlags = static_cast<u8>((p.isHost ? PLnetWirePlayerIsHost : 0) | extraFlags);
  plnet::copyName(m.name, p.name);
  std::snprintf(m.address, sizeof m.address, "%s", p.address.c_str());
  return m;
}

void removeConnectionPlayer(PLnetPlay* play, ENetPeer* peer) {
  PLnetConnection* c = connectionOf(peer);
  if (c == nullptr || c->playerId == 0) return;
  u32 id = c->playerId;
  c->playerId = 0;
  plnet::removePlayer(play, id);
  PLnetWireMessage m{};
  m.kind = PLnetWireKind::playerRemoved;
  m.id = id;
  plnet::hostBroadcast(play, m, peer);
  PLnetSystemMessage s{};
  s.type = PLnetSysDestroyPlayer;
  s.playerId = id;
  plnet::queueSystem(play, s);
}

void onJoin(PLnetPlay* play, ENetPeer* peer, const PLnetWireMessage& m) {
  PLnetConnection* c = connectionOf(peer);
  if (c->joined) return drop(play);
  if (m.application != play->desc.application || m.instance != play->desc.instance ||
      (play->desc.flags & PLnetSessionJoinDisabled) || sessionFull(play))
    return refuse(peer, PLnetErrJoinRefused);
  c->joined = true;
  PLnetWireMessage a{};
  a.kind = PLnetWireKind::accept;
  a.instance = play->desc.instance;
  a.sessionFlags = play->desc.flags;
  a.maxPlayers = play->desc.maxPlayers;
  std::memcpy(a.name, play->desc.name, sizeof a.name);
  plnet::sendWire(peer, a);
  for (const PLnetPlayer& p : play->players) plnet::sendWire(peer, playerAdded(p, PLnetWirePlayerIsListed));
}

void onCreatePlayer(PLnetPlay* play, ENetPeer* peer, const PLnetWireMessage& m) {
  PLnetConnection* c = connectionOf(peer);
  if (!c->joined || c->playerId != 0) return drop(play);
  // Joined while there was a seat, but others made their players first.
  if (sessionFull(play)) return refuse(peer, PLnetErrJoinRefused);
  PLnetPlayer p{play->nextPlayerId++, m.name, plnet::addressText(peer->address), peer, false};
  if (p.id == 0) p.id = play->nextPlayerId++;
  c->playerId = p.id;
  plnet::addPlayer(play, p);
  plnet::hostAnnouncePlayer(play, p, peer);
  PLnetSystemMessage s{};
  s.type = PLnetSysCreatePlayer;
  s.playerId = p.id;
  plnet::copyName(s.name, p.name);
  plnet::queueSystem(play, s);
}

void onPlayerName(PLnetPlay* play, ENetPeer* peer, const PLnetWireMessage& m) {
  PLnetConnection* c = connectionOf(peer);
  PLnetPlayer* p = plnet::findPlayer(play, m.id);
  if (c->playerId == 0 || m.id != c->playerId || p == nullptr) return drop(play);
  p->name = m.name;
  plnet::hostBroadcast(play, m, peer);
  PLnetSystemMessage s{};
  s.type = PLnetSysSetPlayerName;
  s.playerId = m.id;
  plnet::copyName(s.name, p->name);
  plnet::queueSystem(play, s);
}

// A message from a client: the sender must be the connection's own player
// and the receiver a player of the session other than the sender.
bool routable(PLnetPlay* play, ENetPeer* peer, u32 from, u32 to) {
  PLnetConnection* c = connectionOf(peer);
  if (c->playerId == 0 || from != c->playerId) return false;
  if (to == PLnetAllPlayers) return true;
  return to != from && plnet::findPlayer(play, to) != nullptr;
}

// Delivers a client's message to the host's own player and passes the very
// packet on to the connections it is meant for.
void route(PLnetPlay* play, ENetPacket* packet, u8 channel, const PLnetWireMessage& m) {
  bool toHost = m.to == PLnetAllPlayers || m.to == play->localId;
  if (toHost && play->localId != 0) {
    if (m.kind == PLnetWireKind::data) plnet::queueData(play, m.from, m.to, m.payload, m.payloadSize);
    else plnet::queueChat(play, m.from, m.to, m.name);
  }
  std::vector<ENetPeer*> peers;
  if (m.to == PLnetAllPlayers) peers = plnet::hostPeersExcept(play, m.from);
  else if (ENetPeer* target = plnet::findPlayer(play, m.to)->connection) peers.push_back(target);
  for (ENetPeer* p : peers) enet_peer_send(p, channel, packet);
}

void onPacket(PLnetPlay* play, ENetPeer* peer, ENetPacket* packet, u8 channel) {
  PLnetWireMessage m;
  if (!PLnetWireDecode(packet->data, packet->dataLength, &m)) return drop(play);
  // Only data may travel unreliably.
  if (channel != PLnetChannelReliable && m.kind != PLnetWireKind::data) return drop(play);
  PLnetConnection* c = connectionOf(peer);
  switch (m.kind) {
    case PLnetWireKind::join:
      return onJoin(play, peer, m);
    case PLnetWireKind::createPlayer:
      return onCreatePlayer(play, peer, m);
    case PLnetWireKind::destroyOwn:
      if (c->playerId == 0 || m.id != c->playerId) return drop(play);
      return removeConnectionPlayer(play, peer);
    case PLnetWireKind::playerName:
      return onPlayerName(play, peer, m);
    case PLnetWireKind::data:
    case PLnetWireKind::chat:
      if (!routable(play, peer, m.from, m.to)) return drop(play);
      return route(play, packet, channel, m);
    default:
      return drop(play);  // what only a host may send
  }
}

}  // namespace

PLnetResult plnet::hostOpen(PLnetPlay* play, const PLnetSessionDesc* desc) {
  PLnetSettings settings = PLnetGetSettings();
  ENetSocket query = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (query == ENET_SOCKET_NULL) return PLnetErrGeneric;
  ENetAddress any{ENET_HOST_ANY, settings.queryPort};
  if (enet_socket_bind(query, &any) != 0) {
    enet_socket_destroy(query);
    return PLnetErrAddressInUse;
  }
  enet_socket_set_option(query, ENET_SOCKOPT_NONBLOCK, 1);
  // Room for the datagrams of a frame or two of a spray, so that a query
  // behind them is not lost before the next read.
  enet_socket_set_option(query, ENET_SOCKOPT_RCVBUF, kQueryBufferBytes);

  ENetAddress sessionAddress{ENET_HOST_ANY, settings.sessionPort};
  play->enet = createHost(&sessionAddress, kHostPeers);
  if (play->enet == nullptr) {
    enet_socket_destroy(query);
    return PLnetErrAddressInUse;
  }
  play->querySocket = query;
  play->desc = *desc;
  play->desc.name[PLnetNameMax] = '\0';
  play->desc.instance = PLguidCreate();
  play->desc.currentPlayers = 0;
  play->players.clear();
  play->inbox.clear();
  play->connectionStarts.clear();
  play->localId = 0;
  play->nextPlayerId = 1;
  play->role = PLnetRole::hosting;
  return PLnetOk;
}

void plnet::hostClose(PLnetPlay* play) {
  if (play->enet == nullptr) return;
  play->role = PLnetRole::closing;
  bool any = false;
  for (size_t i = 0; i < play->enet->peerCount; ++i) {
    ENetPeer* peer = &play->enet->peers[i];
    if (peer->state == ENET_PEER_STATE_CONNECTED) {
      enet_peer_disconnect(peer, 0);
      any = true;
    }
  }
  if (any) {
    enet_host_flush(play->enet);
    // Give the disconnects a moment to be acknowledged, so that the clients
    // learn at once that the session is over.
    ENetHost* enet = play->enet;
    waitFor(
        [enet] {
          for (size_t i = 0; i < enet->peerCount; ++i)
            if (enet->peers[i].state != ENET_PEER_STATE_DISCONNECTED) return false;
          return true;
        },
        nowMs() + 200);
  }
  destroyHost(play);
}

void plnet::hostAnswerQueries(PLnetPlay* play) {
  int replies = 0;
  std::vector<std::pair<ENetAddress, int>> senders;
  for (int i = 0; i < kQueryReadsPerPump; ++i) {
    u8 buf[PLnetWireMaxQuery];
    ENetBuffer b{buf, sizeof buf};
    ENetAddress from{};
    int n = enet_socket_receive(play->querySocket, &from, &b, 1);
    if (n <= 0) return;
    if (replies >= kRepliesPerPump) continue;
    PLnetWireQuery q;
    if (!PLnetWireDecodeQuery(buf, static_cast<size_t>(n), &q)) {
      drop(play);
      continue;
    }
    if (q.application != play->desc.application) continue;
    auto sender = std::find_if(senders.begin(), senders.end(), [&from](const std::pair<ENetAddress, int>& e) {
      return e.first.host == from.host && e.first.port == from.port;
    });
    if (sender == senders.end()) sender = senders.insert(senders.end(), {from, 0});
    if (++sender->second > kRepliesPerSender) continue;
    ++replies;
    PLnetWireReply r{};
    r.nonce = q.nonce;
    r.application = play->desc.application;
    r.instance = play->desc.instance;
    r.sessionPort = play->enet->address.port;
    r.flags = play->desc.flags;
    r.maxPlayers = play->desc.maxPlayers;
    r.currentPlayers = static_cast<u32>(play->players.size());
    std::memcpy(r.name, play->desc.name, sizeof r.name);
    u8 out[PLnetWireMaxQuery];
    size_t size = PLnetWireEncodeReply(r, out, sizeof out);
    ENetBuffer reply{out, size};
    if (size) enet_socket_send(play->querySocket, &from, &reply, 1);
  }
}

void plnet::hostEvent(PLnetPlay* play, ENetEvent& ev) {
  switch (ev.type) {
    case ENET_EVENT_TYPE_CONNECT: {
      PLnetSettings s = PLnetGetSettings();
      delete connectionOf(ev.peer);
      ev.peer->data = new PLnetConnection;
      enet_peer_timeout(ev.peer, 0, s.peerTimeoutMs / 4, s.peerTimeoutMs);
      break;
    }
    case ENET_EVENT_TYPE_RECEIVE:
      if (connectionOf(ev.peer) == nullptr) return drop(play);
      onPacket(play, ev.peer, ev.packet, ev.channelID);
      break;
    case ENET_EVENT_TYPE_DISCONNECT:
      if (play->role == PLnetRole::hosting) removeConnectionPlayer(play, ev.peer);
      delete connectionOf(ev.peer);
      ev.peer->data = nullptr;
      break;
    default:
      break;
  }
}

void plnet::hostWatchConnections(PLnetPlay* play) {
  if (play->enet == nullptr) return;
  const u64 now = nowMs();
  // A client joins within the join time-out and makes its player within
  // another; a connection that has no player after both is let go.
  const u64 deadline = 2ull * PLnetGetSettings().joinTimeoutMs;
  std::vector<PLnetConnectionStart>& starts = play->connectionStarts;
  starts.resize(play->enet->peerCount);
  std::vector<std::pair<u32, int>> playerlessByAddress;
  std::vector<size_t> playerless;  // the slots of those kept, for the free-slot rule
  size_t freeSlots = 0;
  for (size_t i = 0; i < play->enet->peerCount; ++i) {
    ENetPeer* peer = &play->enet->peers[i];
    if (peer->state == ENET_PEER_STATE_DISCONNECTED || peer->state == ENET_PEER_STATE_ZOMBIE) {
      starts[i] = {};
      ++freeSlots;
      continue;
    }
    PLnetConnection* c = connectionOf(peer);
    if (c && c->playerId != 0) continue;
    if (starts[i].sinceMs == 0 || starts[i].connectId != peer->connectID) starts[i] = {peer->connectID, now};
    auto it = std::find_if(playerlessByAddress.begin(), playerlessByAddress.end(),
                           [peer](const std::pair<u32, int>& e) { return e.first == peer->address.host; });
    if (it == playerlessByAddress.end())
      it = playerlessByAddress.insert(playerlessByAddress.end(), {peer->address.host, 0});
    if (now - starts[i].sinceMs > deadline || ++it->second > kPlayerlessPerAddress) {
      dropConnection(peer);
      ++freeSlots;
      continue;
    }
    playerless.push_back(i);
  }
  // Nearly full: the oldest connections without a player go first.
  if (freeSlots >= kFreeSlotsKept) return;
  std::sort(playerless.begin(), playerless.end(),
            [&starts](size_t a, size_t b) { return starts[a].sinceMs < starts[b].sinceMs; });
  for (size_t k = 0; k < playerless.size() && freeSlots < kFreeSlotsKept; ++k, ++freeSlots)
    dropConnection(&play->enet->peers[playerless[k]]);
}

std::vector<ENetPeer*> plnet::hostPeersExcept(PLnetPlay* play, u32 playerId) {
  std::vector<ENetPeer*> peers;
  for (const PLnetPlayer& p : play->players)
    if (p.connection && p.id != playerId) peers.push_back(p.connection);
  return peers;
}

void plnet::hostBroadcast(PLnetPlay* play, const PLnetWireMessage& m, ENetPeer* except) {
  if (play->enet == nullptr) return;
  ENetPacket* packet = makeWirePacket(m, ENET_PACKET_FLAG_RELIABLE);
  if (packet == nullptr) return;
  std::vector<ENetPeer*> peers;
  for (size_t i = 0; i < play->enet->peerCount; ++i) {
    ENetPeer* peer = &play->enet->peers[i];
    PLnetConnection* c = connectionOf(peer);
    if (c && c->joined && peer != except && peer->state == ENET_PEER_STATE_CONNECTED) peers.push_back(peer);
  }
  sendToPeers(packet, peers, PLnetChannelReliable);
  enet_host_flush(play->enet);
}

void plnet::hostAnnouncePlayer(PLnetPlay* play, const PLnetPlayer& p, ENetPeer* newcomer) {
  if (newcomer) sendWire(newcomer, playerAdded(p, PLnetWirePlayerIsYours));
  hostBroadcast(play, playerAdded(p, 0), newcomer);
}
