// Sessions and players of the engine's network module, against a platform
// endpoint on 127.0.0.1 in the same process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <chrono>

#include "engine/net/net_module.h"
#include "engine/net/net_send.h"
#include "engine/options/option_store.h"
#include "tests/support/temp_folder.h"
#include "tests/support/net_engine.h"

namespace {

using NetSession = NetEngineTest;

// ZXOPTIONS goes into the environment before restart(), so the engine comes up again with nonet in
// force. From then on the queries answer null and the create and receive calls answer false.
TEST_F(NetSession, NonetLeavesTheNetworkOff) {
  setenv("ZXOPTIONS", "nosound nonet", 1);
  restart();
  i32 kind = 0;
  EXPECT_EQ(ZXnetConnectionGet(0, &kind), nullptr);
  EXPECT_FALSE(ZXnetServerCreate(0, 7, "x", 0));
  EXPECT_FALSE(ZXnetClientCreate(0, "x", 0));
  EXPECT_FALSE(ZXnetReceive());
  // With the network on, a stop leaves a fresh session object behind, as
  // StopReplacesTheSessionObject checks. Here it must not create one.
  ZXnetStop();
  EXPECT_EQ(ZXnetState().dp.get(), nullptr);  // nothing is created while off
}

TEST_F(NetSession, TheTcpIpProviderIsListed) {
  i32 kind = 0;
  ASSERT_NE(ZXnetConnectionGet(0, &kind), nullptr);
  EXPECT_EQ(kind, ZXnetKindTcpIp);
  // One connection is listed, so index 1 is past the end. A negative index answers null as well,
  // and creating a server on connection 1 is refused.
  EXPECT_EQ(ZXnetConnectionGet(1, &kind), nullptr);
  EXPECT_EQ(ZXnetConnectionGet(-1, nullptr), nullptr);
  EXPECT_FALSE(ZXnetServerCreate(1, 7, "x", 0));
}

TEST_F(NetSession, HostWithLimitSevenAndALongName) {
  const char* longName = "A name of thirty characters!!!";
  ASSERT_EQ(std::strlen(longName), 30u);
  ASSERT_TRUE(ZXnetServerCreate(0, 7, longName, 0));
  NetTestPeer peer;
  ASSERT_TRUE(peer.initialize("127.0.0.1"));
  auto desc = peer.find(NetTestGame, poll);
  ASSERT_TRUE(desc);
  // The limit of 7 given to ZXnetServerCreate is announced as 8, one more than the argument. The
  // session name keeps all 30 characters; the cut applies to the player's name below.
  EXPECT_EQ(desc->maxPlayers, 8u);
  EXPECT_STREQ(desc->name, longName);
  ASSERT_EQ(peer.join(*desc, poll), PLnetOk);
  ASSERT_TRUE(peer.createPlayer("Guest"));

  // The host's player carries the name, cut to 23 characters.
  ZXnetPlayerEnumRefresh();
  u32 id = 0;
  ASSERT_NE(ZXnetPlayerEnum(0, &id), nullptr);
  // The first 23 characters of longName are "A name of thirty charac".
  EXPECT_STREQ(ZXnetPlayerEnum(0, &id), std::string(longName, 23).c_str());
  EXPECT_EQ(id, ZXnetOwnId());
  EXPECT_STREQ(ZXnetPlayerEnum(1, &id), "Guest");
  EXPECT_EQ(id, peer.id);
  EXPECT_EQ(ZXnetPlayerEnum(2, &id), nullptr);
}

TEST_F(NetSession, GuaranteedAndUnguaranteedMessagesAndAPlayerLeaving) {
  NetTestPeer peer;
  engineHostsAndPeerJoins(peer);
  ZXnetSetHandler(ZXnetTypeCatchAll, NetRecordHandler);

  const u8 payload[] = {1, 2, 3};
  // The fifth argument is 1 for the guaranteed send and 0 for the unguaranteed one. Id 0 reaches
  // the peer just as its own id does in the second send.
  ZXnetSend(0, 12, sizeof payload, payload, 1, 0xFFFF, 0);
  ZXnetSend(peer.id, 13, sizeof payload, payload, 0, 0xFFFF, 0);
  auto m = peer.until(NetTestIsData(), poll);
  ASSERT_TRUE(m);
  // The type travels as one byte in front of the payload, so type 12 with 1, 2, 3 arrives as four
  // bytes: 12, 1, 2, 3.
  EXPECT_EQ(m->data, (std::vector<u8>{12, 1, 2, 3}));
  m = peer.until(NetTestIsData(), poll);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->data, (std::vector<u8>{13, 1, 2, 3}));

