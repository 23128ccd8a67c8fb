// The session layer on 127.0.0.1: the round trip of a 300-byte guaranteed
// message between two endpoints, and guaranteed messages per second one way.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/net/net.h"

namespace {

// Each benchmark builds its own Pair, in which one endpoint opens a session and the other finds it
// by enumeration and joins it. After that the traffic is driven by polling on the one benchmark
// thread: PLnetSend on one side, then Endpoint::take on the other until the message has come. The
// bytes received are not looked at, so a message counts by its arrival alone.
constexpr PLguid kApp = {0x0BE4C400, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};
constexpr u32 kSize = 300;

struct Endpoint {
  PLnetPlay* play = PLnetCreate(4);
  u32 id = 0;
  ~Endpoint() { PLnetRelease(play); }
  bool initialize(const char* address) {
    PLnetAddressElement e[2] = {{PLnetAddrInet, static_cast<u32>(std::strlen(address) + 1), address},
                                {PLnetAddrServiceProvider, sizeof(PLguid), &PLnetProviderTcpIp}};
    u8 block[128];
    u32 size = sizeof block;
    PLnetCreateCompoundAddress(e, 2, block, &size);
    return !PLnetFailed(PLnetInitializeConnection(play, block, size, 0));
  }
  // Takes one message if there is one; true when it was a player message.
  bool take() {
    u8 buf[PLnetMaxMessage];
    u32 from = 0, to = 0, size = sizeof buf;
    PLnetSystemMessage sys;
    // Sender id 0 stands for a system message. Such a message is taken off the queue yet gives
    // false, as an empty queue does, so callers that wait for a player message call again until
    // they get true.
    return PLnetReceive(play, &from, &to, 0, buf, &size, &sys) == PLnetOk && from != 0;
  }
};

// A host and a client joined to it, in this process.
struct Pair {
  Endpoint host, client;
  bool ok = false;
  Pair() {
    PLnetSettings s = PLnetGetSettings();
    s.sessionPort = 0;
    s.queryPort = 28790;
    PLnetSetSettings(s);
    if (!host.initialize("")) return;
    PLnetSessionDesc desc{};
    desc.application = kApp;
    desc.maxPlayers = 4;
    if (PLnetFailed(PLnetOpen(host.play, &desc, PLnetOpenCreate))) return;
    PLnetCreatePlayer(host.play, &host.id, "host", 0);
    client.initialize("127.0.0.1");
    PLnetSessionDesc found{};
    auto cb = [](const PLnetSessionDesc* d, u32*, u32 flags, void* ctx) {
      // A found session is copied whole into the caller's description through the context pointer;
      // the timed-out call is skipped.
      if (!(flags & PLnetEnumSessionsTimedOut)) *static_cast<PLnetSessionDesc*>(ctx) = *d;
      return false;
    };
    PLnetSessionDesc want{};
    want.application = kApp;
    // The asynchronous call does not wait for an answer, so it is repeated until one has come. The
    // host's session has maxPlayers 4 and `found` starts at 0, so any other value than 0 means
    // that a session was copied in.
    for (int i = 0; i < 100000 && found.maxPlayers == 0; ++i)
      PLnetEnumSessions(client.play, &want, 0, cb, &found, PLnetEnumSessionsAsync);
    if (PLnetFailed(PLnetOpen(client.play, &found, PLnetOpenJoin))) return;
    ok = !PLnetFailed(PLnetCreatePlayer(client.play, &client.id, "client", 0));
    while (host.take() || client.take()) {
    }
  }
};

void BM_RoundTrip300Guaranteed(benchmark::State& state) {
  Pair p;
  if (!p.ok) return state.SkipWithError("no session on 127.0.0.1");
  std::vector<u8> msg(kSize, 0x5A);
  std::vector<double> rtt;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    PLnetSend(p.client.play, p.client.id, p.host.id, PLnetSendGuaranteed, msg.data(), kSize);
    // Spins without sleeping, so that no wake-up delay enters the round trip.
    while (!p.host.take()) {
    }
    PLnetSend(p.host.play, p.host.id, p.client.id, PLnetSendGuaranteed, msg.data(), kSize);
    while (!p.client.take()) {
    }
    rtt.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(rtt.begin(), rtt.end());
  // The upper middle of the sorted times: of 4 samples it takes index 2, the third smallest. A few
  // slow trips hardly move it, as they would a mean.
  state.counters["median_us"] = rtt.empty() ? 0 : rtt[rtt.size() / 2];
}
BENCHMARK(BM_RoundTrip300Guaranteed)->Unit(benchmark::kMicrosecond);

void BM_OneWay300Guaranteed(benchmark::State& state) {
  Pair p;
  if (!p.ok) return state.SkipWithError("no session on 127.0.0.1");
  std::vector<u8> msg(kSize, 0x33);
  const int batch = 1000;
  for (auto _ : state) {
    int received = 0;
    for (int i = 0; i < batch; ++i) {
      // The host's queue is emptied after each send, so that the batch does not pile up there.
      PLnetSend(p.client.play, p.client.id, p.host.id, PLnetSendGuaranteed, msg.data(), kSize);
      while (p.host.take()) ++received;
    }
    // Waits for the messages still on their way, so that an iteration ends only when all 1,000
    // have arrived.
    while (received < batch)
      if (p.host.take()) ++received;
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_OneWay300Guaranteed)->Unit(benchmark::kMillisecond);

}  // namespace
