// The engine's network module in a test: started afresh on 127.0.0.1 with a
// free query port, and a catch-all handler that records what arrives.
// Header only: the installer's tests link the support folder without the engine.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "engine/net/net_handlers.h"
#include "engine/net/net_receive.h"
#include "engine/net/net_session.h"
#include "tests/support/net_handlers_kept.h"
#include "tests/support/net_peer.h"

// The game's application GUID.
constexpr ZXguid NetTestGame = {0xFCE451C1, 0x814A, 0x4DC5, {0x93, 0xFB, 0xDC, 0x38, 0x52, 0x34, 0x2D, 0xCE}};

struct NetRecorded {
  u32 sender;
  i32 type;
  std::vector<u8> data;
};

inline std::vector<NetRecorded>& NetRecordedMessages() {
  static std::vector<NetRecorded> list;
  return list;
}

inline void NetRecordHandler(u32 sender, i32 type, i32 length, const u8* data) {
  NetRecordedMessages().push_back({sender, type, std::vector<u8>(data, data + length)});
}

// Runs step for ms of real time, or until it answers true.
template <class Step>
bool NetTestKeepUp(u32 ms, Step step) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (step()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return false;
}

// The engine's network module started afresh on 127.0.0.1 with a free query
// port for as long as the object lives; afterwards the module is shut down
// and the handlers are as it found them (the engine installs some once per
// process, such as the receivers' dispatch), for the tests that follow.
class NetEngineScope {
 public:
  NetEngineScope() {
    unsetenv("ZXOPTIONS");
    unsetenv("INETSIM");
    NetTestUseLoopback(NetTestFreePort());
    restart();
  }
  ~NetEngineScope() {
    ZXnetStop();
    ZXnetShutdown();
  }
  NetEngineScope(const NetEngineScope&) = delete;
  NetEngineScope& operator=(const NetEngineScope&) = delete;
  // A fresh start-up of the module, as the program makes it.
  static void restart() {
    ZXnetShutdown();
    ZXnetInit(&NetTestGame, 1, 9999);
    ZXnetAddrClear();
  }

 private:
  NetHandlersKept handlers_;  // restored after the module is shut down
};

class NetEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scope_ = std::make_unique<NetEngineScope>();
    NetRecordedMessages().clear();
  }
  void TearDown() override { scope_.reset(); }
  static void restart() { NetEngineScope::restart(); }
  // The engine hosts; a platform client joins it.
  void engineHostsAndPeerJoins(NetTestPeer& peer, const char* name = "Guest", i32 limit = 7) {
    ASSERT_TRUE(ZXnetServerCreate(0, limit, "engine host", 0));
    ASSERT_TRUE(peer.initialize("127.0.0.1"));
    ASSERT_TRUE(peer.joinFirst(NetTestGame, name, poll));
    ZXnetPlayerEnumRefresh();
  }
  // The peer hosts; the engine joins as "0000Engine" (join tag 0, the tag of
  // a machine without a front end).
  void peerHostsAndEngineJoins(NetTestPeer& host) {
    ASSERT_TRUE(host.host("peer host", 8, NetTestGame, "0003Hoster"));
    ZXnetAddrAdd("127.0.0.1");
    ASSERT_TRUE(ZXnetClientCreate(0, "0000Engine", 0));
    NetTestKeepUp(3000, [&] {
      host.collect({}, 0);
      ZXnetSessionListRefresh();
      return ZXnetSessionName(0) != nullptr;
    });
    ASSERT_EQ(ZXnetClientStart(0), ZXnetClientJoined);
    NetTestKeepUp(500, [&] {
      host.collect({}, 0);
      return ZXnetReceive() && false;
    });
    ZXnetPlayerEnumRefresh();
    ASSERT_EQ(ZXnetHostId(), host.id);
  }
  NetTestPeer::Poll poll = [] { ZXnetReceive(); };

 private:
  std::unique_ptr<NetEngineScope> scope_;
};