  ASSERT_EQ(peer.send(0, {20, 9, 9}), PLnetOk);
  // A packet of a single byte is a type without payload, and the handler gets it with empty data.
  ASSERT_EQ(peer.send(0, {21}, false), PLnetOk);
  auto& got = NetRecordedMessages();
  // ZXnetReceive() stands first in the condition so that it runs on each round; the size is
  // checked after it has had the chance to deliver.
  NetTestKeepUp(3000, [&] { return ZXnetReceive() && got.size() >= 2; });
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].sender, peer.id);
  EXPECT_EQ(got[0].type, 20);
  EXPECT_EQ(got[0].data, (std::vector<u8>{9, 9}));
  EXPECT_EQ(got[1].type, 21);
  EXPECT_TRUE(got[1].data.empty());

  // Leaving: type 240 with the player's id, from sender 0; the list forgets it.
  got.clear();
  // The id is copied before the peer is torn down, for the comparison with the type-240 payload.
  u32 leaver = peer.id;
  PLnetDestroyPlayer(peer.play, peer.id);
  PLnetClose(peer.play);
  NetTestKeepUp(3000, [&] { return ZXnetReceive() && !got.empty(); });
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].sender, 0u);
  EXPECT_EQ(got[0].type, 240);
  u32 id = 0;
  // The payload is the bare id in the machine's own byte order, without the type byte. memcpy
  // reads it without relying on the alignment of the byte buffer.
  std::memcpy(&id, got[0].data.data(), 4);
  EXPECT_EQ(id, leaver);
  EXPECT_EQ(ZXnetPlayerEnum(1, nullptr), nullptr);

  // A player that the list never held leaves without a type-240 message.
  got.clear();
  // This peer joins and closes with no ZXnetPlayerEnumRefresh() in this test in between, which
  // keeps it out of the engine's list.
  NetTestPeer unlisted;
  ASSERT_TRUE(unlisted.initialize("127.0.0.1"));
  ASSERT_TRUE(unlisted.joinFirst(NetTestGame, "Unlisted", poll));
  PLnetClose(unlisted.play);
  // The condition holds only when a receive fails, so the loop normally runs its full time and
  // gives an unwanted message the chance to arrive.
  NetTestKeepUp(200, [&] { return !ZXnetReceive(); });
  EXPECT_TRUE(got.empty());
}

TEST_F(NetSession, AFloodOfUnguaranteedMessagesIsTakenOverSeveralFrames) {
  NetTestPeer peer;
  engineHostsAndPeerJoins(peer);
  ZXnetSetHandler(ZXnetTypeCatchAll, NetRecordHandler);
  // The count must stay at or above twice ZXnetReceiveMessagesMax, with some room for loss, since
  // unguaranteed messages may be dropped. Otherwise the loop below could not reach its goal. The
  // cast wraps i at 256; the payload is not checked.
  for (int i = 0; i < 1500; ++i) ASSERT_EQ(peer.send(0, {30, static_cast<u8>(i)}, false), PLnetOk);

  // Frame by frame: none takes more than its share, some take a whole share
  // while the flood lasts, and the rest comes in the frames that follow.
  auto& got = NetRecordedMessages();
  got.clear();
  size_t most = 0;
  NetTestKeepUp(5000, [&] {
    // The growth of the list across one ZXnetReceive() is that frame's share: 40 messages before
    // and 52 after would mean 12 taken.
    const size_t before = got.size();
    if (!ZXnetReceive()) return false;
    most = std::max(most, got.size() - before);
    return got.size() >= 2 * ZXnetReceiveMessagesMax;
  });
  EXPECT_EQ(most, ZXnetReceiveMessagesMax) << "one frame's share at the most, and a whole one in a flood";
  EXPECT_GE(got.size(), 2 * ZXnetReceiveMessagesMax) << "the rest in the frames that follow";
}

