// The session object: providers, players, messages and the servicing of
// every live object. Hosting is in net_host.cpp, finding and joining in
// net_client.cpp.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/net/net_play.h"

namespace {

// One copy for the whole process, shared by its objects. PLnetCreatePlayer reads joinTimeoutMs
// when its wait begins, so a change made with PLnetSetSettings does not move a wait already
// running.
PLnetSettings g_settings = {PLnetDefaultQueryPort, PLnetDefaultQueryPort + 1, "", 5000, 20000};

// Every live object, so that a wait (a join, creating a player) also
// services the other objects of the process: a host and a client in one
// process need each other to make progress.
std::vector<PLnetPlay*>& liveObjects() {
  // Built on first use, so an object made during static initialization elsewhere still finds a
  // constructed list.
  static std::vector<PLnetPlay*> list;
  return list;
}

bool enetStarted() {
  // The static makes ENet start once, on the first PLnetCreate; the outcome is remembered, so a
  // failed start is not tried again.
  static const bool ok = enet_initialize() == 0;
  return ok;
}

constexpr char kProviderName[] = "Internet TCP/IP connection";
// Messages kept for the caller; player messages beyond are dropped.
constexpr size_t kInboxMax = 8192;
// Counted per object and per pump, so one busy object cannot keep pumpAllOnce from reaching the
// next.
constexpr int kEventsPerPump = 256;

// Send completion: the tag rides on the ENet packet and is freed with it.
struct SendTag {
  // A raw pointer: the object has to outlive the packets that carry its tags, which is why
  // PLnetRelease closes before it deletes.
  PLnetPlay* play;
  u32 messageId;
};

// ENet calls this when it frees the packet, that is, once no peer holds a reference to it any
// more. The result is PLnetOk whether the packet was delivered or merely given up, so completion
// means that ENet is done with the data, not that the other side has it.
void sendCompleted(ENetPacket* packet) {
  auto* tag = static_cast<SendTag*>(packet->userData);
  if (tag == nullptr) return;
  // While destroyHost runs, the tag is still deleted but nothing is queued for the session that is
  // ending.
  if (!tag->play->discardCompletions) {
    PLnetSystemMessage m{};
    m.type = PLnetSysSendComplete;
    m.messageId = tag->messageId;
    m.result = PLnetOk;
    plnet::queueSystem(tag->play, m);
  }
  delete tag;
  packet->userData = nullptr;
}

// The roles in which players exist and messages may go out; joining, lost and closing do not
// count.
bool inSession(const PLnetPlay* play) {
  return play->role == PLnetRole::hosting || play->role == PLnetRole::joined;
}

}  // namespace

// ---------------------------------------------------------------- helpers

