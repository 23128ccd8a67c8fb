// The internet simulator with the test clock, and the synchronisation barrier.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/random.h"
#include "engine/debug/hooks.h"
#include "engine/net/inet_sim.h"
#include "engine/net/net_module.h"
#include "engine/net/net_send.h"
#include "engine/net/net_stream.h"
#include "engine/net/net_sync.h"
#include "platform/system/clock.h"
#include "tests/support/net_engine.h"

namespace {

TEST(NetSimSettings, FieldsInOrderWithDefaults) {
  struct Case {
    const char* value;
    ZXnetSimSettings expect;
  };
  // Empty fields keep their defaults and surplus ones are ignored: ",20,,,0" changes only the
  // guaranteed maximum and the drop rate, and the 6 in the second-last kind of string has no
  // effect. A maximum below its minimum (100 and 20) is kept as given.
  const Case cases[] = {
      {"", {true, 100, 1500, 100, 1500, 25}},
      {"50,60", {true, 50, 60, 100, 1500, 25}},
      {"1,2,3,4,5,6", {true, 1, 2, 3, 4, 5}},
      {",20,,,0", {true, 100, 20, 100, 1500, 0}},
  };
  for (const Case& c : cases) {
    ZXnetSimSettings s = ZXnetSimParse(c.value);
    EXPECT_EQ(std::make_tuple(s.guaranteedMinMs, s.guaranteedMaxMs, s.unguaranteedMinMs, s.unguaranteedMaxMs,
                              s.dropPercent),
              std::make_tuple(c.expect.guaranteedMinMs, c.expect.guaranteedMaxMs, c.expect.unguaranteedMinMs,
                              c.expect.unguaranteedMaxMs, c.expect.dropPercent))
        << c.value;
  }
}

// The span of the first range is 4294967295, and multiplied by 99 * 99 it needs more than 32 bits.
// Divided by 10000 it gives 4209497445, and adding the minimum of -2147483648 leaves 2062013797.
TEST(NetSimSettings, ExtremeDelaysAreComputedWithoutOverflow) {
  setenv("INETSIM", "-2147483648,2147483647,0,2147483647", 1);
  ZXnetSimReadSettings();
  EXPECT_EQ(ZXnetSimDelay(true, 0), 0u) << "a negative delay is none";
  EXPECT_EQ(ZXnetSimDelay(true, 99), 2062013797u);
  EXPECT_EQ(ZXnetSimDelay(false, 99), 2104748722u);
  // The parsed settings outlive the variable, so they are read again once it is gone; otherwise
  // later tests would run with these extremes.
  unsetenv("INETSIM");
  ZXnetSimReadSettings();
}

// The trace sink is a lambda without captures, so the lines it collects need static storage. They
// are shared by the tests of this program, which is why SetUp clears them.
std::vector<std::string>& traces() {
  static std::vector<std::string> lines;
  return lines;
}

// The game's generator, stepped here as the layer steps it.
struct Generator {
  // Unsigned, so that the multiplication wraps modulo 2^32; next() returns 15 bits of it, 0 to
  // 32767.
  u32 state;
  i32 next() {
    state = state * 214013u + 2531011u;
    return static_cast<i32>((state >> 16) & 0x7FFF);
  }
};

class NetSim : public NetEngineTest {
 protected:
  void SetUp() override {
    NetEngineTest::SetUp();
    // Set before restart(), so that the restarted engine finds it. Only the guaranteed range is
    // given; the unguaranteed one stays at 100 to 1500 with 25 percent dropped.
    setenv("INETSIM", "50,60", 1);
    restart();
    ZXdebugCtrl(ZXdebugTraceToOutput, 0);
    ZXdebugSetTraceSink([](const char* line) { traces().push_back(line); });
    traces().clear();
  }
  void TearDown() override {
    PLtestClockRemove();
    ZXdebugSetTraceSink(nullptr);
    unsetenv("INETSIM");
    NetEngineTest::TearDown();
  }
  static bool traced(const std::string& text) {
    return std::any_of(traces().begin(), traces().end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
};

// The delay is min + (max - min) * r * r / 10000 in whole milliseconds, with r from 0 to 99.
// Squaring favours short delays, and the maximum is not reached: 1400 * 9801 / 10000 is 1372, plus
// 100 gives 1472.
TEST_F(NetSim, DelaysFollowTheFormula) {
  EXPECT_TRUE(ZXnetSim().on);
  EXPECT_EQ(ZXnetPool().size(), 300u);
  EXPECT_EQ(ZXnetSimDelay(true, 0), 50u);
  EXPECT_EQ(ZXnetSimDelay(true, 99), 59u);
  EXPECT_EQ(ZXnetSimDelay(false, 0), 100u);
  EXPECT_EQ(ZXnetSimDelay(false, 99), 1472u);
}

TEST_F(NetSim, DelayedAndDroppedPacketsWithTheTestClock) {
  NetTestPeer peer;
  engineHostsAndPeerJoins(peer);
  PLtestClockInstall();
  const u32 seed = 4711;
  // Seeded after the join and right before the first send, so that no other draw comes between and
  // g stays in step with the engine's generator.
  ZXrandomSeed(seed);
  Generator g{seed};

  // A guaranteed packet leaves at its due time, not a millisecond before.
  const u8 one[] = {1};
  ZXnetSend(0, 30, 1, one, 1, 0, 1);
  // A guaranteed packet takes one draw, for its delay. Seed 4711 first yields 15422, so r is 22
  // and 10 * 484 / 10000 rounds down to 0: the packet is due after 50 ms.
  i32 r = g.next() % 100;
  u32 due = PLclockMs() + 50 + 10 * r * r / 10000;
  ASSERT_EQ(ZXnetPool()[0].inUse, 1);
  EXPECT_EQ(ZXnetPool()[0].dueTime, due);
  PLtestClockAdvance(due - 1 - PLclockMs());
  ZXnetReceive();
  EXPECT_FALSE(peer.until(NetTestIsData(), {}, 100));
  PLtestClockAdvance(1);
  ZXnetReceive();
  auto m = peer.until(NetTestIsData(), poll);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->data, (std::vector<u8>{30, 1}));

  // Unguaranteed packets: a quarter are dropped, the rest delayed.
  std::vector<u8> kept;
  for (u8 i = 0; i < 40; ++i) {
    ZXnetSend(0, 31, 1, &i, 0, 0, 1);
    // The first draw decides on dropping, and only a kept packet takes a second one for its delay.
    // Drawing twice for a dropped packet would put g out of step for the rest of the loop.
    if (g.next() % 100 < 25) continue;
    g.next();
    kept.push_back(i);
  }
  ASSERT_LT(kept.size(), 40u);
  // Longer than the largest possible delay of 1472 ms, so a single receive finds every kept packet
  // due.
  PLtestClockAdvance(1500);
  ZXnetReceive();
  std::vector<u8> arrived;
  for (const auto& msg : peer.collect(poll, 300))
    if (msg.from != PLnetSystemSender) arrived.push_back(msg.data[1]);
  // The order counts too: packets due in the same receive arrive as they were sent, though their
  // due times differ.
  EXPECT_EQ(arrived, kept);
}

TEST_F(NetSim, SynchronousSendsAndStreamsAreNotDelayed) {
  NetTestPeer peer;
  engineHostsAndPeerJoins(peer);
  PLtestClockInstall();
  const u8 one[] = {1};
  // The last argument 0 asks for a synchronous send. The packet arrives although the test clock is
  // never advanced.
  ZXnetSend(0, 32, 1, one, 1, 0, 0);
  EXPECT_TRUE(traced("$$$ INTERNET SIMULATOR DOES NOT WORK WITH sync packets"));
  EXPECT_TRUE(peer.until(NetTestIsData(), poll));
  ZXnetStreamStart(0);
  ZXnetStreamEnd();
  EXPECT_TRUE(traced("$$$ WARNING: INTERNET SIMULATOR DOES NOT WORK WITH sendstream!"));
  EXPECT_TRUE(peer.until(NetTestIsData(), poll));
}

using NetBarrier = NetEngineTest;

TEST_F(NetBarrier, AloneIsSynchronisedAtOnce) {
  ASSERT_TRUE(ZXnetServerCreate(0, 7, "alone", 0));
  EXPECT_TRUE(ZXnetSync());
  // The barrier leaves no handler for its token type behind.
  EXPECT_EQ(ZXnetHandlerOf(ZXnetTypeSync), nullptr);
}

TEST_F(NetBarrier, TheOtherPlayersTokenOrItsLeavingEndsTheWait) {
  NetTestPeer peer;
  engineHostsAndPeerJoins(peer);
  // The token is a bare type byte, sent before the host starts waiting; the barrier must still
  // count it.
  ASSERT_EQ(peer.send(0, {226}), PLnetOk);
  EXPECT_TRUE(ZXnetSync());
  // Done, it sends one token more: the peer may have missed the earlier ones.
  auto token = peer.until(NetTestIsData(), poll);
  ASSERT_TRUE(token);
  EXPECT_EQ(token->data, (std::vector<u8>{226}));
  // A player that leaves is no longer awaited.
  PLnetClose(peer.play);
  EXPECT_TRUE(ZXnetSync());
  EXPECT_EQ(ZXnetPlayerEnum(1, nullptr), nullptr);
  // A lost connection fails the barrier.
  ZXnetState().connectionLost = 1;
  EXPECT_FALSE(ZXnetSync());
}

}  // namespace