TEST_F(NetSession, ClientFindsJoinsAndLeaves) {
  NetTestPeer host;
  ASSERT_TRUE(host.host("peer host", 8, NetTestGame, "Hoster"));
  // The address is added before the client is created, so the search goes straight to this machine
  // and does not depend on the broadcast setting.
  ZXnetAddrAdd("127.0.0.1");
  ASSERT_TRUE(ZXnetClientCreate(0, "Engine", 0));
  // Host and engine take turns in this loop. The list is refreshed on each round because the
  // host's answer may come some time after the query.
  NetTestKeepUp(3000, [&] {
    host.collect({}, 0);
    ZXnetSessionListRefresh();
    return ZXnetSessionName(0) != nullptr;
  });
  ASSERT_STREQ(ZXnetSessionName(0), "peer host");
  EXPECT_EQ(ZXnetSessionName(1), nullptr);

  // The last argument of ZXnetClientCreate was 0, so the join is complete at once. With 1, the
  // same call answers ZXnetClientWaiting, as in LockAtStartWaitsForTheHost.
  EXPECT_EQ(ZXnetClientStart(0), ZXnetClientJoined);
  EXPECT_NE(ZXnetOwnId(), ZXnetNoPlayer);
  auto created = host.until(NetTestIsSystem(PLnetSysCreatePlayer));
  ASSERT_TRUE(created);
  EXPECT_STREQ(created->system.name, "Engine");
  ZXnetPlayerEnumRefresh();
  EXPECT_STREQ(ZXnetPlayerEnum(0, nullptr), "Hoster");
  EXPECT_STREQ(ZXnetPlayerEnum(1, nullptr), "Engine");

  // The same index again does not join again.
  EXPECT_EQ(ZXnetClientStart(0), ZXnetClientJoined);
  // Collecting for a while gives a mistaken second join time to show up at the host as another
  // created player.
  for (const auto& m : host.collect({}, 100)) EXPECT_NE(m.system.type, PLnetSysCreatePlayer);

  // -1 leaves: the player is destroyed and the session closed.
  EXPECT_EQ(ZXnetClientStart(-1), ZXnetClientJoined);
  EXPECT_EQ(ZXnetOwnId(), ZXnetNoPlayer);
  EXPECT_TRUE(host.until(NetTestIsSystem(PLnetSysDestroyPlayer)));
}

TEST_F(NetSession, SessionsWithoutAMaximumAreNotListed) {
  NetTestPeer host;
  ASSERT_TRUE(host.host("unlimited", 0, NetTestGame));
  ZXnetAddrAdd("127.0.0.1");
  ASSERT_TRUE(ZXnetClientCreate(0, "Engine", 0));
  NetTestPeer probe;  // sees it, so the engine heard it too
  ASSERT_TRUE(probe.initialize("127.0.0.1"));
  ASSERT_TRUE(probe.find(NetTestGame));
  // Returning false keeps the loop going for its whole time. A single early look would find an
  // empty list merely because no answer had come yet.
  NetTestKeepUp(200, [&] {
    host.collect({}, 0);
    ZXnetSessionListRefresh();
    return false;
  });
  EXPECT_EQ(ZXnetSessionName(0), nullptr);
}

TEST_F(NetSession, LockAtStartWaitsForTheHost) {
  NetTestPeer host;
  ASSERT_TRUE(host.host("locked", 8, NetTestGame, "Hoster"));
  ZXnetAddrAdd("127.0.0.1");
  ASSERT_TRUE(ZXnetClientCreate(0, "Engine", 1));
  NetTestKeepUp(3000, [&] {
    host.collect({}, 0);
    ZXnetSessionListRefresh();
    return ZXnetSessionName(0) != nullptr;
  });
  ASSERT_NE(ZXnetSessionName(0), nullptr);
  // The engine's player already exists in the session while the answer is still waiting, which is
  // why the host sees it created on the next line.
  EXPECT_EQ(ZXnetClientStart(0), ZXnetClientWaiting);
  ASSERT_TRUE(host.until(NetTestIsSystem(PLnetSysCreatePlayer)));
  // Game messages meanwhile are thrown away; the host starting the game ends the wait.
  host.send(0, {30, 1});
  PLnetSessionDesc desc{};
  // The description is read, changed and written back, so that the session's other fields keep
  // their values when the flag is added.
  PLnetGetSessionDesc(host.play, &desc);
  desc.flags |= PLnetSessionJoinDisabled;
  PLnetSetSessionDesc(host.play, &desc, 0);
  i32 r = ZXnetClientWaiting;
  // Further calls with the same index poll the wait. r keeps the last answer, so if time runs out
  // it is still ZXnetClientWaiting and the check below fails.
  NetTestKeepUp(3000, [&] { return (r = ZXnetClientStart(0)) != ZXnetClientWaiting; });
  EXPECT_EQ(r, ZXnetClientJoined);
  // -1 with lock-at-start leaves and answers 0.
  EXPECT_EQ(ZXnetClientStart(-1), ZXnetClientWaiting);
}

