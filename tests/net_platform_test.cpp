// The platform's sessions over ENet with endpoints on 127.0.0.1 in one
// process: hosting, finding, joining, messages, players and the host leaving,
// refused joins, and hostile packets from a raw ENet connection.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/net.h"
#include "platform/net/net_wire.h"
#include "tests/support/net_peer.h"

namespace {

constexpr PLguid kApp = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr PLguid kOtherApp = {0x99999999, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};

std::vector<u8> bytes(const std::string& s) { return std::vector<u8>(s.begin(), s.end()); }

std::vector<std::string> playerNames(PLnetPlay* play) {
  std::vector<std::string> names;
  PLnetEnumPlayers(
      play,
      [](u32, u32, const char* name, u32, void* ctx) {
        static_cast<std::vector<std::string>*>(ctx)->push_back(name);
        return true;
      },
      &names, 0);
  return names;
}

class NetPlatform : public ::testing::Test {
 protected:
  void SetUp() override { NetTestUseLoopback(NetTestFreePort()); }

  // A host with its player and a client with its player, joined through 127.0.0.1.
  void hostAndJoin(u32 maxPlayers = 4) {
    ASSERT_TRUE(host.host("arena", maxPlayers, kApp, "Hoster"));
    ASSERT_TRUE(client.initialize("127.0.0.1"));
    ASSERT_TRUE(client.joinFirst(kApp, "Guest"));
    auto created = host.until(NetTestIsSystem(PLnetSysCreatePlayer));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->system.playerId, client.id);
    EXPECT_STREQ(created->system.name, "Guest");
  }

  NetTestPeer host;
  NetTestPeer client;
};

TEST_F(NetPlatform, HostFindJoinAndExchange) {
  hostAndJoin();
  EXPECT_NE(host.id, client.id);
  EXPECT_EQ(playerNames(host.play), (std::vector<std::string>{"Hoster", "Guest"}));
  EXPECT_EQ(playerNames(client.play), (std::vector<std::string>{"Hoster", "Guest"}));
  PLnetSessionDesc desc{};
  ASSERT_EQ(PLnetGetSessionDesc(client.play, &desc), PLnetOk);
  EXPECT_STREQ(desc.name, "arena");
  EXPECT_EQ(desc.maxPlayers, 4u);
  EXPECT_EQ(desc.currentPlayers, 2u);

  // Guaranteed both ways, to all and to one player; unguaranteed too.
  ASSERT_EQ(client.send(PLnetAllPlayers, bytes("hello")), PLnetOk);
  auto m = host.until(NetTestIsData());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->from, client.id);
  EXPECT_EQ(m->data, bytes("hello"));
  ASSERT_EQ(host.send(client.id, bytes("back"), false), PLnetOk);
  m = client.until(NetTestIsData());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->from, host.id);
  EXPECT_EQ(m->data, bytes("back"));

  // The largest message arrives whole (ENet fragments it); larger and empty ones are refused.
  std::vector<u8> big(PLnetMaxMessage);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<u8>(i * 7);
  ASSERT_EQ(client.send(host.id, big), PLnetOk);
  m = host.until(NetTestIsData());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->data, big);
  big.push_back(0);
  EXPECT_EQ(client.send(host.id, big), PLnetErrSendTooBig);
  EXPECT_EQ(PLnetSend(client.play, client.id, PLnetAllPlayers, PLnetSendGuaranteed, "", 0), PLnetErrInvalidParams);
  // Nobody sends as another player, or to itself.
  EXPECT_EQ(PLnetSend(client.play, host.id, PLnetAllPlayers, 0, "x", 1), PLnetErrInvalidPlayer);
  EXPECT_EQ(PLnetSend(client.play, client.id, client.id, 0, "x", 1), PLnetErrInvalidPlayer);

  // A machine never gets its own messages back.
  ASSERT_EQ(host.send(PLnetAllPlayers, bytes("to all")), PLnetOk);
  m = client.until(NetTestIsData());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->data, bytes("to all"));
  for (const auto& other : host.collect({}, 100)) EXPECT_EQ(other.from, PLnetSystemSender);

  // Asynchronous sends report their completion.
  u32 messageId = 0;
  ASSERT_EQ(PLnetSendEx(client.play, client.id, host.id, PLnetSendGuaranteed | PLnetSendAsync, "a", 1, 0, 0,
                        nullptr, &messageId),
            PLnetErrPending);
  auto done = client.until(NetTestIsSystem(PLnetSysSendComplete));
  ASSERT_TRUE(done);
  EXPECT_EQ(done->system.messageId, messageId);

  // Name changes and chat reach the other machine as system messages.
  ASSERT_EQ(PLnetSetPlayerName(client.play, client.id, "Guest Two", PLnetSetGuaranteed), PLnetOk);
  auto named = host.until(NetTestIsSystem(PLnetSysSetPlayerName));
  ASSERT_TRUE(named);
  EXPECT_EQ(named->system.playerId, client.id);
  EXPECT_STREQ(named->system.name, "Guest Two");
  ASSERT_EQ(PLnetSendChatMessage(host.play, host.id, PLnetAllPlayers, 0, "hi there"), PLnetOk);
  auto chat = client.until(NetTestIsSystem(PLnetSysChat));
  ASSERT_TRUE(chat);
  EXPECT_STREQ(reinterpret_cast<const char*>(chat->data.data()), "hi there");

  // The host knows where the client's player is.
  u8 address[256];
  u32 size = sizeof address;
  ASSERT_EQ(PLnetGetPlayerAddress(host.play, client.id, address, &size), PLnetOk);
  std::string text;
  PLnetEnumAddress(
      address, size,
      [](const PLguid& type, u32, const void* data, void* ctx) {
        if (type == PLnetAddrInet) *static_cast<std::string*>(ctx) = static_cast<const char*>(data);
        return true;
      },
      &text);
  EXPECT_EQ(text, "127.0.0.1");
}

