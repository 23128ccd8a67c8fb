/*
 * Drives one network session endpoint through the platform layer, so that a test can play the
 * other side of a connection. An endpoint is first initialized, then hosts, or finds and joins a
 * session, and creates a player whose id marks what it sends. Waiting is done by short polling:
 * between attempts the caller's function can run, which lets the engine under test make progress
 * on the same thread.
 */
#include "tests/support/net_peer.h"

#include <enet/enet.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// A steady clock keeps the deadlines right when the system time is changed.
u64 nowMs() {
  using namespace std::chrono;
  return static_cast<u64>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void nap() { std::this_thread::sleep_for(std::chrono::microseconds(500)); }

}  // namespace

// Binding to port 0 makes the system pick one, which is then read back in host byte order. The
// socket is closed again so that the caller can bind the port itself.
u16 NetTestFreePort() {
  enet_initialize();
  ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  ENetAddress any{ENET_HOST_ANY, 0};
  enet_socket_bind(s, &any);
  ENetAddress bound{};
  enet_socket_get_address(s, &bound);
  enet_socket_destroy(s);
  return bound.port;
}

// Starts from the current settings, so fields not named here keep their values.
void NetTestUseLoopback(u16 queryPort) {
  PLnetSettings s = PLnetGetSettings();
  s.queryPort = queryPort;
  s.sessionPort = 0;
  std::strcpy(s.broadcast, "127.255.255.255");
  s.joinTimeoutMs = 2000;
  s.peerTimeoutMs = 4000;
  PLnetSetSettings(s);
}

NetTestPeer::NetTestPeer(int level) : play(PLnetCreate(level)) {}
NetTestPeer::~NetTestPeer() { PLnetRelease(play); }

bool NetTestPeer::initialize(const char* address) {
  std::vector<PLnetAddressElement> elements;
  if (address) elements.push_back({PLnetAddrInet, static_cast<u32>(std::strlen(address) + 1), address});
  elements.push_back({PLnetAddrServiceProvider, sizeof(PLguid), &PLnetProviderTcpIp});
  u8 block[512];
  // Goes in as the block's capacity and comes back as the bytes used, which the connection call
  // needs.
  u32 size = sizeof block;
  if (PLnetFailed(PLnetCreateCompoundAddress(elements.data(), static_cast<u32>(elements.size()), block, &size)))
    return false;
  return !PLnetFailed(PLnetInitializeConnection(play, block, size, 0));
}

// A null player name opens the session without a player, and the id then stays 0. A session name
// too long for its field is cut.
bool NetTestPeer::host(const char* name, u32 maxPlayers, const PLguid& application, const char* playerName) {
  if (!initialize(nullptr)) return false;
  PLnetSessionDesc desc{};
  desc.application = application;
  desc.maxPlayers = maxPlayers;
  std::snprintf(desc.name, sizeof desc.name, "%s", name);
  if (PLnetFailed(PLnetOpen(play, &desc, PLnetOpenCreate))) return false;
  return playerName == nullptr || createPlayer(playerName);
}

std::optional<PLnetSessionDesc> NetTestPeer::find(const PLguid& application, const Poll& poll, u32 ms) {
  PLnetSessionDesc want{};
  want.application = application;
  std::optional<PLnetSessionDesc> found;
  // The lambda captures nothing so that it can serve as a plain callback; the result travels
  // through the context pointer. Returning false ends the enumeration, so the first session is
  // taken. On a time-out call the description is not read.
  auto cb = [](const PLnetSessionDesc* d, u32*, u32 flags, void* ctx) {
    if (flags & PLnetEnumSessionsTimedOut) return false;
    *static_cast<std::optional<PLnetSessionDesc>*>(ctx) = *d;
    return false;
  };
  u64 end = nowMs() + ms;
  while (nowMs() < end) {
    // The asynchronous query does not wait for answers, so it is repeated each turn until a
    // session has turned up. With ms = 0 the loop is not entered and no query is made.
    PLnetEnumSessions(play, &want, 0, cb, &found, PLnetEnumSessionsAvailable | PLnetEnumSessionsAsync);
    if (found) return found;
    if (poll) poll();
    nap();
  }
  return std::nullopt;
}