TEST_F(NetSession, LockAtStartAndTheHostLeaving) {
  NetTestPeer host;
  ASSERT_TRUE(host.host("locked", 8, NetTestGame, "Hoster"));
  ZXnetAddrAdd("127.0.0.1");
  ASSERT_TRUE(ZXnetClientCreate(0, "Engine", 1));
  NetTestKeepUp(3000, [&] {
    host.collect({}, 0);
    ZXnetSessionListRefresh();
    return ZXnetSessionName(0) != nullptr;
  });
  EXPECT_EQ(ZXnetClientStart(0), ZXnetClientWaiting);
  // The host goes without having disabled joining, so the wait must end as failed, and the
  // engine's own player id must be cleared.
  PLnetClose(host.play);
  i32 r = ZXnetClientWaiting;
  NetTestKeepUp(3000, [&] { return (r = ZXnetClientStart(0)) != ZXnetClientWaiting; });
  EXPECT_EQ(r, ZXnetClientFailed);
  EXPECT_EQ(ZXnetOwnId(), ZXnetNoPlayer);
}

TEST_F(NetSession, TheHostLeavingReachesTheGameAsType240) {
  NetTestPeer host;
  ASSERT_TRUE(host.host("leaving", 8, NetTestGame, "Hoster"));
  ZXnetAddrAdd("127.0.0.1");
  ASSERT_TRUE(ZXnetClientCreate(0, "Engine", 0));
  NetTestKeepUp(3000, [&] {
    host.collect({}, 0);
    ZXnetSessionListRefresh();
    return ZXnetSessionName(0) != nullptr;
  });
  ASSERT_EQ(ZXnetClientStart(0), ZXnetClientJoined);
  ZXnetSetHandler(ZXnetTypeCatchAll, NetRecordHandler);
  u32 hostId = host.id;
  PLnetClose(host.play);
  bool lost = false;
  // A lost session makes ZXnetReceive() answer false, unlike a guest leaving a hosted session,
  // where it stays true. The type-240 message still reaches the handler.
  NetTestKeepUp(3000, [&] { return lost = !ZXnetReceive(); });
  EXPECT_TRUE(lost);
  auto& got = NetRecordedMessages();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, 240);
  u32 id = 0;
  std::memcpy(&id, got[0].data.data(), 4);
  EXPECT_EQ(id, hostId);
  // A lost session does not set the connection-lost flag: later receives poll again.
  EXPECT_TRUE(ZXnetReceive());
}

TEST_F(NetSession, QueriesWithoutAnAddressGoToTheBroadcastSetting) {
  kftest::TempFolder tmp;
  // Locals are destroyed in reverse order, so the current-folder scope ends before the temporary
  // folder's own object goes.
  kftest::ScopedCurrentFolder here{tmp.path()};
  ZXregOpen("Knallfix", 1, true);
  const char broadcast[] = "127.255.255.255";
  // sizeof counts the terminating zero, so 16 bytes are stored for the 15 characters.
  ASSERT_TRUE(ZXregWrite("Network", "Broadcast", broadcast, sizeof broadcast, ZXregTypeText));
  PLnetSettings s = PLnetGetSettings();
  // The setting is blanked first, so the address found after restart() must come from the option
  // store. The store therefore has to be open and written before the restart, and is closed only
  // afterwards.
  s.broadcast[0] = '\0';
  PLnetSetSettings(s);
  restart();
  ZXregClose();
  EXPECT_STREQ(PLnetGetSettings().broadcast, broadcast);

  NetTestPeer host;
  ASSERT_TRUE(host.host("found by broadcast", 8, NetTestGame));
  // No ZXnetAddrAdd() comes before this, so the search has to use the broadcast address.
  ASSERT_TRUE(ZXnetClientCreate(0, "Engine", 0));
  EXPECT_TRUE(NetTestKeepUp(3000, [&] {
    host.collect({}, 0);
    ZXnetSessionListRefresh();
    return ZXnetSessionName(0) != nullptr;
  }));
  EXPECT_STREQ(ZXnetSessionName(0), "found by broadcast");
}

TEST_F(NetSession, StopReplacesTheSessionObject) {
  ZXnetAddrAdd("127.0.0.1");
  ASSERT_TRUE(ZXnetClientCreate(0, "Engine", 0));
  ZXnetStop();
  // The fresh object has no provider set up, so it cannot look for sessions.
  PLnetPlay* fresh = ZXnetState().dp.get();
  // The state still owns this object; the test just borrows the pointer.
  ASSERT_NE(fresh, nullptr);
  PLnetSessionDesc desc{};
  EXPECT_TRUE(PLnetFailed(PLnetEnumSessions(
      fresh, &desc, 0, [](const PLnetSessionDesc*, u32*, u32, void*) { return false; }, nullptr,
      PLnetEnumSessionsAsync)));
  EXPECT_EQ(ZXnetOwnId(), ZXnetNoPlayer);
}

}  // namespace
