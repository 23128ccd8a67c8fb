// The stream of sub-messages: how it splits into packets on the wire, how
// each sender's sub-messages are reassembled in a buffer of its own, and what
// the receive side refuses.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/net/net_message.h"
#include "engine/net/net_stream.h"
#include "tests/support/net_engine.h"

namespace {

using NetStream = NetEngineTest;

std::vector<u8> pattern(size_t n, u8 seed) {
  std::vector<u8> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<u8>(seed + i * 13);
  return v;
}

void feed(u32 sender, const std::vector<u8>& packet) {
  ZXnetStreamReceive(sender, ZXnetTypeStream, static_cast<i32>(packet.size()), packet.data());
}

TEST_F(NetStream, PacketsOnTheWire) {
  struct Case {
    const char* what;
    std::vector<u32> subMessages;
    std::vector<size_t> packets;
  };
  const Case cases[] = {
      {"5000 bytes cross two packets", {5000}, {4095, 911}},
      {"four bytes left: the next header starts a packet", {4088, 10}, {4092, 15}},
      {"five bytes left: the header and one byte still fit", {4087, 10}, {4095, 11}},
      {"a zero-length sub-message is a header alone", {0}, {5}},
      {"a stream without sub-messages", {}, {2}},
  };
  NetTestPeer peer;
  engineHostsAndPeerJoins(peer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::vector<u8>> sent;
    ZXnetStreamStart(0);
    for (size_t i = 0; i < c.subMessages.size(); ++i) {
      sent.push_back(pattern(c.subMessages[i], static_cast<u8>(i)));
      ZXnetStreamAdd(static_cast<u8>(50 + i), static_cast<i32>(sent.back().size()), sent.back().data());
    }
    ZXnetStreamEnd();

    std::vector<std::vector<u8>> packets;
    while (packets.size() < c.packets.size()) {
      auto m = peer.until(NetTestIsData(), poll);
      ASSERT_TRUE(m);
      packets.push_back(m->data);
    }
    for (size_t i = 0; i < packets.size(); ++i) {
      EXPECT_EQ(packets[i].size(), c.packets[i]) << "packet " << i;
      EXPECT_EQ(packets[i][0], ZXnetTypeStream);
    }
    EXPECT_EQ(packets.back().back(), ZXnetTypeStreamEnd);

    // What went out reassembles into what was added.
    ZXnetSetHandler(ZXnetTypeCatchAll, NetRecordHandler);
    NetRecordedMessages().clear();
    for (const auto& p : packets) feed(77, std::vector<u8>(p.begin() + 1, p.end()));
    auto& got = NetRecordedMessages();
    ASSERT_EQ(got.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(got[i].type, static_cast<i32>(50 + i));
      EXPECT_EQ(got[i].data, sent[i]);
    }
    EXPECT_EQ(ZXnetStreamRecordCount(), 0);
  }
}

TEST_F(NetStream, FirstPacketOfALongSubMessage) {
  NetTestPeer peer;
  engineHostsAndPeerJoins(peer);
  std::vector<u8> data = pattern(5000, 3);
  ZXnetStreamStart(0);
  ZXnetStreamAdd(50, 5000, data.data());
  ZXnetStreamEnd();
  auto first = peer.until(NetTestIsData(), poll);
  auto second = peer.until(NetTestIsData(), poll);
  ASSERT_TRUE(first && second);
  std::vector<u8> head = {224, 50, 0x88, 0x13};
  EXPECT_EQ(std::vector<u8>(first->data.begin(), first->data.begin() + 4), head);
  EXPECT_EQ(std::vector<u8>(first->data.begin() + 4, first->data.end()),
            std::vector<u8>(data.begin(), data.begin() + 4091));
  EXPECT_EQ(std::vector<u8>(second->data.begin() + 1, second->data.end() - 1),
            std::vector<u8>(data.begin() + 4091, data.end()));
}

// A sub-message spanning two packets survives another sender's whole stream
// arriving in between, and a message being built meanwhile.
TEST_F(NetStream, SpanningSubMessageWithAnotherSenderInBetween) {
  NetTestPeer a, b;
  engineHostsAndPeerJoins(a, "A");
  ASSERT_TRUE(b.initialize("127.0.0.1"));
  ASSERT_TRUE(b.joinFirst(NetTestGame, "B", poll));
  ZXnetSetHandler(ZXnetTypeCatchAll, NetRecordHandler);
  auto& got = NetRecordedMessages();

  std::vector<u8> big = pattern(6000, 1);
  std::vector<u8> a1 = {224, 60, 6000 & 255, 6000 >> 8};
  a1.insert(a1.end(), big.begin(), big.begin() + 4091);
  std::vector<u8> a2 = {224};
  a2.insert(a2.end(), big.begin() + 4091, big.end());
  a2.push_back(225);
  std::vector<u8> small = pattern(100, 9);
  std::vector<u8> bStream = {224, 61, 100, 0};
  bStream.insert(bStream.end(), small.begin(), small.end());
  bStream.push_back(225);

  ASSERT_EQ(a.send(0, a1), PLnetOk);
  ASSERT_TRUE(NetTestKeepUp(3000, [] { return ZXnetReceive() && ZXnetStreamRecordCount() == 1; }));
  ASSERT_EQ(b.send(0, bStream), PLnetOk);
  ASSERT_TRUE(NetTestKeepUp(3000, [&] { return ZXnetReceive() && got.size() == 1; }));
  EXPECT_EQ(got[0].sender, b.id);
  EXPECT_EQ(got[0].type, 61);
  EXPECT_EQ(got[0].data, small);

  ZXnetMsgBegin(0, 5);
  for (u32 i = 0; i < ZXnetMessageBufferSize / 4; ++i) ZXnetPutInt(-1);
  ASSERT_EQ(a.send(0, a2), PLnetOk);
  ASSERT_TRUE(NetTestKeepUp(3000, [&] { return ZXnetReceive() && got.size() == 2; }));
  EXPECT_EQ(got[1].sender, a.id);
  EXPECT_EQ(got[1].type, 60);
  EXPECT_EQ(got[1].data, big);
  EXPECT_EQ(ZXnetStreamRecordCount(), 0);
}

TEST_F(NetStream, ReassemblyEdgeCases) {
  ZXnetSetHandler(ZXnetTypeCatchAll, NetRecordHandler);
  auto& got = NetRecordedMessages();
  auto delivered = [&](std::vector<std::pair<u32, i32>> expect) {
    std::vector<std::pair<u32, i32>> seen;
    for (const auto& m : got) seen.push_back({m.sender, m.type});
    got.clear();
    return seen == expect;
  };

  // A zero-length sub-message: length 0.
  feed(1, {7, 0, 0, 225});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].data.empty());
  got.clear();

  // Payload ending exactly at the end of a packet waits for the next one.
  feed(1, {7, 3, 0, 'a', 'b', 'c'});
  EXPECT_TRUE(got.empty());
  feed(1, {225});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].data, (std::vector<u8>{'a', 'b', 'c'}));
  got.clear();

  // A header cut at the end of a packet ends that sender's stream.
  feed(2, {7, 3});
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(ZXnetStreamRecordCount(), 0);

  // Longer than any message of this system: skipped, the stream goes on.
  u32 tooLong = ZXnetSubMessageMax + 1;
  feed(3, {7, static_cast<u8>(tooLong), static_cast<u8>(tooLong >> 8)});
  for (u32 left = tooLong; left;) {
    u32 n = std::min<u32>(left, 4000);
    feed(3, std::vector<u8>(n, 0xAB));
    left -= n;
  }
  feed(3, {8, 1, 0, 'x', 225});
  EXPECT_TRUE(delivered({{3, 8}}));

  // The engine's own types and streams inside streams never come from a peer.
  feed(4, {240, 4, 0, 1, 0, 0, 0, 241, 1, 0, 0, 224, 1, 0, 225, 255, 0, 0, 9, 0, 0, 225});
  EXPECT_TRUE(delivered({{4, 9}}));

  // Two senders at once are reassembled apart; one's end marker leaves the other.
  feed(5, {9, 4, 0, 1, 2});
  feed(6, {9, 2, 0, 5, 6, 225});
  feed(5, {3, 4, 225});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].sender, 6u);
  EXPECT_EQ(got[0].data, (std::vector<u8>{5, 6}));
  EXPECT_EQ(got[1].sender, 5u);
  EXPECT_EQ(got[1].data, (std::vector<u8>{1, 2, 3, 4}));
  got.clear();

  // Twenty senders at once; a twenty-first is dropped.
  for (u32 s = 100; s < 100 + ZXnetStreamSenders; ++s) feed(s, {9, 2, 0, 1});
  EXPECT_EQ(ZXnetStreamRecordCount(), ZXnetStreamSenders);
  feed(200, {9, 0, 0, 225});
  EXPECT_TRUE(got.empty());
  ZXnetStreamForget(100);
  EXPECT_EQ(ZXnetStreamRecordCount(), ZXnetStreamSenders - 1);
  ZXnetStreamTableEmpty();
  EXPECT_EQ(ZXnetStreamRecordCount(), 0);

  // A type without a handler, and no catch-all: skipped.
  ZXnetSetHandler(ZXnetTypeCatchAll, nullptr);
  ZXnetSetHandler(9, NetRecordHandler);
  feed(7, {10, 1, 0, 1, 9, 1, 0, 2, 225});
  EXPECT_TRUE(delivered({{7, 9}}));
}

// Packets of the types the engine makes itself are refused from a peer.
TEST_F(NetStream, PeersCannotSendTheEnginesOwnTypes) {
  NetTestPeer peer;
  engineHostsAndPeerJoins(peer);
  ZXnetSetHandler(ZXnetTypeCatchAll, NetRecordHandler);
  ZXnetSetHandler(ZXnetTypePlayerGone, NetRecordHandler);
  ZXnetSetHandler(ZXnetTypeChat, NetRecordHandler);
  u32 hostId = ZXnetOwnId();
  u8 id[4];
  std::memcpy(id, &hostId, 4);
  peer.send(0, {240, id[0], id[1], id[2], id[3]});
  peer.send(0, {241, 'h', 'i', 0});
  peer.send(0, {255});
  peer.send(0, {225});
  peer.send(0, {4, 1});
  auto& got = NetRecordedMessages();
  NetTestKeepUp(500, [&] { return ZXnetReceive() && !got.empty(); });
  NetTestKeepUp(50, [] { return !ZXnetReceive(); });
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, 4);
  EXPECT_EQ(got[0].sender, peer.id);
}

}  // namespace
