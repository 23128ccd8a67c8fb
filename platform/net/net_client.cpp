// Finding sessions through the query and joining one.
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstring>

#include "platform/net/net_play.h"

namespace {

// Looks for sessions with UDP queries and carries a client through one session, from connecting to
// leaving. clientEnumSessions sends the queries and reports the list that clientCollectReplies
// fills, and clientOpen starts a join only to a session in that list. A join is driven by
// clientEvent: the connection comes up, a join message goes out, and the host's accept or refusal
// ends the wait in clientOpen. From then on onPacket applies the host's messages to the player
// list and the description and queues what the caller is to receive. The role decides which of
// these steps an event may take.
constexpr u64 kQueryIntervalMs = 1000;
constexpr u64 kSessionForgottenMs = 5000;  // a session that stopped answering drops out of the list
constexpr int kRepliesPerPump = 64;
// Longest wait of a leaving client for its last messages and the disconnect to be taken.
constexpr u64 kCloseWaitMs = 1000;

void drop(PLnetPlay* play) { ++play->dropped; }

// Where queries go: the addresses given, else the broadcast setting, else
// the broadcast address of every network interface.
std::vector<ENetAddress> queryTargets(const PLnetPlay* play, const PLnetSettings& s) {
  std::vector<ENetAddress> targets;
  auto add = [&](const char* text) {
    ENetAddress a{};
    if (enet_address_set_host(&a, text) == 0) {
      a.port = s.queryPort;
      targets.push_back(a);
    }
  };
  for (const std::string& text : play->addresses) add(text.c_str());
  // Given addresses replace the broadcast altogether: one that does not resolve is skipped, and
  // there is no fall back to broadcasting even when none resolves.
  if (!play->addresses.empty()) return targets;
  if (s.broadcast[0]) {
    add(s.broadcast);
    return targets;
  }
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) == 0) {
    for (ifaddrs* i = list; i; i = i->ifa_next) {
      // The flag has to be tested as well as the pointer, because on a point-to-point interface
      // the same field holds the address of the other end.
      if (!i->ifa_broadaddr || !(i->ifa_flags & IFF_BROADCAST) || i->ifa_broadaddr->sa_family != AF_INET) continue;
      ENetAddress a{};
      a.host = reinterpret_cast<const sockaddr_in*>(i->ifa_broadaddr)->sin_addr.s_addr;
      a.port = s.queryPort;
      targets.push_back(a);
    }
    freeifaddrs(list);
  }
  if (targets.empty()) add("255.255.255.255");
  return targets;
}

void sendQueries(PLnetPlay* play, const PLguid& application) {
  PLnetWireQuery q{application, play->nonce};
  u8 buf[PLnetWireMaxQuery];
  size_t n = PLnetWireEncodeQuery(q, buf, sizeof buf);
  ENetBuffer b{buf, n};
  for (const ENetAddress& target : play->queryTargets) enet_socket_send(play->querySocket, &target, &b, 1);
  play->lastQueryMs = plnet::nowMs();
}

// The first reason is kept. Leaving the joining role is what ends the wait in clientOpen; the ENet
// host must outlive this call, which can run while one of its events is being handled.
void failJoin(PLnetPlay* play, PLnetResult why) {
  if (play->joinResult == PLnetOk) play->joinResult = why;
  play->role = PLnetRole::idle;  // clientOpen frees the connection
}

void onPlayerAdded(PLnetPlay* play, const PLnetWireMessage& m) {
  if (m.id == 0) return drop(play);
  bool isHost = m.playerFlags & PLnetWirePlayerIsHost;
  // The host's player gets the address this machine is connected to; for the others the host's
  // word is taken.
  PLnetPlayer p{m.id, m.name, isHost ? plnet::addressText(play->server->address) : m.address, nullptr, isHost};
  plnet::addPlayer(play, p);
  if (isHost) play->hostPlayerId = m.id;
  if (m.playerFlags & PLnetWirePlayerIsYours) {
    if (play->localId == 0) play->localId = m.id;
    return;
  }
  // Players listed on joining were there before, so they enter the list without a message. Joining
  // a session with players 1 and 2 queues nothing for them, while a player 3 made later queues
  // PLnetSysCreatePlayer.
  if (m.playerFlags & PLnetWirePlayerIsListed) return;
  PLnetSystemMessage s{};
  s.type = PLnetSysCreatePlayer;
  s.playerId = m.id;
  plnet::copyName(s.name, p.name);
  plnet::queueSystem(play, s);
}