TEST_F(NetPlatform, PlayerLeavingAndHostLeaving) {
  hostAndJoin();
  NetTestPeer third;
  ASSERT_TRUE(third.initialize("127.0.0.1"));
  ASSERT_TRUE(third.joinFirst(kApp, "Third"));
  auto seen = client.until(NetTestIsSystem(PLnetSysCreatePlayer));
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->system.playerId, third.id);

  // A player leaving reaches the host and the other client.
  ASSERT_EQ(PLnetDestroyPlayer(third.play, third.id), PLnetOk);
  PLnetClose(third.play);
  auto gone = host.until(NetTestIsSystem(PLnetSysDestroyPlayer));
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->system.playerId, third.id);
  gone = client.until(NetTestIsSystem(PLnetSysDestroyPlayer));
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->system.playerId, third.id);

  // The host leaving: its player goes, then the session is lost.
  u32 hostId = host.id;
  PLnetClose(host.play);
  gone = client.until(NetTestIsSystem(PLnetSysDestroyPlayer));
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->system.playerId, hostId);
  EXPECT_TRUE(client.until(NetTestIsSystem(PLnetSysSessionLost)));
  EXPECT_EQ(client.send(PLnetAllPlayers, bytes("late")), PLnetErrConnectionLost);
}

// A client that leaves right after its last guaranteed messages (a burst
// larger than what travels unacknowledged at once) still delivers every one
// of them, then its player's removal, to the host and to the other client.
TEST_F(NetPlatform, ALeavingClientsLastMessagesArrive) {
  hostAndJoin();
  NetTestPeer third;
  ASSERT_TRUE(third.initialize("127.0.0.1"));
  ASSERT_TRUE(third.joinFirst(kApp, "Third"));
  ASSERT_TRUE(client.until(NetTestIsSystem(PLnetSysCreatePlayer)));
  constexpr int kBurst = 200;
  const std::vector<u8> bulk(1000, 7);
  for (int k = 0; k < kBurst; ++k) ASSERT_EQ(third.send(PLnetAllPlayers, bulk), PLnetOk);
  ASSERT_EQ(third.send(PLnetAllPlayers, bytes("last")), PLnetOk);
  ASSERT_EQ(PLnetDestroyPlayer(third.play, third.id), PLnetOk);
  PLnetClose(third.play);
  for (NetTestPeer* receiver : {&host, &client}) {
    SCOPED_TRACE(receiver == &host ? "the host" : "the other client");
    int data = 0;
    bool last = false;
    auto gone = receiver->until([&](const NetTestMessage& m) {
      if (NetTestIsData()(m) && m.from == third.id) {
        ++data;
        last = m.data == bytes("last");
      }
      return NetTestIsSystem(PLnetSysDestroyPlayer)(m);
    }, {}, 5000);
    ASSERT_TRUE(gone);
    EXPECT_EQ(data, kBurst + 1);
    EXPECT_TRUE(last) << "the last message before the removal";
  }
}

