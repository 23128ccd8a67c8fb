// The network natives and the lobby service's stubs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/debug/hooks.h"
#include "engine/net/message_buffer.h"
#include "engine/net/net_message.h"
#include "engine/net/net_module.h"
#include "engine/net/net_natives.h"
#include "engine/net/net_send.h"
#include "engine/net/netevent.h"
#include "engine/script/names.h"
#include "engine/script/natives.h"
#include "tests/support/crash_box.h"
#include "tests/support/net_engine.h"

namespace {

using NetNatives = NetEngineTest;

// The records of the merged native table whose names (after "fX-") begin with prefix.
std::vector<const ZXnativeRecord*> records(const char* prefix) {
  std::vector<const ZXnativeRecord*> found;
  for (i32 i = 0; i < ZXnativeCount(); ++i)
    if (std::strncmp(ZXnativeTable()[i].name + 3, prefix, std::strlen(prefix)) == 0)
      found.push_back(&ZXnativeTable()[i]);
  return found;
}

// A native of the merged table by its name (after "f", the argument letter and "-").
template <class Fn>
Fn* native(const char* name) {
  for (const ZXnativeRecord* r : records(name))
    if (std::strcmp(r->name + 3, name) == 0) return reinterpret_cast<Fn*>(r->function);
  ADD_FAILURE() << name;
  return nullptr;
}

struct ZsString {
  explicit ZsString(u8 capacity, const std::string& text = "") {
    field.init();
    field.capacity = capacity;
    ZS_str_set(field, text.data(), text.size());
  }
  std::string text() const { return std::string(field.text, field.length); }
  ZS_stringOf<ZS_strMaxCapacity> field;
};

TEST(NetNativeTables, MergedWithTheirNamesAndTheLobbyStubs) {
  auto net = records("net");
  auto lobby = records("tbgsbase-");
  EXPECT_EQ(net.size(), 36u);
  ASSERT_EQ(lobby.size(), 26u);
  EXPECT_LT(lobby.front(), net.front());  // the lobby's table is merged first
  for (auto* list : {&net, &lobby}) {
    for (const ZXnativeRecord* r : *list) {
      EXPECT_EQ(r->name[0], 'f');
      EXPECT_EQ(r->name[1], static_cast<char>('A' + r->argumentCount)) << r->name;
      EXPECT_EQ(r->nameId, ZXnameHash(r->name));
      EXPECT_NE(r->function, nullptr);
    }
  }
  EXPECT_STREQ(records("netclientlistid")[0]->name, "fC-netclientlistid");
  for (const ZXnativeRecord* r : lobby) {
    if (r->resultCount) EXPECT_EQ(reinterpret_cast<i32 (*)()>(r->function)(), 0) << r->name;
    else reinterpret_cast<void (*)(...)>(r->function)();
  }
}

TEST_F(NetNatives, SessionIdAsHexDigits) {
  ZXnetState().sessions.push_back(
      {{0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}}, {'s', 0}});
  auto listid = native<i32(i32, void*)>("netclientlistid");
  ZsString text(40);
  EXPECT_EQ(listid(0, text.field), 1);
  EXPECT_EQ(text.text(), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(listid(1, text.field), 0);
  ZsString name(40);
  EXPECT_EQ(native<i32(i32, void*)>("netclientlist")(0, name.field), 1);
  EXPECT_EQ(name.text(), "s");
  ZsString provider(40);
  EXPECT_EQ(native<i32(i32, void*)>("netconnectionenum")(0, provider.field), ZXnetKindTcpIp);
  EXPECT_EQ(native<i32(i32, void*)>("netconnectionenum")(5, provider.field), 0);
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
  native<void(const void*)>("netchangename")(same.field);
  EXPECT_FALSE(peer.until(NetTestIsSystem(PLnetSysSetPlayerName), poll, 100));
  ZsString other(30, "renamed");
  native<void(const void*)>("netchangename")(other.field);
  auto named = peer.until(NetTestIsSystem(PLnetSysSetPlayerName), poll);
  ASSERT_TRUE(named);
  EXPECT_STREQ(named->system.name, "renamed");

  // A player's address.
  ZsString ip(30, "old");
  native<void(i32, void*)>("netgetip")(static_cast<i32>(peer.id), ip.field);
  EXPECT_EQ(ip.text(), "127.0.0.1");
  native<void(i32, void*)>("netgetip")(12345, ip.field);
  EXPECT_EQ(ip.text(), "");

  // The player list through the natives.
  native<void()>("netplayerenumrefresh")();
  ZsString name(30);
  i32 id = 0;
  EXPECT_EQ(native<i32(i32, void*, i32*)>("netplayerenum")(1, name.field, &id), 1);
  EXPECT_EQ(name.text(), "Guest");
  EXPECT_EQ(static_cast<u32>(id), peer.id);
  EXPECT_EQ(native<i32()>("netownid")(), static_cast<i32>(ZXnetOwnId()));
}

TEST_F(NetNatives, InterpreterReceiversEndInTheMissingObjectCall) {
  netevent fake{};  // an interpreter object keeps its type where netevent does
  fake.messageType = 8;
  native<void(ZS_object*, i32)>("netevent-register")(&fake, 10);
  EXPECT_EQ(ZXnetHandlerOf(ZXnetTypeCatchAll), ZXnetEventDispatch);
  const u8 data[] = {5, 0, 0, 0};
  EXPECT_EXIT(
      {
        KFcrashBoxToStderr();
        ZXnetDeliver(1, 8, sizeof data, data);
      },
      ::testing::ExitedWithCode(ZXcrashExitCode), "zs objectcall");
  // Without a receiver the message is dropped; the reads find no message.
  native<void(ZS_object*)>("netevent-unregister")(&fake);
  ZXnetDeliver(1, 8, sizeof data, data);
  i32 v = 7;
  native<void(ZS_object*, i32*)>("netevent-getfixed")(&fake, &v);
  EXPECT_EQ(v, 0);
  ZXnetSetHandler(ZXnetTypeCatchAll, ZS_netevent_dispatch);
}

}  // namespace