// A player message or chat from the host: from another player of the
// session, to all or to this machine's player.
bool deliverable(PLnetPlay* play, u32 from, u32 to) {
  // Until this machine has its own player, even messages to everybody are refused. A sender of 0
  // is refused because it would read as a system message.
  return play->localId != 0 && from != 0 && from != play->localId && plnet::findPlayer(play, from) &&
         (to == PLnetAllPlayers || to == play->localId);
}

void onPacket(PLnetPlay* play, ENetPacket* packet, u8 channel) {
  PLnetWireMessage m;
  if (!PLnetWireDecode(packet->data, packet->dataLength, &m)) return drop(play);
  if (channel != PLnetChannelReliable && m.kind != PLnetWireKind::data) return drop(play);
  if (play->role == PLnetRole::joining) {
    // The accept must name the session asked for, as another one may by now be hosted at that
    // address. Its values replace those from the query reply, which may be out of date.
    if (m.kind == PLnetWireKind::accept && m.instance == play->desc.instance) {
      play->desc.flags = m.sessionFlags;
      play->desc.maxPlayers = m.maxPlayers;
      std::memcpy(play->desc.name, m.name, sizeof m.name);
      play->role = PLnetRole::joined;
    } else if (m.kind == PLnetWireKind::refuse) {
      // A refusal that carries a success code is turned into a failure, or clientOpen would answer
      // PLnetOk without a session.
      failJoin(play, PLnetFailed(m.result) ? m.result : PLnetErrJoinRefused);
    } else {
      drop(play);
    }
    return;
  }
  if (play->role != PLnetRole::joined) return drop(play);
  switch (m.kind) {
    case PLnetWireKind::playerAdded:
      return onPlayerAdded(play, m);
    case PLnetWireKind::playerRemoved: {
      if (m.id == play->localId || plnet::findPlayer(play, m.id) == nullptr) return drop(play);
      plnet::removePlayer(play, m.id);
      if (m.id == play->hostPlayerId) play->hostPlayerId = 0;
      PLnetSystemMessage s{};
      s.type = PLnetSysDestroyPlayer;
      s.playerId = m.id;
      return plnet::queueSystem(play, s);
    }
    case PLnetWireKind::playerName: {
      PLnetPlayer* p = plnet::findPlayer(play, m.id);
      if (p == nullptr || m.id == play->localId) return drop(play);
      p->name = m.name;
      PLnetSystemMessage s{};
      s.type = PLnetSysSetPlayerName;
      s.playerId = m.id;
      plnet::copyName(s.name, p->name);
      return plnet::queueSystem(play, s);
    }
    case PLnetWireKind::sessionDesc: {
      play->desc.flags = m.sessionFlags;
      play->desc.maxPlayers = m.maxPlayers;
      std::memcpy(play->desc.name, m.name, sizeof m.name);
      PLnetSystemMessage s{};
      s.type = PLnetSysSetSessionDesc;
      s.sessionFlags = m.sessionFlags;
      return plnet::queueSystem(play, s);
    }
    case PLnetWireKind::data:
      if (!deliverable(play, m.from, m.to)) return drop(play);
      return plnet::queueData(play, m.from, m.to, m.payload, m.payloadSize);
    case PLnetWireKind::chat:
      if (!deliverable(play, m.from, m.to)) return drop(play);
      return plnet::queueChat(play, m.from, m.to, m.name);
    default:
      return drop(play);  // what only a client may send
  }
}

// The host is gone: its player leaves, then the session is lost.
void sessionLost(PLnetPlay* play) {
  if (play->hostPlayerId && plnet::findPlayer(play, play->hostPlayerId)) {
    PLnetSystemMessage s{};
    s.type = PLnetSysDestroyPlayer;
    s.playerId = play->hostPlayerId;
    plnet::queueSystem(play, s);
  }
  PLnetSystemMessage s{};
  s.type = PLnetSysSessionLost;
  plnet::queueSystem(play, s);
  // The other players go without a destroy message each. The inbox is not cleared, so what arrived
  // before the loss can still be received ahead of these messages.
  play->players.clear();
  play->hostPlayerId = 0;
  play->role = PLnetRole::lost;
}

}  // namespace