TEST_F(NetPlatform, JoinsThatAreRefused) {
  hostAndJoin(2);  // host and client: full
  NetTestPeer late;
  ASSERT_TRUE(late.initialize("127.0.0.1"));
  auto desc = late.find(kApp);
  ASSERT_TRUE(desc);
  EXPECT_EQ(desc->currentPlayers, 2u);
  EXPECT_EQ(late.join(*desc), PLnetErrJoinRefused);

  // Closed to joins: no longer listed as available, and refused all the same.
  PLnetSessionDesc open{};
  ASSERT_EQ(PLnetGetSessionDesc(host.play, &open), PLnetOk);
  open.maxPlayers = 8;
  open.flags |= PLnetSessionJoinDisabled;
  ASSERT_EQ(PLnetSetSessionDesc(host.play, &open, 0), PLnetOk);
  auto changed = client.until(NetTestIsSystem(PLnetSysSetSessionDesc));
  ASSERT_TRUE(changed);
  EXPECT_TRUE(changed->system.sessionFlags & PLnetSessionJoinDisabled);
  EXPECT_EQ(late.join(*desc), PLnetErrJoinRefused);

  // A host that has gone: the join gives up within the join time-out.
  PLnetSettings s = PLnetGetSettings();
  s.joinTimeoutMs = 300;
  PLnetSetSettings(s);
  PLnetClose(host.play);
  auto start = std::chrono::steady_clock::now();
  PLnetResult r = late.join(*desc);
  EXPECT_TRUE(r == PLnetErrTimeout || r == PLnetErrConnectionLost) << std::hex << r;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// A connection that speaks the session protocol by hand.
class RawPeer {
 public:
  // From any address, or from the given one (127.0.0.x: another machine to the host).
  explicit RawPeer(u16 port, const char* from = nullptr) {
    ENetAddress local{};
    if (from) enet_address_set_host_ip(&local, from);
    host_ = enet_host_create(from ? &local : nullptr, 1, PLnetChannelCount, 0, 0);
    ENetAddress a{};
    enet_address_set_host_ip(&a, "127.0.0.1");
    a.port = port;
    peer_ = enet_host_connect(host_, &a, PLnetChannelCount, 0);
  }
  ~RawPeer() { enet_host_destroy(host_); }
  bool isConnected() const { return peer_->state == ENET_PEER_STATE_CONNECTED; }
  bool isGone() const { return peer_->state == ENET_PEER_STATE_DISCONNECTED || peer_->state == ENET_PEER_STATE_ZOMBIE; }
  // Sends what is queued (the connect request) without servicing: a connect never answered.
  void flush() { enet_host_flush(host_); }
  bool connected() {
    for (int i = 0; i < 2000; ++i) {
      service();
      if (peer_->state == ENET_PEER_STATE_CONNECTED) return true;
    }
    return false;
  }
  void sendRaw(const std::vector<u8>& b, u8 channel = PLnetChannelReliable) {
    enet_peer_send(peer_, channel, enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(host_);
  }
  void send(const PLnetWireMessage& m) {
    u8 buf[PLnetWireMaxPacket];
    size_t n = PLnetWireEncode(m, buf, sizeof buf);
    sendRaw(std::vector<u8>(buf, buf + n));
  }
  // Services this end only, throwing away what arrives.
  void pumpOwn() {
    ENetEvent ev;
    while (enet_host_service(host_, &ev, 0) > 0)
      if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
  }
  // Services this end, and every endpoint of the process through an idle
  // one's receive (which takes none of their messages).
  std::vector<PLnetWireMessage> service() {
    std::vector<PLnetWireMessage> got;
    ENetEvent ev;
    while (enet_host_service(host_, &ev, 0) > 0) {
      if (ev.type != ENET_EVENT_TYPE_RECEIVE) continue;
      PLnetWireMessage m;
      if (PLnetWireDecode(ev.packet->data, ev.packet->dataLength, &m)) got.push_back(m);
      enet_packet_destroy(ev.packet);
    }
    servicer_.collect({}, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    return got;
  }

 private:
  ENetHost* host_;
  ENetPeer* peer_;
  NetTestPeer servicer_;
};

// Asks the query port by hand: the reply names the session port.
std::optional<PLnetWireReply> ask(u16 queryPort, const PLguid& app, int waitMs = 1000) {
  NetTestPeer servicer;
  ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  ENetAddress any{ENET_HOST_ANY, 0};
  enet_socket_bind(s, &any);
  enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
  ENetAddress to{};
  enet_address_set_host_ip(&to, "127.0.0.1");
  to.port = queryPort;
  auto sendBytes = [&](const u8* p, size_t n) {
    ENetBuffer b{const_cast<u8*>(p), n};
    enet_socket_send(s, &to, &b, 1);
  };
  // Garbage first: the host must still answer the real query after it.
  const u8 junk[] = {'K', 'F', 'N', 'Q', 1, 1, 0xFF};
  sendBytes(junk, sizeof junk);
  u8 q[64];
  size_t n = PLnetWireEncodeQuery({app, 77}, q, sizeof q);
  sendBytes(q, n);
  std::optional<PLnetWireReply> reply;
  for (int i = 0; i < 2 * waitMs && !reply; ++i) {
    servicer.collect({}, 0);
    u8 buf[PLnetWireMaxQuery];
    ENetBuffer b{buf, sizeof buf};
    ENetAddress from{};
    int got = enet_socket_receive(s, &from, &b, 1);
    PLnetWireReply r;
    if (got > 0 && PLnetWireDecodeReply(buf, static_cast<size_t>(got), &r) && r.nonce == 77) reply = r;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  enet_socket_destroy(s);
  return reply;
}

TEST_F(NetPlatform, BroadcastFindsOnlyTheApplicationsSessions) {
  ASSERT_TRUE(host.host("ours", 4, kApp));
  ASSERT_TRUE(client.initialize(nullptr));  // no address: the broadcast setting, 127.255.255.255
  auto desc = client.find(kApp);
  ASSERT_TRUE(desc);
  EXPECT_STREQ(desc->name, "ours");
  EXPECT_EQ(desc->currentPlayers, 1u);
  // Another application's query gets no answer.
  EXPECT_FALSE(ask(PLnetGetSettings().queryPort, kOtherApp, 200));
  // The query port belongs to one host of the machine.
  NetTestPeer second;
  EXPECT_FALSE(second.host("second", 4, kApp));
}

TEST_F(NetPlatform, HostilePacketsAreDroppedWithoutHarm) {
  hostAndJoin();
  u32 droppedBefore = PLnetDroppedPackets(host.play);
  u16 queryPort = PLnetGetSettings().queryPort;
  auto reply = ask(queryPort, kApp);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->currentPlayers, 2u);

  RawPeer raw(reply->sessionPort);
  ASSERT_TRUE(raw.connected());
  // Before joining: data, garbage, a wrong session.
  PLnetWireMessage m{};
  m.kind = PLnetWireKind::data;
  m.from = client.id;
  m.to = PLnetAllPlayers;
  const u8 payload[] = {42};
  m.payload = payload;
  m.payloadSize = 1;
  raw.send(m);
  raw.sendRaw({0xFF, 1, 2, 3});
  raw.sendRaw({static_cast<u8>(PLnetWireKind::join), 1, 2});
  PLnetWireMessage join{};
  join.kind = PLnetWireKind::join;
  join.application = kApp;
  join.instance = kOtherApp;
  raw.send(join);
  bool refused = false;
  for (int i = 0; i < 2000 && !refused; ++i)
    for (const auto& got : raw.service()) refused |= got.kind == PLnetWireKind::refuse;
  EXPECT_TRUE(refused);

  // A proper join and player, then forgeries: as the host, as the other
  // client, empty, a system message only the host may send.
  RawPeer rogue(reply->sessionPort);
  ASSERT_TRUE(rogue.connected());
  join.instance = reply->instance;
  rogue.send(join);
  PLnetWireMessage create{};
  create.kind = PLnetWireKind::createPlayer;
  std::strcpy(create.name, "Rogue");
  rogue.send(create);
  u32 rogueId = 0;
  for (int i = 0; i < 2000 && !rogueId; ++i)
    for (const auto& got : rogue.service())
      if (got.kind == PLnetWireKind::playerAdded && (got.playerFlags & PLnetWirePlayerIsYours)) rogueId = got.id;
  ASSERT_NE(rogueId, 0u);

  m.from = host.id;
  rogue.send(m);
  m.from = client.id;
  rogue.send(m);
  std::vector<u8> empty = {static_cast<u8>(PLnetWireKind::data), 0, 0, 0, 0, 0, 0, 0, 0};
  std::memcpy(empty.data() + 1, &rogueId, 4);
  rogue.sendRaw(empty);
  PLnetWireMessage removal{};
  removal.kind = PLnetWireKind::playerRemoved;
  removal.id = client.id;
  rogue.send(removal);
  create.kind = PLnetWireKind::createPlayer;  // a second player on one connection
  rogue.send(create);
  m.from = rogueId;
  const u8 real[] = {7, 7};
  m.payload = real;
  m.payloadSize = 2;
  rogue.send(m);
  for (int i = 0; i < 200; ++i) rogue.service();

  // Only the rogue's own message arrived, as from the rogue; the client is still there.
  std::vector<NetTestMessage> atHost = host.collect({}, 200);
  std::vector<NetTestMessage> data;
  for (auto& got : atHost) {
    if (got.from != PLnetSystemSender) data.push_back(got);
    else EXPECT_NE(got.system.type, PLnetSysDestroyPlayer);
  }
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].from, rogueId);
  EXPECT_EQ(data[0].data, (std::vector<u8>{7, 7}));
  EXPECT_EQ(playerNames(host.play), (std::vector<std::string>{"Hoster", "Guest", "Rogue"}));
  // The junk query, three packets before joining, five forgeries after.
  EXPECT_EQ(PLnetDroppedPackets(host.play) - droppedBefore, 9u);
  // The session still works.
  ASSERT_EQ(client.send(host.id, bytes("still here")), PLnetOk);
  auto after = host.until(NetTestIsData());
  ASSERT_TRUE(after);
  EXPECT_EQ(after->data, bytes("still here"));
}

// Services every raw peer and, through the host's receive, every endpoint,
// for about ms of real time.
// Services the raw peers and the host until at most `most` of the raw
// peers are still connected; false when that did not come within ms.
bool serviceUntilConnected(std::vector<std::unique_ptr<RawPeer>>& raws, NetTestPeer& any, int most, int ms);

int stillConnected(const std::vector<std::unique_ptr<RawPeer>>& raws) {
  int n = 0;
  for (const auto& r : raws) n += r->isConnected();
  return n;
}

bool serviceUntilConnected(std::vector<std::unique_ptr<RawPeer>>& raws, NetTestPeer& any, int most, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (stillConnected(raws) > most) {
    if (std::chrono::steady_clock::now() >= end) return false;
    for (auto& r : raws) r->pumpOwn();
    any.collect({}, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST_F(NetPlatform, ConnectionsThatNeverJoinHoldFewSlots) {
  PLnetSettings s = PLnetGetSettings();
  s.joinTimeoutMs = 60000;  // no deadline comes while the test runs: only the cap lets them go
  PLnetSetSettings(s);
  ASSERT_TRUE(host.host("arena", 8, kApp, "Hoster"));
  auto reply = ask(s.queryPort, kApp);
  ASSERT_TRUE(reply);
  // Forty connections from one address that never join: more than the host's slots.
  std::vector<std::unique_ptr<RawPeer>> flood;
  for (int i = 0; i < 40; ++i) flood.push_back(std::make_unique<RawPeer>(reply->sessionPort));
  EXPECT_TRUE(serviceUntilConnected(flood, host, 4, 10000)) << "a few pending connections of one address";
  ASSERT_TRUE(client.initialize("127.0.0.1"));
  EXPECT_TRUE(client.joinFirst(kApp, "Guest"));
}

TEST_F(NetPlatform, ConnectionsThatNeverJoinAreLetGoAtTheirDeadline) {
  PLnetSettings s = PLnetGetSettings();
  s.joinTimeoutMs = 400;  // join and player within twice this
  PLnetSetSettings(s);
  ASSERT_TRUE(host.host("arena", 8, kApp, "Hoster"));
  auto reply = ask(s.queryPort, kApp);
  ASSERT_TRUE(reply);
  std::vector<std::unique_ptr<RawPeer>> idle;
  for (int i = 0; i < 4; ++i) idle.push_back(std::make_unique<RawPeer>(reply->sessionPort));
  EXPECT_TRUE(serviceUntilConnected(idle, host, 0, 10000)) << "none past the deadline";
  ASSERT_TRUE(client.initialize("127.0.0.1"));
  EXPECT_TRUE(client.joinFirst(kApp, "Guest"));
}

TEST_F(NetPlatform, SeatsAreTakenByPlayersAndConnectionsWithoutOneAreLetGo) {
  PLnetSettings s = PLnetGetSettings();
  s.joinTimeoutMs = 1000;
  PLnetSetSettings(s);
  ASSERT_TRUE(host.host("arena", 8, kApp, "Hoster"));  // the host and seven guests
  auto reply = ask(s.queryPort, kApp);
  ASSERT_TRUE(reply);
  // Seven connections from seven addresses join, one after the other, and make no player.
  std::vector<std::unique_ptr<RawPeer>> idle;
  for (int i = 0; i < 7; ++i) {
    const std::string from = "127.0.0." + std::to_string(2 + i);
    idle.push_back(std::make_unique<RawPeer>(reply->sessionPort, from.c_str()));
    ASSERT_TRUE(idle.back()->connected());
    PLnetWireMessage join{};
    join.kind = PLnetWireKind::join;
    join.application = kApp;
    join.instance = reply->instance;
    idle.back()->send(join);
    bool accepted = false;
    for (int k = 0; k < 2000 && !accepted; ++k)
      for (const auto& got : idle.back()->service()) accepted |= got.kind == PLnetWireKind::accept;
    ASSERT_TRUE(accepted) << i;
  }
  auto now = ask(s.queryPort, kApp);
  ASSERT_TRUE(now);
  EXPECT_EQ(now->currentPlayers, 1u);
  ASSERT_TRUE(client.initialize("127.0.0.1"));
  EXPECT_TRUE(client.joinFirst(kApp, "Guest")) << "a free seat is a seat";
  EXPECT_TRUE(serviceUntilConnected(idle, host, 0, 10000)) << "let go for making no player";
  EXPECT_EQ(playerNames(host.play), (std::vector<std::string>{"Hoster", "Guest"}));
}

// The join message of the session that the reply names.
PLnetWireMessage joinOf(const PLnetWireReply& reply) {
  PLnetWireMessage join{};
  join.kind = PLnetWireKind::join;
  join.application = kApp;
  join.instance = reply.instance;
  return join;
}

// After a hostile peer: an honest player on 127.0.0.1 still finds the
// session (with its true count of players) and joins it, while poll keeps
// the hostile peer going.
void honestQueryAndJoin(NetTestPeer& client, u16 queryPort, const NetTestPeer::Poll& poll) {
  auto reply = ask(queryPort, kApp);
  ASSERT_TRUE(reply) << "the session query is answered";
  EXPECT_EQ(reply->currentPlayers, 1u);
  ASSERT_TRUE(client.initialize("127.0.0.1"));
  EXPECT_TRUE(client.joinFirst(kApp, "Guest", poll)) << "the honest join";
}

// A hostile peer's tests: a host of eight seats and its answer to a query.
void hostEightSeats(NetTestPeer& host, PLnetWireReply* reply) {
  ASSERT_TRUE(host.host("arena", 8, kApp, "Hoster"));
  auto answer = ask(PLnetGetSettings().queryPort, kApp);
  ASSERT_TRUE(answer);
  *reply = *answer;
}

TEST_F(NetPlatform, JoinsThatMakeNoPlayerFromOneAddressCannotHoldTheSlots) {
  const u16 queryPort = PLnetGetSettings().queryPort;
  PLnetWireReply found{};
  ASSERT_NO_FATAL_FAILURE(hostEightSeats(host, &found));
  const PLnetWireReply* reply = &found;
  // Forty connections from 127.0.0.2 that join and make no player, each
  // renewed as soon as the host lets it go.
  std::vector<std::unique_ptr<RawPeer>> idle;
  std::vector<bool> joined;
  int renewed = 0, mostAtOnce = 0;
  auto keepFlooding = [&] {
    for (size_t i = 0; i < idle.size(); ++i) {
      idle[i]->pumpOwn();
      if (idle[i]->isConnected() && !joined[i]) idle[i]->send(joinOf(*reply));
      joined[i] = joined[i] || idle[i]->isConnected();
      if (!idle[i]->isGone() || renewed >= 1000) continue;
      idle[i] = std::make_unique<RawPeer>(reply->sessionPort, "127.0.0.2");
      joined[i] = false;
      ++renewed;
    }
    mostAtOnce = std::max(mostAtOnce, stillConnected(idle));
  };
  for (int i = 0; i < 40; ++i) idle.push_back(std::make_unique<RawPeer>(reply->sessionPort, "127.0.0.2"));
  joined.assign(idle.size(), false);
  for (int i = 0; i < 400; ++i) {
    keepFlooding();
    host.collect({}, 1);
  }
  honestQueryAndJoin(client, queryPort, keepFlooding);
  EXPECT_LE(mostAtOnce, 4) << "a few connections without a player for one address";
  EXPECT_EQ(playerNames(host.play), (std::vector<std::string>{"Hoster", "Guest"}));
}

TEST_F(NetPlatform, UnansweredConnectsFromManyAddressesLeaveASlotFree) {
  const u16 queryPort = PLnetGetSettings().queryPort;
  PLnetWireReply found{};
  ASSERT_NO_FATAL_FAILURE(hostEightSeats(host, &found));
  const PLnetWireReply* reply = &found;
  // Four connect requests from each of twenty addresses, 127.0.0.10 to
  // 127.0.0.29: more than the host's slots, none of them ever answered.
  std::vector<std::unique_ptr<RawPeer>> silent;
  for (int a = 10; a < 30; ++a)
    for (int k = 0; k < 4; ++k) {
      const std::string from = "127.0.0." + std::to_string(a);
      silent.push_back(std::make_unique<RawPeer>(reply->sessionPort, from.c_str()));
      silent.back()->flush();
    }
  host.collect({}, 100);
  honestQueryAndJoin(client, queryPort, {});
  EXPECT_EQ(playerNames(host.play), (std::vector<std::string>{"Hoster", "Guest"}));
}

TEST_F(NetPlatform, AQueryIsAnsweredThroughASprayAtTheQueryPort) {
  ASSERT_TRUE(host.host("arena", 8, kApp, "Hoster"));
  const u16 queryPort = PLnetGetSettings().queryPort;
  auto openSocket = [](const char* from) {
    ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    ENetAddress local{};
    enet_address_set_host_ip(&local, from);
    enet_socket_bind(s, &local);
    enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
    return s;
  };
  ENetSocket spray = openSocket("127.0.0.3");
  ENetSocket honest = openSocket("127.0.0.1");
  ENetAddress to{};
  enet_address_set_host_ip(&to, "127.0.0.1");
  to.port = queryPort;
  auto sendQuery = [&](ENetSocket s, u32 nonce) {
    u8 q[64];
    ENetBuffer b{q, PLnetWireEncodeQuery({kApp, nonce}, q, sizeof q)};
    enet_socket_send(s, &to, &b, 1);
  };
  // Four frames of a spray of 15,000 queries a second (300 in a frame of
  // 20 ms), each with an honest query behind them; the host reads its
  // socket once a frame. Each honest query is answered in its frame.
  int answered = 0;
  for (u32 frame = 1; frame <= 4; ++frame) {
    for (int k = 0; k < 300; ++k) sendQuery(spray, 1000 + k);
    sendQuery(honest, frame);
    host.collect({}, 0);
    bool got = false;
    for (int i = 0; i < 200 && !got; ++i) {
      u8 buf[PLnetWireMaxQuery];
      ENetBuffer b{buf, sizeof buf};
      ENetAddress from{};
      const int n = enet_socket_receive(honest, &from, &b, 1);
      PLnetWireReply r;
      if (n > 0 && PLnetWireDecodeReply(buf, static_cast<size_t>(n), &r) && r.nonce == frame) got = true;
      else if (n <= 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    answered += got;
  }
  EXPECT_EQ(answered, 4) << "honest queries answered in their frame";
  enet_socket_destroy(spray);
  enet_socket_destroy(honest);
  honestQueryAndJoin(client, queryPort, {});
}

// Every kind encodes and decodes to itself; a cut or lengthened packet does not decode.
TEST(NetWire, RoundTripAndStrictness) {
  std::vector<PLnetWireMessage> cases;
  auto add = [&](PLnetWireKind kind, auto fill) {
    PLnetWireMessage m{};
    m.kind = kind;
    fill(m);
    cases.push_back(m);
  };
  const u8 payload[] = {1, 2, 3};
  add(PLnetWireKind::join, [](auto& m) { m.application = kApp, m.instance = kOtherApp; });
  add(PLnetWireKind::accept, [](auto& m) { m.instance = kApp, m.sessionFlags = 0x20, m.maxPlayers = 8, std::strcpy(m.name, "s"); });
  add(PLnetWireKind::refuse, [](auto& m) { m.result = PLnetErrJoinRefused; });
  add(PLnetWireKind::createPlayer, [](auto& m) { std::strcpy(m.name, "Zur\xFC" "ck"); });
  add(PLnetWireKind::playerAdded, [](auto& m) { m.id = 5, m.playerFlags = 3, std::strcpy(m.name, "p"), std::strcpy(m.address, "127.0.0.1"); });
  add(PLnetWireKind::playerRemoved, [](auto& m) { m.id = 9; });
  add(PLnetWireKind::playerName, [](auto& m) { m.id = 9, std::strcpy(m.name, "n"); });
  add(PLnetWireKind::sessionDesc, [](auto& m) { m.sessionFlags = 1, m.maxPlayers = 2, std::strcpy(m.name, "d"); });
  add(PLnetWireKind::chat, [](auto& m) { m.from = 1, m.to = 0, std::strcpy(m.name, "chat"); });
  add(PLnetWireKind::destroyOwn, [](auto& m) { m.id = 4; });
  add(PLnetWireKind::data, [&](auto& m) { m.from = 1, m.to = 2, m.payload = payload, m.payloadSize = 3; });

  for (const PLnetWireMessage& m : cases) {
    SCOPED_TRACE(static_cast<int>(m.kind));
    u8 buf[PLnetWireMaxPacket];
    size_t n = PLnetWireEncode(m, buf, sizeof buf);
    ASSERT_GT(n, 0u);
    PLnetWireMessage d;
    ASSERT_TRUE(PLnetWireDecode(buf, n, &d));
    u8 again[PLnetWireMaxPacket];
    ASSERT_EQ(PLnetWireEncode(d, again, sizeof again), n);
    EXPECT_EQ(std::memcmp(buf, again, n), 0);
    // Data may be cut inside its payload (a shorter message), never to nothing.
    size_t undecodable = m.kind == PLnetWireKind::data ? PLnetWireDataHeader + 1 : n;
    for (size_t cut = 0; cut < undecodable; ++cut) EXPECT_FALSE(PLnetWireDecode(buf, cut, &d)) << cut;
    if (m.kind != PLnetWireKind::data) {
      EXPECT_FALSE(PLnetWireDecode(buf, n + 1, &d));
    }
  }
  // A text holding a NUL, and data beyond the largest message.
  const u8 withNul[] = {static_cast<u8>(PLnetWireKind::createPlayer), 2, 'a', 0};
  PLnetWireMessage d;
  EXPECT_FALSE(PLnetWireDecode(withNul, sizeof withNul, &d));
  std::vector<u8> huge(PLnetWireDataHeader + PLnetMaxMessage + 1, 0);
  huge[0] = static_cast<u8>(PLnetWireKind::data);
  EXPECT_FALSE(PLnetWireDecode(huge.data(), huge.size(), &d));

  PLnetWireReply r{};
  r.nonce = 3;
  r.sessionPort = 4000;
  std::strcpy(r.name, "x");
  u8 buf[PLnetWireMaxQuery];
  size_t n = PLnetWireEncodeReply(r, buf, sizeof buf);
  PLnetWireReply back;
  ASSERT_TRUE(PLnetWireDecodeReply(buf, n, &back));
  EXPECT_EQ(back.sessionPort, 4000);
  for (size_t cut = 0; cut < n; ++cut) EXPECT_FALSE(PLnetWireDecodeReply(buf, cut, &back));
}

}  // namespace
