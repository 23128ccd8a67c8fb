// The network natives and the lobby service's stubs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/net/message_buffer.h"
#include "engine/net/net_message.h"
#include "engine/net/net_module.h"
#include "engine/net/net_natives.h"
#include "engine/net/net_send.h"
#include "engine/net/netevent.h"
#include "tests/support/net_engine.h"

namespace {

using NetNatives = NetEngineTest;

// A native of the table by its name (after the "f@-" prefix).
template <class Fn>
Fn* native(const char* name) {
  for (ZXnetNative& n : ZXnetNativeTable())
    if (std::strcmp(n.name + 3, name) == 0) return reinterpret_cast<Fn*>(n.function);
  ADD_FAILURE() << name;
  return nullptr;
}

struct ZsString {
  explicit ZsString(u8 capacity, const std::string& text = "") {
    bytes[0] = capacity;
    bytes[1] = static_cast<u8>(text.size());
    std::memcpy(bytes + 2, text.data(), text.size());
  }
  std::string text() const { return std::string(reinterpret_cast<const char*>(bytes + 2), bytes[1]); }
  u8 bytes[256] = {};
};

TEST(NetNativeTables, NamesCountsAndTheLobbyStubs) {
  EXPECT_EQ(ZXnetNativeTable().size(), 36u);
  ASSERT_EQ(ZXtbgsNativeTable().size(), 26u);
  for (const ZXnetNative& n : ZXnetNativeTable()) {
    EXPECT_EQ(std::string(n.name, 3), "f@-");
    EXPECT_NE(n.function, nullptr);
  }
  for (const ZXnetNative& n : ZXtbgsNativeTable()) {
    EXPECT_EQ(std::string(n.name, 12), "f@-tbgsbase-") << n.name;
    if (n.resultCount) EXPECT_EQ(reinterpret_cast<i32 (*)()>(n.function)(), 0) << n.name;
    else reinterpret_cast<void (*)()>(n.function)();
  }
}

TEST_F(NetNatives, SessionIdAsHexDigits) {
  ZXnetState().sessions.push_back(
      {{0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}}, {'s', 0}});
  auto listid = native<i32(i32, void*)>("netclientlistid");
  ZsString text(40);
  EXPECT_EQ(listid(0, text.bytes), 1);
  EXPECT_EQ(text.text(), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(listid(1, text.bytes), 0);
  ZsString name(40);
  EXPECT_EQ(native<i32(i32, void*)>("netclientlist")(0, name.bytes), 1);
  EXPECT_EQ(name.text(), "s");
  ZsString provider(40);
  EXPECT_EQ(native<i32(i32, void*)>("netconnectionenum")(0, provider.bytes), ZXnetKindTcpIp);
  EXPECT_EQ(native<i32(i32, void*)>("netconnectionenum")(5, provider.bytes), 0);
}

TEST_F(NetNatives, SendingStreamsNamesAndAddresses) {
  NetTestPeer peer;
  engineHostsAndPeerJoins(peer);

  // An empty stream is the two bytes 224 and 225.
  native<void(i32)>("netstreamstart")(0);
  native<void()>("netstreamend")();
  auto m = peer.until(NetTestIsData(), poll);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->data, (std::vector<u8>{224, 225}));

  // "netsendex" (5, 1, 0): guaranteed, synchronous, without the packet pool.
  native<void(i32, i32)>("netsendbegin")(0, 17);
  native<void(i32)>("netsendflag")(-1);
  native<void(i32, i32, i32)>("netsendex")(5, 1, 0);
  m = peer.until(NetTestIsData(), poll);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->data, (std::vector<u8>{17, 0xFF}));
  for (const ZXnetPacketSlot& s : ZXnetPool()) EXPECT_EQ(s.inUse, 0);
  // Asynchronous: a pool slot is in use until the send completes.
  native<void(i32, i32)>("netsendbegin")(0, 18);
  native<void(i32, i32, i32)>("netsendex")(0, 0, 1);
  EXPECT_EQ(ZXnetPool()[0].inUse, 1);
  ASSERT_TRUE(peer.until(NetTestIsData(), poll));
  EXPECT_TRUE(NetTestKeepUp(3000, [] { return ZXnetReceive() && ZXnetPool()[0].inUse == 0; }));

  // The same name changes nothing; another name reaches the peer.
  ZsString same(30, "engine host");
  native<void(const void*)>("netchangename")(same.bytes);
  EXPECT_FALSE(peer.until(NetTestIsSystem(PLnetSysSetPlayerName), poll, 100));
  ZsString other(30, "renamed");
  native<void(const void*)>("netchangename")(other.bytes);
  auto named = peer.until(NetTestIsSystem(PLnetSysSetPlayerName), poll);
  ASSERT_TRUE(named);
  EXPECT_STREQ(named->system.name, "renamed");

  // A player's address.
  ZsString ip(30, "old");
  native<void(i32, void*)>("netgetip")(static_cast<i32>(peer.id), ip.bytes);
  EXPECT_EQ(ip.text(), "127.0.0.1");
  native<void(i32, void*)>("netgetip")(12345, ip.bytes);
  EXPECT_EQ(ip.text(), "");

  // The player list through the natives.
  native<void()>("netplayerenumrefresh")();
  ZsString name(30);
  i32 id = 0;
  EXPECT_EQ(native<i32(i32, void*, i32*)>("netplayerenum")(1, name.bytes, &id), 1);
  EXPECT_EQ(name.text(), "Guest");
  EXPECT_EQ(static_cast<u32>(id), peer.id);
  EXPECT_EQ(native<i32()>("netownid")(), static_cast<i32>(ZXnetOwnId()));
}

TEST_F(NetNatives, InterpreterReceiversReadTheirOwnMessage) {
  // "netevent-register" installs the interpreter's dispatch as the catch-all handler.
  netevent fake{};  // an interpreter object keeps its type where netevent does
  fake.messageType = 8;
  native<void(ZS_object*, i32)>("netevent-register")(&fake, 10);
  EXPECT_EQ(ZXnetHandlerOf(ZXnetTypeCatchAll), ZXnetEventDispatch);
  const u8 data[] = {5, 0, 0, 0, 0xFE};
  ZXnetDeliver(1, 8, sizeof data, data);
  i32 v = 0, f = 0;
  native<void(ZS_object*, i32*)>("netevent-getfixed")(&fake, &v);
  native<void(ZS_object*, i32*)>("netevent-getflag")(&fake, &f);
  EXPECT_EQ(v, 5);
  EXPECT_EQ(f, -2);
  native<void(ZS_object*, i32*)>("netevent-getfixed")(&fake, &v);  // past the end
  EXPECT_EQ(v, 0);
  native<void(ZS_object*)>("netevent-unregister")(&fake);
  ZXnetSetHandler(ZXnetTypeCatchAll, ZS_netevent_dispatch);
}

}  // namespace