PLnetResult plnet::clientEnumSessions(PLnetPlay* play, const PLnetSessionDesc* desc, PLnetSessionCallback callback,
                                      void* context, u32 flags) {
  if (play->querySocket == ENET_SOCKET_NULL) {
    ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (s == ENET_SOCKET_NULL) return PLnetErrGeneric;
    ENetAddress any{ENET_HOST_ANY, 0};
    if (enet_socket_bind(s, &any) != 0) {
      enet_socket_destroy(s);
      return PLnetErrGeneric;
    }
    enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
    enet_socket_set_option(s, ENET_SOCKOPT_BROADCAST, 1);
    play->querySocket = s;
    // The targets are worked out together with the socket, not for each query, so interfaces are
    // not listed again every second.
    play->queryTargets = queryTargets(play, PLnetGetSettings());
    play->lastQueryMs = 0;
  }
  pumpAllOnce();
  // Read after the pump: a reply stamped during it would otherwise be later than now, and the
  // unsigned difference below would wrap and drop the fresh entry.
  u64 now = nowMs();
  if (play->lastQueryMs == 0 || now - play->lastQueryMs >= kQueryIntervalMs) sendQueries(play, desc->application);

  auto& found = play->found;
  // An entry last seen at 10000 is kept at 15000 and dropped at 15001, so with a query each second
  // a few lost replies do not make a session flicker.
  found.erase(std::remove_if(found.begin(), found.end(),
                             [now](const PLnetFound& f) { return now - f.seenMs > kSessionForgottenMs; }),
              found.end());
  std::vector<PLnetFound> listed = found;  // the callback may call back in
  u32 timeout = 0;
  for (const PLnetFound& f : listed) {
    if (f.desc.application != desc->application) continue;
    if ((flags & PLnetEnumSessionsAvailable) && (f.desc.flags & PLnetSessionJoinDisabled)) continue;
    // A callback that answers false ends the walk without the closing PLnetEnumSessionsTimedOut
    // call.
    if (!callback(&f.desc, &timeout, 0, context)) return PLnetOk;
  }
  callback(nullptr, &timeout, PLnetEnumSessionsTimedOut, context);
  return PLnetOk;
}

void plnet::clientCollectReplies(PLnetPlay* play) {
  // Malformed and foreign datagrams count towards the bound too; what lies beyond it stays in the
  // socket for the next pump.
  for (int i = 0; i < kRepliesPerPump; ++i) {
    u8 buf[PLnetWireMaxQuery];
    ENetBuffer b{buf, sizeof buf};
    ENetAddress from{};
    int n = enet_socket_receive(play->querySocket, &from, &b, 1);
    if (n <= 0) return;
    PLnetWireReply r;
    if (!PLnetWireDecodeReply(buf, static_cast<size_t>(n), &r) || r.nonce != play->nonce) {
      drop(play);
      continue;
    }
    // Entries are keyed by instance, so a host that answers several queries or over several
    // interfaces appears once, with the address of its latest reply.
    auto it = std::find_if(play->found.begin(), play->found.end(),
                           [&](const PLnetFound& f) { return f.desc.instance == r.instance; });
    if (it == play->found.end()) it = play->found.insert(play->found.end(), PLnetFound{});
    PLnetSessionDesc& d = it->desc;
    d.flags = r.flags;
    d.instance = r.instance;
    d.application = r.application;
    d.maxPlayers = r.maxPlayers;
    d.currentPlayers = r.currentPlayers;
    std::memcpy(d.name, r.name, sizeof d.name);
    // The reply comes from the query port, but the join must go to the session port: the sender's
    // host is combined with the port named in the reply.
    it->address = ENetAddress{from.host, r.sessionPort};
    it->seenMs = nowMs();
  }
}