u64 plnet::nowMs() {
  using namespace std::chrono;
  // The steady clock does not jump when the system time is set, so deadlines built on it hold. Its
  // zero point is arbitrary: only differences between two values mean something.
  return static_cast<u64>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Keeps waitFor from spinning at full load between two pumps.
void plnet::sleepBriefly() { std::this_thread::sleep_for(std::chrono::microseconds(500)); }

void plnet::pump(PLnetPlay* play) {
  if (play->querySocket != ENET_SOCKET_NULL) {
    if (play->role == PLnetRole::hosting) hostAnswerQueries(play);
    else clientCollectReplies(play);
  }
  // Comes after the query socket, because an object may have that socket open without an ENet
  // host.
  if (play->enet == nullptr) return;
  // At most so many events at a time: a flood waits for the next pump.
  ENetEvent ev;
  // A timeout of 0 makes ENet return at once. play->enet is tested again on each round, so a
  // handler that destroys the host ends the loop instead of leaving it with a dead pointer. A
  // negative result, an ENet error, ends it too.
  for (int n = 0; n < kEventsPerPump && play->enet && enet_host_service(play->enet, &ev, 0) > 0; ++n) {
    if (play->role == PLnetRole::hosting) hostEvent(play, ev);
    else clientEvent(play, ev);
    // A received packet belongs to us. If the handler passed the same packet on to peers, its
    // reference count is above 0 and ENet frees it after sending; destroying it here as well would
    // free it twice.
    if (ev.type == ENET_EVENT_TYPE_RECEIVE && ev.packet->referenceCount == 0) enet_packet_destroy(ev.packet);
  }
  // Runs after the events, so connections are judged by the state those events left behind.
  if (play->role == PLnetRole::hosting) hostWatchConnections(play);
}

void plnet::pumpAllOnce() {
  // A copy: pumping never creates or frees objects, but stay safe if it did.
  std::vector<PLnetPlay*> objects = liveObjects();
  for (PLnetPlay* p : objects) pump(p);
}

// The pointer goes into the players vector: adding or removing a player can make it invalid, so do
// not keep it across such a call. Returns null for an unknown id.
PLnetPlayer* plnet::findPlayer(PLnetPlay* play, u32 id) {
  for (PLnetPlayer& p : play->players)
    if (p.id == id) return &p;
  return nullptr;
}

// An id that is not in the list changes nothing.
void plnet::removePlayer(PLnetPlay* play, u32 id) {
  auto& v = play->players;
  v.erase(std::remove_if(v.begin(), v.end(), [id](const PLnetPlayer& p) { return p.id == id; }), v.end());
}

// Replaces an entry with the same id in place, so an id announced twice still appears once and
// keeps its position.
void plnet::addPlayer(PLnetPlay* play, const PLnetPlayer& p) {
  if (PLnetPlayer* old = findPlayer(play, p.id)) *old = p;
  else play->players.push_back(p);
}

// out needs room for PLnetNameMax + 1 bytes. Longer names are cut by bytes: PLnetNameMax + 5 bytes
// become the first PLnetNameMax and a NUL.
void plnet::copyName(char* out, const std::string& name) {
  size_t n = std::min<size_t>(name.size(), PLnetNameMax);
  std::memcpy(out, name.data(), n);
  out[n] = '\0';
}

// Has no kInboxMax check, unlike queueData and queueChat: a full inbox must not swallow news about
// players or finished sends. The inbox can therefore grow past that limit.
void plnet::queueSystem(PLnetPlay* play, const PLnetSystemMessage& m) {
  PLnetInbound in{};
  in.from = PLnetSystemSender;
  // Still 0 when this machine has no player yet.
  in.to = play->localId;
  in.system = m;
  if (in.system.type == PLnetSysCreatePlayer || in.system.type == PLnetSysDestroyPlayer)
    in.system.playerType = PLnetPlayerTypePlayer;
  play->inbox.push_back(std::move(in));
}

// Copies the bytes, so the packet they came from may be freed as soon as this returns.
void plnet::queueData(PLnetPlay* play, u32 from, u32 to, const u8* data, size_t size) {
  if (size == 0) return;  // never deliver an empty message
  if (play->inbox.size() >= kInboxMax) {
    ++play->dropped;  // a flood that nobody takes in
    return;
  }
  PLnetInbound in{};
  in.from = from;
  in.to = to;
  in.data.assign(data, data + size);
  play->inbox.push_back(std::move(in));
}

// A chat travels as a system message: from is PLnetSystemSender and the real author is in
// system.playerId. It still counts against kInboxMax, since other players decide how many arrive.
void plnet::queueChat(PLnetPlay* play, u32 from, u32 to, const char* text) {
  if (play->inbox.size() >= kInboxMax) {
    ++play->dropped;
    return;
  }
  PLnetInbound in{};
  in.from = PLnetSystemSender;
  in.to = to;
  in.system.type = PLnetSysChat;
  in.system.playerId = from;
  // The NUL is part of the data, so PLnetReceive reports it in the size: "hi" takes 3 bytes.
  in.data.assign(text, text + std::strlen(text) + 1);
  play->inbox.push_back(std::move(in));
}

// Returns null when the message cannot be encoded or ENet cannot allocate. The encoded bytes sit
// on the stack, which works because enet_packet_create copies them unless told not to by a flag;
// do not pass ENET_PACKET_FLAG_NO_ALLOCATE here.
ENetPacket* plnet::makeWirePacket(const PLnetWireMessage& m, u32 enetFlags) {
  u8 buf[PLnetWireMaxPacket];
  size_t n = PLnetWireEncode(m, buf, sizeof buf);
  if (n == 0) return nullptr;
  return enet_packet_create(buf, n, enetFlags);
}

// Only queues the message; callers that want it on the wire before the next pump follow with
// enet_host_flush. True means queued, not delivered.
bool plnet::sendWire(ENetPeer* peer, const PLnetWireMessage& m, u8 channel) {
  u32 flags = channel == PLnetChannelReliable ? ENET_PACKET_FLAG_RELIABLE : 0;
  ENetPacket* packet = makeWirePacket(m, flags);
  if (packet == nullptr) return false;
  // ENet takes over the packet only when the send succeeds; after a failure it is still ours to
  // free.
  if (enet_peer_send(peer, channel, packet) != 0) {
    enet_packet_destroy(packet);
    return false;
  }
  return true;
}

// One packet is shared by the peers, and each successful send adds a reference. The single return
// values can be ignored because a count of 0 at the end shows that nobody took it. Afterwards the
// packet must not be touched: it may already be gone.
void plnet::sendToPeers(ENetPacket* packet, const std::vector<ENetPeer*>& peers, u8 channel) {
  for (ENetPeer* peer : peers) enet_peer_send(peer, channel, packet);
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

ENetHost* plnet::createHost(const ENetAddress* address, size_t peers) {
  ENetHost* host = enet_host_create(address, peers, PLnetChannelCount, 0, 0);
  if (host) {
    // Limits what a remote side can make us hold: a packet above the largest wire message is
    // refused, and data waiting for one peer is capped at 64 such packets.
    host->maximumPacketSize = PLnetWireMaxPacket;
    host->maximumWaitingData = 64 * PLnetWireMaxPacket;
  }
  return host;
}

// Expects each peer's data word to be null or a PLnetConnection made with new, as it is deleted
// here. Does nothing without a host, so it can be called twice.
void plnet::destroyHost(PLnetPlay* play) {
  if (play->enet == nullptr) return;
  // Must be set before enet_host_destroy: that call frees the packets still queued, which runs
  // sendCompleted for the tagged ones.
  play->discardCompletions = true;
  for (size_t i = 0; i < play->enet->peerCount; ++i) {
    ENetPeer* peer = &play->enet->peers[i];
    delete static_cast<PLnetConnection*>(peer->data);
    peer->data = nullptr;
  }
  enet_host_destroy(play->enet);
  play->discardCompletions = false;
  play->enet = nullptr;
  // The peers are part of the host's memory, so this pointer would dangle. The connection pointers
  // in players die as well and must not be used after this.
  play->server = nullptr;
}

// Can be called with no socket open; the targets are cleared either way.
void plnet::closeQuerySocket(PLnetPlay* play) {
  if (play->querySocket != ENET_SOCKET_NULL) enet_socket_destroy(play->querySocket);
  play->querySocket = ENET_SOCKET_NULL;
  play->queryTargets.clear();
}

std::string plnet::addressText(const ENetAddress& a) {
  char text[64] = "";
  // Gives the numeric form without the port, or "" when ENet cannot convert the address.
  if (enet_address_get_host_ip(&a, text, sizeof text) != 0) text[0] = '\0';
  return text;
}

// ---------------------------------------------------------------- settings

PLnetSettings PLnetGetSettings() { return g_settings; }
void PLnetSetSettings(const PLnetSettings& settings) {
  g_settings = settings;
  // The caller's array may be filled to its last byte; later readers rely on a terminated string.
  g_settings.broadcast[sizeof g_settings.broadcast - 1] = '\0';
}

// ---------------------------------------------------------------- object

PLnetPlay* PLnetCreate(int level) {
  // Without ENet no object exists, so the other functions need not test for it.
  if (!enetStarted()) return nullptr;
  auto* play = new PLnetPlay;
  play->level = level;
  play->nonce = PLguidCreate().data1;
  // From here on, a wait or a receive on another object services this one too.
  liveObjects().push_back(play);
  return play;
}

void PLnetRelease(PLnetPlay* play) {
  if (play == nullptr) return;
  // Close comes first, while the object is intact: packets freed on the way still reach it through
  // their tags. It then has to leave the list before the delete, or the next pumpAllOnce would
  // pump freed memory.
  PLnetClose(play);
  auto& list = liveObjects();
  list.erase(std::remove(list.begin(), list.end(), play), list.end());
  delete play;
}

// Reports the one provider with a single callback. The connection data lies on this function's
// stack, so a callback that wants it for PLnetInitializeConnection later has to copy it.
PLnetResult PLnetEnumConnections(PLnetPlay* play, const PLguid*, PLnetConnectionCallback callback, void* context,
                                 u32) {
  if (play == nullptr || callback == nullptr) return PLnetErrInvalidParams;
  PLnetAddressElement sp{PLnetAddrServiceProvider, sizeof(PLguid), &PLnetProviderTcpIp};
  u8 connection[64];
  u32 size = sizeof connection;
  PLnetCreateCompoundAddress(&sp, 1, connection, &size);
  callback(PLnetProviderTcpIp, connection, size, kProviderName, 0, context);
  return PLnetOk;
}

namespace {
// What parseConnectionElement gathers over the elements of one address; PLnetInitializeConnection
// judges the result once they have been seen.
struct ConnectionParse {
  bool tcpIp = false;
  bool otherProvider = false;
  bool badText = false;
  std::vector<std::string> addresses;
};
// Always returns true to go on to the next element; problems are noted in flags instead, so the
// verdict does not depend on the order of the elements.
bool parseConnectionElement(const PLguid& type, u32 size, const void* data, void* context) {
  auto* parse = static_cast<ConnectionParse*>(context);
  if (type == PLnetAddrServiceProvider) {
    PLguid g{};
    // Copied rather than cast, since an element's data need not be aligned for a PLguid.
    if (size == sizeof g) std::memcpy(&g, data, sizeof g);
    if (size == sizeof g && g == PLnetProviderTcpIp) parse->tcpIp = true;
    else parse->otherProvider = true;
  } else if (type == PLnetAddrInet) {
    const char* text = static_cast<const char*>(data);
    if (size == 0 || size > PLnetNameMax + 1 || text[size - 1] != '\0' || std::strlen(text) + 1 != size)
      parse->badText = true;
    else if (text[0] != '\0')
      parse->addresses.emplace_back(text);
  }
  return true;
}
}  // namespace

PLnetResult PLnetInitializeConnection(PLnetPlay* play, const void* address, u32 size, u32) {
  if (play == nullptr || play->role != PLnetRole::idle) return PLnetErrGeneric;
  ConnectionParse parse;
  // The object is changed only after the whole address has passed, so a failed call leaves the
  // earlier setup in force.
  if (PLnetFailed(PLnetEnumAddress(address, size, parseConnectionElement, &parse)) || parse.badText)
    return PLnetErrInvalidParams;
  // The address has to name TCP/IP and no other provider; naming both is refused as well.
  if (parse.otherProvider || !parse.tcpIp) return PLnetErrUnsupported;
  // An open query socket and the sessions found so far belong to the previous addresses.
  plnet::closeQuerySocket(play);
  play->found.clear();
  play->addresses = std::move(parse.addresses);
  play->connectionReady = true;
  return PLnetOk;
}

PLnetResult PLnetGetCaps(PLnetPlay* play, PLnetCaps* caps, u32) {
  if (play == nullptr || caps == nullptr) return PLnetErrInvalidParams;
  *caps = PLnetCaps{};
  // The same level test decides in PLnetSendEx whether the call is supported; keep the two in
  // step.
  caps->flags = PLnetCapsGuaranteedSupported | (play->level >= 4 ? PLnetCapsAsyncSupported : 0);
  // The size above which sendMessage answers PLnetErrSendTooBig.
  caps->maxBufferSize = PLnetMaxMessage;
  return PLnetOk;
}

// ---------------------------------------------------------------- sessions

PLnetResult PLnetOpen(PLnetPlay* play, const PLnetSessionDesc* desc, u32 flags) {
  if (play == nullptr || desc == nullptr) return PLnetErrInvalidParams;
  if (!play->connectionReady) return PLnetErrGeneric;
  // Create wins when both flags are set. The role is tested here for hosting only; a join reaches
  // clientOpen in whatever role the object has.
  if (flags & PLnetOpenCreate) {
    if (play->role != PLnetRole::idle) return PLnetErrGeneric;
    return plnet::hostOpen(play, desc);
  }
  if (flags & PLnetOpenJoin) return plnet::clientOpen(play, desc, flags);
  return PLnetErrInvalidParams;
}

// Brings the object back to idle from whatever role it has. connectionReady and addresses are not
// reset here.
PLnetResult PLnetClose(PLnetPlay* play) {
  if (play == nullptr) return PLnetErrInvalidParams;
  // Roles other than hosting, idle and lost included, go to clientClose, so it has to cope with an
  // object that never connected.
  if (play->role == PLnetRole::hosting) plnet::hostClose(play);
  else plnet::clientClose(play);
  plnet::closeQuerySocket(play);
  play->players.clear();
  // After the role's own close, so that messages queued during it are discarded too.
  play->inbox.clear();
  play->localId = 0;
  play->hostPlayerId = 0;
  play->role = PLnetRole::idle;
  return PLnetOk;
}

PLnetResult PLnetEnumSessions(PLnetPlay* play, const PLnetSessionDesc* desc, u32, PLnetSessionCallback callback,
                              void* context, u32 flags) {
  if (play == nullptr || desc == nullptr || callback == nullptr) return PLnetErrInvalidParams;
  // Searching does not block here: callers have to ask for the asynchronous form.
  if (!(flags & PLnetEnumSessionsAsync)) return PLnetErrUnsupported;
  if (!play->connectionReady || play->role != PLnetRole::idle) return PLnetErrGeneric;
  return plnet::clientEnumSessions(play, desc, callback, context, flags);
}

PLnetResult PLnetGetSessionDesc(PLnetPlay* play, PLnetSessionDesc* desc) {
  if (play == nullptr || desc == nullptr) return PLnetErrInvalidParams;
  if (!inSession(play)) return PLnetErrNoSession;
  *desc = play->desc;
  // Counted from the player list at each call, so the stored description need not follow joins and
  // departures.
  desc->currentPlayers = static_cast<u32>(play->players.size());
  return PLnetOk;
}

PLnetResult PLnetSetSessionDesc(PLnetPlay* play, const PLnetSessionDesc* desc, u32) {
  if (play == nullptr || desc == nullptr) return PLnetErrInvalidParams;
  if (play->role != PLnetRole::hosting) return PLnetErrNoSession;
  // Only flags, maxPlayers and name are taken over; the caller's other fields are ignored.
  // Lowering maxPlayers below the present number removes nobody here.
  play->desc.flags = desc->flags;
  play->desc.maxPlayers = desc->maxPlayers;
  std::memcpy(play->desc.name, desc->name, sizeof desc->name);
  play->desc.name[PLnetNameMax] = '\0';
  PLnetWireMessage m{};
  m.kind = PLnetWireKind::sessionDesc;
  m.sessionFlags = play->desc.flags;
  m.maxPlayers = play->desc.maxPlayers;
  std::memcpy(m.name, play->desc.name, sizeof m.name);
  // A null exception leaves no connection out.
  plnet::hostBroadcast(play, m, nullptr);
  return PLnetOk;
}

// ---------------------------------------------------------------- players

PLnetResult PLnetCreatePlayer(PLnetPlay* play, u32* id, const char* shortName, u32) {
  if (play == nullptr || id == nullptr || shortName == nullptr) return PLnetErrInvalidParams;
  if (!inSession(play)) return PLnetErrNoSession;
  // 0 means that there is no local player, so this also makes a second call fail until
  // PLnetDestroyPlayer has run.
  if (play->localId != 0) return PLnetErrGeneric;  // one player per machine
  std::string name(shortName, std::min<size_t>(std::strlen(shortName), PLnetNameMax));

  if (play->role == PLnetRole::hosting) {
    // The host hands out ids itself, counting up from 1 in a new object, which keeps 0 free for
    // "none". Its own player has no connection, and the send functions rely on that null.
    PLnetPlayer p{play->nextPlayerId++, name, "", nullptr, true};
    plnet::addPlayer(play, p);
    play->localId = play->hostPlayerId = p.id;
    plnet::hostAnnouncePlayer(play, p, nullptr);
    *id = p.id;
    return PLnetOk;
  }

  // A client cannot choose its id: it asks the host and waits until servicing the connection sets
  // localId.
  PLnetWireMessage m{};
  m.kind = PLnetWireKind::createPlayer;
  plnet::copyName(m.name, name);
  if (!plnet::sendWire(play->server, m)) return PLnetErrConnectionLost;
  // Sends the request now, so that it does not have to wait for the first pump.
  enet_host_flush(play->enet);
  // With joinTimeoutMs at 3000 and a clock of 10000, the wait gives up at 13000.
  u64 deadline = plnet::nowMs() + g_settings.joinTimeoutMs;
  // Also ends when the role changes, so a lost connection is noticed at once instead of after the
  // full timeout. The result is not needed, as the role and localId tell the three outcomes apart.
  plnet::waitFor([play] { return play->localId != 0 || play->role != PLnetRole::joined; }, deadline);
  if (play->role != PLnetRole::joined) return PLnetErrConnectionLost;
  if (play->localId == 0) return PLnetErrTimeout;
  *id = play->localId;
  return PLnetOk;
}

PLnetResult PLnetDestroyPlayer(PLnetPlay* play, u32 id) {
  if (play == nullptr) return PLnetErrInvalidParams;
  if (!inSession(play)) return PLnetErrNoSession;
  // Only this machine's own player can be destroyed, on the host as well.
  if (id == 0 || id != play->localId) return PLnetErrInvalidPlayer;
  PLnetWireMessage m{};
  m.id = id;
  if (play->role == PLnetRole::hosting) {
    // The host tells the others that the player is gone; a client sends destroyOwn to the host
    // instead.
    m.kind = PLnetWireKind::playerRemoved;
    plnet::hostBroadcast(play, m, nullptr);
  } else {
    m.kind = PLnetWireKind::destroyOwn;
    plnet::sendWire(play->server, m);
    enet_host_flush(play->enet);
  }
  // Removed locally without waiting for an answer. With localId back at 0, PLnetCreatePlayer can
  // be used again.
  plnet::removePlayer(play, id);
  play->localId = 0;
  if (play->hostPlayerId == id) play->hostPlayerId = 0;
  return PLnetOk;
}

PLnetResult PLnetEnumPlayers(PLnetPlay* play, PLnetPlayerCallback callback, void* context, u32) {
  if (play == nullptr || callback == nullptr) return PLnetErrInvalidParams;
  if (!inSession(play)) return PLnetErrNoSession;
  std::vector<PLnetPlayer> players = play->players;  // the callback may call back in
  // Walks the snapshot, so a player removed by the callback is still reported in this round. A
  // callback that returns false ends the enumeration.
  for (const PLnetPlayer& p : players)
    if (!callback(p.id, PLnetPlayerTypePlayer, p.name.c_str(), 0, context)) break;
  return PLnetOk;
}

PLnetResult PLnetSetPlayerName(PLnetPlay* play, u32 id, const char* shortName, u32) {
  if (play == nullptr || shortName == nullptr) return PLnetErrInvalidParams;
  if (!inSession(play)) return play->role == PLnetRole::lost ? PLnetErrConnectionLost : PLnetErrNoSession;
  PLnetPlayer* p = plnet::findPlayer(play, id);
  if (p == nullptr || id != play->localId) return PLnetErrInvalidPlayer;
  // The local list changes at once, before others hear of it; the cut name is the one that is
  // sent.
  p->name.assign(shortName, std::min<size_t>(std::strlen(shortName), PLnetNameMax));
  PLnetWireMessage m{};
  m.kind = PLnetWireKind::playerName;
  m.id = id;
  plnet::copyName(m.name, p->name);
  if (play->role == PLnetRole::hosting) {
    plnet::hostBroadcast(play, m, nullptr);
  } else {
    plnet::sendWire(play->server, m);
    enet_host_flush(play->enet);
  }
  return PLnetOk;
}

PLnetResult PLnetGetPlayerAddress(PLnetPlay* play, u32 id, void* buffer, u32* size) {
  if (play == nullptr || size == nullptr) return PLnetErrInvalidParams;
  if (!inSession(play)) return PLnetErrNoSession;
  const PLnetPlayer* p = plnet::findPlayer(play, id);
  if (p == nullptr) return PLnetErrInvalidPlayer;
  // The elements point into the player entry and are used only during the call below. An unknown
  // address is passed as an empty string of size 1.
  PLnetAddressElement elements[2] = {
      {PLnetAddrInet, static_cast<u32>(p->address.size() + 1), p->address.c_str()},
      {PLnetAddrServiceProvider, sizeof(PLguid), &PLnetProviderTcpIp},
  };
  return PLnetCreateCompoundAddress(elements, 2, buffer, size);
}

// ---------------------------------------------------------------- messages

namespace {

// Common path of PLnetSend and PLnetSendEx. A failure means that no packet exists and the tag
// still belongs to the caller; with PLnetOk the tag belongs to the packet. A new error return
// after the tag is attached would make PLnetSendEx delete it a second time.
PLnetResult sendMessage(PLnetPlay* play, u32 from, u32 to, u32 flags, const void* data, u32 size,
                        SendTag* tag) {
  if (play == nullptr || (size != 0 && data == nullptr)) return PLnetErrInvalidParams;
  // Tested before inSession, which is false for a lost connection too, so that the caller learns
  // the reason.
  if (play->role == PLnetRole::lost) return PLnetErrConnectionLost;
  if (!inSession(play)) return PLnetErrNoSession;
  if (size == 0) return PLnetErrInvalidParams;
  if (size > PLnetMaxMessage) return PLnetErrSendTooBig;
  if (from == 0 || from != play->localId) return PLnetErrInvalidPlayer;
  // findPlayer must succeed here for a single recipient: the host branch below uses its result
  // without another test.
  if (to != PLnetAllPlayers && (to == from || plnet::findPlayer(play, to) == nullptr)) return PLnetErrInvalidPlayer;

  bool guaranteed = flags & PLnetSendGuaranteed;
  // The channel and the packet flag have to agree: guaranteed messages use the reliable flag on
  // the reliable channel.
  u8 channel = guaranteed ? PLnetChannelReliable : PLnetChannelUnreliable;
  PLnetWireMessage m{};
  m.kind = PLnetWireKind::data;
  m.from = from;
  m.to = to;
  // Points at the caller's buffer, which is copied while encoding; the caller may reuse it once
  // the send returns, even for an asynchronous one.
  m.payload = static_cast<const u8*>(data);
  m.payloadSize = size;
  ENetPacket* packet = plnet::makeWirePacket(m, guaranteed ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (packet == nullptr) return PLnetErrGeneric;
  if (tag) {
    packet->userData = tag;
    packet->freeCallback = sendCompleted;
  }
  std::vector<ENetPeer*> peers;
  // The host reaches players directly through their connections. A client has only the host, so
  // its packet goes there whoever the recipient is, with the target in m.to.
  if (play->role == PLnetRole::hosting) {
    if (to == PLnetAllPlayers) peers = plnet::hostPeersExcept(play, from);
    else if (ENetPeer* peer = plnet::findPlayer(play, to)->connection) peers.push_back(peer);
  } else {
    peers.push_back(play->server);
  }
  // With no peers, as for a host alone in its session, the packet is destroyed right here, and a
  // tagged one queues its completion before this function returns.
  plnet::sendToPeers(packet, peers, channel);
  enet_host_flush(play->enet);
  return PLnetOk;
}

}  // namespace

PLnetResult PLnetSend(PLnetPlay* play, u32 from, u32 to, u32 flags, const void* data, u32 size) {
  return sendMessage(play, from, to, flags & ~PLnetSendAsync, data, size, nullptr);
}

PLnetResult PLnetSendEx(PLnetPlay* play, u32 from, u32 to, u32 flags, const void* data, u32 size, u32, u32, void*,
                        u32* messageId) {
  if (play == nullptr) return PLnetErrInvalidParams;
  if (play->level < 4) return PLnetErrUnsupported;
  if (!(flags & PLnetSendAsync)) return sendMessage(play, from, to, flags, data, size, nullptr);
  u32 id = play->nextMessageId++;
  // 0 is skipped when the counter wraps: after 4294967295 the counter yields 0, and the second
  // step gives 1.
  if (id == 0) id = play->nextMessageId++;
  auto* tag = new SendTag{play, id};
  // The tag belongs to the packet once one is made; sendMessage fails before that only.
  PLnetResult r = sendMessage(play, from, to, flags, data, size, tag);
  if (PLnetFailed(r)) {
    delete tag;
    return r;
  }
  // Uses the local id, not the tag, which may already have been deleted by sendCompleted.
  if (messageId) *messageId = id;
  // This is the success value of an asynchronous send. The matching PLnetSysSendComplete arrives
  // through PLnetReceive and may already be in the inbox.
  return PLnetErrPending;
}

// Chat is sent reliably and has no completion message.
PLnetResult PLnetSendChatMessage(PLnetPlay* play, u32 from, u32 to, u32, const char* text) {
  if (play == nullptr || text == nullptr) return PLnetErrInvalidParams;
  if (play->role == PLnetRole::lost) return PLnetErrConnectionLost;
  if (!inSession(play)) return PLnetErrNoSession;
  if (from == 0 || from != play->localId) return PLnetErrInvalidPlayer;
  if (to != PLnetAllPlayers && (to == from || plnet::findPlayer(play, to) == nullptr)) return PLnetErrInvalidPlayer;
  PLnetWireMessage m{};
  m.kind = PLnetWireKind::chat;
  m.from = from;
  m.to = to;
  // The text rides in the name field, so it is cut to PLnetNameMax bytes.
  plnet::copyName(m.name, text);
  if (play->role == PLnetRole::hosting) {
    ENetPacket* packet = plnet::makeWirePacket(m, ENET_PACKET_FLAG_RELIABLE);
    std::vector<ENetPeer*> peers;
    if (to == PLnetAllPlayers) peers = plnet::hostPeersExcept(play, from);
    else if (ENetPeer* peer = plnet::findPlayer(play, to)->connection) peers.push_back(peer);
    if (packet) plnet::sendToPeers(packet, peers, PLnetChannelReliable);
  } else {
    plnet::sendWire(play->server, m);
  }
  enet_host_flush(play->enet);
  return PLnetOk;
}

void PLnetService() { plnet::pumpAllOnce(); }

u32 PLnetDroppedPackets(const PLnetPlay* play) { return play ? play->dropped : 0; }

u32 PLnetHostPlayer(const PLnetPlay* play) { return play ? play->hostPlayerId : 0; }

PLnetResult PLnetReceive(PLnetPlay* play, u32* from, u32* to, u32, void* buffer, u32* size,
                         PLnetSystemMessage* system) {
  if (play == nullptr || from == nullptr || to == nullptr || size == nullptr || system == nullptr)
    return PLnetErrInvalidParams;
  // Services the live objects first, so a program that polls only this function keeps its sessions
  // going. Messages that arrive in this pump can be returned at once.
  plnet::pumpAllOnce();
  if (play->inbox.empty()) return PLnetErrNoMessages;
  PLnetInbound in = std::move(play->inbox.front());
  play->inbox.pop_front();
  *from = in.from;
  *to = in.to;
  // For a player message the caller's structure is left untouched, so look at from before reading
  // it.
  if (in.from == PLnetSystemSender) *system = in.system;
  // 0 for a system message without text, which therefore needs no buffer; a chat has its text and
  // NUL here.
  u32 n = static_cast<u32>(in.data.size());
  if (n > *size || (n != 0 && buffer == nullptr)) {
    *size = n;
    return PLnetErrBufferTooSmall;
  }
  if (n) std::memcpy(buffer, in.data.data(), n);
  *size = n;
  return PLnetOk;
}