// Repeats the open while it reports connecting and has no deadline of its own; any other result,
// success or error, ends the wait and is returned.
PLnetResult NetTestPeer::join(const PLnetSessionDesc& desc, const Poll& poll) {
  PLnetResult r;
  while ((r = PLnetOpen(play, &desc, PLnetOpenJoin | PLnetOpenReturnStatus)) == PLnetErrConnecting)
    if (poll) poll();
  return r;
}

bool NetTestPeer::createPlayer(const char* name) { return !PLnetFailed(PLnetCreatePlayer(play, &id, name, 0)); }

// Each step runs only if the one before succeeded, so a failed search or join creates no player.
bool NetTestPeer::joinFirst(const PLguid& application, const char* name, const Poll& poll) {
  auto desc = find(application, poll);
  return desc && !PLnetFailed(join(*desc, poll)) && createPlayer(name);
}

// Receives before looking at the deadline, so ms = 0 still makes one attempt. Any result but
// success counts as no message yet and is tried again until the time is up.
std::optional<NetTestMessage> NetTestPeer::next(const Poll& poll, u32 ms) {
  u64 end = nowMs() + ms;
  for (;;) {
    NetTestMessage m{};
    u32 to = 0;
    // Made anew each turn, since the size is overwritten by the receive and a delivered buffer is
    // moved into the message.
    std::vector<u8> buf(PLnetMaxMessage);
    u32 size = static_cast<u32>(buf.size());
    PLnetResult r = PLnetReceive(play, &m.from, &to, PLnetReceiveAll, buf.data(), &size, &m.system);
    if (r == PLnetOk) {
      buf.resize(size);
      m.data = std::move(buf);
      return m;
    }
    if (nowMs() >= end) return std::nullopt;
    if (poll) poll();
    nap();
  }
}

// Refused messages are taken off the queue for good; a later call does not see them. Unlike next,
// ms = 0 receives nothing here.
std::optional<NetTestMessage> NetTestPeer::until(const std::function<bool(const NetTestMessage&)>& accept,
                                                 const Poll& poll, u32 ms) {
  u64 end = nowMs() + ms;
  while (nowMs() < end) {
    auto m = next(poll, static_cast<u32>(end - nowMs()));
    if (!m) return std::nullopt;
    if (accept(*m)) return m;
  }
  return std::nullopt;
}

std::vector<NetTestMessage> NetTestPeer::collect(const Poll& poll, u32 ms) {
  std::vector<NetTestMessage> all;
  u64 end = nowMs() + ms;
  // The body runs once before the deadline is tested, so ms = 0 still receives. After a message it
  // tries again without a nap, which empties a backlog quickly.
  do {
    if (auto m = next(poll, 0)) all.push_back(std::move(*m));
    else if (nowMs() < end) nap();
  } while (nowMs() < end);
  return all;
}

// The player id is the sender, so create the player first.
PLnetResult NetTestPeer::send(u32 to, const std::vector<u8>& bytes, bool guaranteed) {
  return PLnetSend(play, id, to, guaranteed ? PLnetSendGuaranteed : 0, bytes.data(), static_cast<u32>(bytes.size()));
}

// The type is captured by value because the returned test outlives this call. The sender is
// checked first, as the system part has meaning only for a system message.
std::function<bool(const NetTestMessage&)> NetTestIsSystem(u32 type) {
  return [type](const NetTestMessage& m) { return m.from == PLnetSystemSender && m.system.type == type; };
}

std::function<bool(const NetTestMessage&)> NetTestIsData() {
  return [](const NetTestMessage& m) { return m.from != PLnetSystemSender; };
}