PLnetResult plnet::clientOpen(PLnetPlay* play, const PLnetSessionDesc* desc, u32 flags) {
  // While a join is under way, a further call skips the setup and only goes on waiting for it;
  // desc is not looked at again.
  if (play->role != PLnetRole::joining) {
    if (play->role != PLnetRole::idle) return PLnetErrGeneric;
    auto it = std::find_if(play->found.begin(), play->found.end(),
                           [&](const PLnetFound& f) { return f.desc.instance == desc->instance; });
    if (it == play->found.end()) return PLnetErrNoSession;
    play->enet = createHost(nullptr, 1);
    if (play->enet == nullptr) return PLnetErrGeneric;
    play->server = enet_host_connect(play->enet, &it->address, PLnetChannelCount, 0);
    if (play->server == nullptr) {
      destroyHost(play);
      return PLnetErrGeneric;
    }
    // Copied before the wait, since replies collected meanwhile may grow the list and invalidate
    // the iterator.
    play->desc = it->desc;
    play->players.clear();
    play->inbox.clear();
    play->localId = 0;
    play->hostPlayerId = 0;
    play->joinResult = PLnetOk;
    play->role = PLnetRole::joining;
    play->deadlineMs = nowMs() + PLnetGetSettings().joinTimeoutMs;
    enet_host_flush(play->enet);
  }

  auto settled = [play] { return play->role != PLnetRole::joining; };
  // The deadline is set once, so polling does not extend it. With a deadline of 6000, a polling
  // call at 1500 waits until 1502 and answers PLnetErrConnecting, and one at 6000 or later ends
  // the join with PLnetErrTimeout.
  u64 until = (flags & PLnetOpenReturnStatus) ? std::min(play->deadlineMs, nowMs() + 2) : play->deadlineMs;
  waitFor(settled, until);
  if (play->role == PLnetRole::joined) {
    // Only a successful join ends the search; after a failed one the query socket stays open and
    // the caller can try another session.
    closeQuerySocket(play);
    return PLnetOk;
  }
  if (play->role == PLnetRole::joining) {
    if (nowMs() < play->deadlineMs) return PLnetErrConnecting;
    failJoin(play, PLnetErrTimeout);
  }
  PLnetResult why = play->joinResult;
  destroyHost(play);
  play->role = PLnetRole::idle;
  return why;
}

void plnet::clientClose(PLnetPlay* play) {
  if (play->enet == nullptr) return;
  // Set before disconnecting, so that clientEvent does not take the disconnect for a lost session
  // and queue messages about it.
  play->role = PLnetRole::closing;
  ENetPeer* server = play->server;
  if (server && server->state == ENET_PEER_STATE_CONNECTED) {
    // What is still queued (a leave message, the player's removal) goes out
    // before the disconnect: a reliable window that is full holds it back.
    enet_peer_disconnect_later(server, 0);
    enet_host_flush(play->enet);
    waitFor([server] { return server->state == ENET_PEER_STATE_DISCONNECTED; }, nowMs() + kCloseWaitMs);
  }
  destroyHost(play);
}

void plnet::clientEvent(PLnetPlay* play, ENetEvent& ev) {
  switch (ev.type) {
    case ENET_EVENT_TYPE_CONNECT:
      if (ev.peer != play->server || play->role != PLnetRole::joining) {
        enet_peer_disconnect_now(ev.peer, 0);  // a client takes no connections
        return drop(play);
      } else {
        PLnetSettings s = PLnetGetSettings();
        // ENet may give up after a quarter of the time when resends keep failing, and does so at
        // the full time at the latest: 8000 gives 2000 and 8000. The 0 keeps ENet's default resend
        // limit.
        enet_peer_timeout(ev.peer, 0, s.peerTimeoutMs / 4, s.peerTimeoutMs);
        PLnetWireMessage m{};
        m.kind = PLnetWireKind::join;
        m.application = play->desc.application;
        m.instance = play->desc.instance;
        sendWire(ev.peer, m);
        enet_host_flush(play->enet);
      }
      break;
    case ENET_EVENT_TYPE_RECEIVE:
      if (ev.peer != play->server) return drop(play);
      onPacket(play, ev.packet, ev.channelID);
      break;
    case ENET_EVENT_TYPE_DISCONNECT:
      // In the other roles a disconnect of the server is expected or already dealt with, so it
      // changes nothing.
      if (ev.peer != play->server) return;
      if (play->role == PLnetRole::joining) failJoin(play, PLnetErrConnectionLost);
      else if (play->role == PLnetRole::joined) sessionLost(play);
      break;
    default:
      break;
  }
}
