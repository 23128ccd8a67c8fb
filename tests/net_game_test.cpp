// The game's network messages through real sockets on 127.0.0.1: the
// engine's network module with the game's world on one side, a NetTestPeer
// as the other machine sending hand-made messages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/net/net_message.h"
#include "engine/net/net_session.h"
#include "engine/script/objects.h"
#include "game/arena.h"
#include "game/net_game.h"
#include "game/destructible_block.h"
#include "game/model_ids.h"
#include "game/netevent_arena_layout.h"
#include "game/netevent_game_setup.h"
#include "game/upgrade_item.h"
#include "game/netevent_leave.h"
#include "game/netevent_scores.h"
#include "game/world.h"
#include "tests/figure_scene.h"
#include "tests/support/net_engine.h"

namespace {

using kftest::FigureScene;

const std::initializer_list<const char*> kOpen = {"#######", "#.....#", "#.....#", "#######"};
constexpr u8 kSentinel = 99;  // a type no receiver takes: marks that what came before was handled

// Little-endian message bytes.
struct Bytes {
  std::vector<u8> b;
  Bytes& i(i32 v) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<u8>(static_cast<u32>(v) >> (8 * k)));
    return *this;
  }
  Bytes& f(f32 v) {
    i32 bits;
    std::memcpy(&bits, &v, 4);
    return i(bits);
  }
  Bytes& s(const char* text) {
    b.insert(b.end(), text, text + std::strlen(text) + 1);
    return *this;
  }
};

// A stream of one sub-message, as the engine packs it.
std::vector<u8> stream(u8 type, const std::vector<u8>& payload) {
  std::vector<u8> out = {224, type, static_cast<u8>(payload.size()), static_cast<u8>(payload.size() >> 8)};
  out.insert(out.end(), payload.begin(), payload.end());
  out.push_back(225);
  return out;
}

// A game setup entry: name, figure, team, on host, join tag, control set, eight items.
void entry(Bytes& m, const char* name, i32 figure, i32 team, i32 onHost, i32 tag, i32 set, i32 item0) {
  m.s(name).i(figure).i(team).i(onHost).i(tag).i(set).i(item0);
  for (int k = 1; k < 8; ++k) m.i(-1);
}

std::string nameOf(i32 record) {
  const ZS_string* n = player_at(record).name;
  return std::string(n->chars(), ZS_str_len(n));
}

class NetGame : public NetEngineTest {
 protected:
  // The engine tests' tear-down empties the handler table; the game's
  // dispatch goes back in as the program has it.
  void SetUp() override {
    NetEngineTest::SetUp();
    ZXnetSetHandler(ZXnetTypeCatchAll, ZS_netevent_dispatch);
  }
  void TearDown() override {
    netRemoveHandlers();
    NetEngineTest::TearDown();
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
  // Sends the bytes, then a sentinel, and runs the engine until the sentinel came.
  void deliver(NetTestPeer& from, const std::vector<u8>& bytes, NetTestPeer* other = nullptr) {
    NetRecordedMessages().clear();
    ZXnetSetHandler(kSentinel, NetRecordHandler);
    ASSERT_EQ(from.send(PLnetAllPlayers, bytes), PLnetOk);
    ASSERT_EQ(from.send(PLnetAllPlayers, {kSentinel}), PLnetOk);
    ASSERT_TRUE(NetTestKeepUp(3000, [&] {
      if (other) other->collect({}, 0);
      ZXnetReceive();
      return !NetRecordedMessages().empty();
    }));
  }
};

TEST_F(NetGame, RegistryKeepsOneReceiverPerTypeAndCloseRemovesThem) {
  FigureScene s(1, world_gameLan, kOpen);
  auto receivers = [] {
    i32 n = 0;
    for (i32 i = 0; i < ZS_obj_count(); ++i)
      if (ZS_obj_isa(ZS_obj_by_index(i), netevent_class().id())) ++n;
    return n;
  };
  const i32 types[] = {1, 2, 3, 4, 5, 7, 8, 9, 240};
  netRegisterHandlers();
  netRegisterHandlers();
  EXPECT_EQ(receivers(), static_cast<i32>(std::size(types)));
  for (i32 t : types) {
    ZS_object* r = ZXnetReceiverGet(t);
    ASSERT_NE(r, nullptr) << t;
    EXPECT_EQ(static_cast<netevent*>(r)->messageType, t);
  }
  s.theWorld()->netClient = 1;
  netCloseSession();
  EXPECT_EQ(receivers(), 0);
  EXPECT_EQ(s.theWorld()->netClient, 0);
  for (i32 t : types) EXPECT_EQ(ZXnetReceiverGet(t), nullptr) << t;
}

// Three players, two at the host's machine and one at a client's.
TEST_F(NetGame, GameSetupBytesOfTheHost) {
  FigureScene s(3, world_gameLan, kOpen);
  world* w = s.theWorld();
  w->worldIndex = 2;
  w->levelIndex = 7;
  w->pointLimit = 300;
  w->roundsLeft = 4;
  w->mpMode = 2;
  const char* names[] = {"ANNA", "KLAUS", "BOB"};
  for (i32 i = 0; i < 3; ++i) {
    player_record& r = player_at(i);
    ZS_str_set(r.name, names[i]);
    r.team = i;
    r.controlSet = i;
    r.joinTag = i == 2 ? 77 : 5;
    r.remote = i == 2 ? 1 : 0;
    for (i32& item : r.items) item = -1;
    r.items[0] = 10 + i;
  }
  NetTestPeer peer;
  engineHostsAndPeerJoins(peer);
  netSendGameSetup();
  Bytes m;
  m.i(2).i(7).i(2);
  entry(m, "BOB", player_at(2).figureModel, 2, 0, 77, 2, 12);
  entry(m, "KLAUS", player_at(1).figureModel, 1, 1, 5, 1, 11);
  entry(m, "ANNA", player_at(0).figureModel, 0, 1, 5, 0, 10);
  m.i(300).i(4).i(2).i(1);
  auto got = peer.until(NetTestIsData(), poll);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->data, stream(1, m.b));
  EXPECT_EQ(w->multiLocal, 1);
}

TEST_F(NetGame, GameSetupOnTheClient) {
  FigureScene s(1, world_gameLan, kOpen);
  world* w = s.theWorld();
  NetTestPeer host;
  peerHostsAndEngineJoins(host);
  netRegisterHandlers();
  Bytes m;
  m.i(1).i(19).i(2);
  entry(m, "FARAWAY", 0xa000f002, 1, 0, 9, 0, 4);     // a third machine's player
  entry(m, "CLIENTPLAYER", 0xa000f001, 1, 0, 0, 0, 3);  // this machine's (tag 0)
  entry(m, "SIXTEENCHARSNAME", 0xa000f000, 0, 1, 0, 0, 2);  // the host's: remote though its tag is ours
  m.i(200).i(3).i(5).i(0);
  deliver(host, stream(1, m.b));
  ASSERT_EQ(player_count(), 3);
  EXPECT_EQ(nameOf(0), "SIXTEENCHARS") << "cut to twelve";
  const struct {
    i32 remote;
    u32 netId;
    i32 item0;
  } want[] = {{1, host.id, 2}, {0, ZXnetOwnId(), 3}, {1, 0, 4}};
  for (i32 i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(player_at(i).remote, want[i].remote);
    EXPECT_EQ(static_cast<u32>(player_at(i).netId), want[i].netId);
    EXPECT_EQ(player_at(i).items[0], want[i].item0);
    EXPECT_EQ(player_at(i).items[1], -1);
  }
  EXPECT_EQ(w->worldIndex, 1);
  EXPECT_EQ(w->levelIndex, 19);
  EXPECT_EQ(w->pointLimit, 200);
  EXPECT_EQ(w->roundsLeft, 3);
  EXPECT_EQ(w->totalRounds, 3);
  EXPECT_EQ(w->mpMode, 5);
  EXPECT_EQ(w->netClient, 1);
  EXPECT_EQ(w->stateId, world_stateLanPlayRound);
}

// Forged and malformed messages leave the client as it was.
TEST_F(NetGame, ForgedAndMalformedMessagesChangeNothing) {
  FigureScene s(2, world_gameLan, kOpen);
  world* w = s.theWorld();
  NetTestPeer host;
  peerHostsAndEngineJoins(host);
  NetTestPeer intruder;
  ASSERT_TRUE(intruder.initialize("127.0.0.1"));
  ASSERT_TRUE(intruder.joinFirst(NetTestGame, "0009Mallory", [&] {
    host.collect({}, 0);
    ZXnetReceive();
  }));
  netRegisterHandlers();
  for (i32 i = 0; i < 2; ++i) {
    ZS_str_set(player_at(i).name, i ? "B" : "A");
    player_at(i).totalPoints = 10 + i;
  }
  w->worldIndex = 1;
  w->levelIndex = 2;

  auto setup = [](i32 world, i32 level, i32 last, i32 entries) {
    Bytes m;
    m.i(world).i(level).i(last);
    for (i32 k = 0; k < entries; ++k) entry(m, "X", 0, 0, 1, 0, 0, -1);
    m.i(100).i(1).i(1).i(0);
    return stream(1, m.b);
  };
  auto scores = [](i32 count, i32 records) {
    Bytes m;
    m.i(count);
    for (i32 k = 0; k < records * 8; ++k) m.i(999);
    return stream(9, m.b);
  };
  const struct {
    const char* what;
    bool fromIntruder;
    std::vector<u8> bytes;
  } cases[] = {
      {"game setup from a non-host", true, setup(0, 0, 0, 1)},
      {"scores from a non-host", true, scores(2, 2)},
      {"game setup with N = 1000", false, setup(0, 0, 1000, 1)},
      {"game setup with level 99", false, setup(0, 99, 0, 1)},
      {"game setup with world 4", false, setup(4, 0, 0, 1)},
      {"game setup counting past the end", false, setup(0, 0, 7, 2)},
      {"scores counting past the end", false, scores(3, 2)},
      {"scores with R = 1000", false, scores(1000, 2)},
      {"game setup cut short", false, stream(1, Bytes().i(0).i(0).b)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    deliver(c.fromIntruder ? intruder : host, c.bytes, c.fromIntruder ? &host : nullptr);
    EXPECT_EQ(player_count(), 2);
    EXPECT_EQ(nameOf(0), "A");
    EXPECT_EQ(player_at(1).totalPoints, 11);
    EXPECT_EQ(w->worldIndex, 1);
    EXPECT_EQ(w->levelIndex, 2);
    EXPECT_EQ(w->netClient, 0);
    EXPECT_NE(w->stateId, world_stateLanRoundEnd);
    EXPECT_EQ(netevent_scores_takeReceived(static_cast<netevent_scores*>(ZXnetReceiverGet(netMessageScores))), 0);
  }
  // The same channel carries a sound message through.
  deliver(host, setup(3, 19, 0, 1));
  EXPECT_EQ(player_count(), 1);
  EXPECT_EQ(w->worldIndex, 3);
  EXPECT_EQ(w->netClient, 1);
}

TEST_F(NetGame, ScoresFromTheHostEndTheClientsRound) {
  FigureScene s(2, world_gameLan, kOpen);
  world* w = s.theWorld();
  NetTestPeer host;
  peerHostsAndEngineJoins(host);
  netRegisterHandlers();
  Bytes m;
  m.i(3);  // one record more than this machine has: skipped
  for (i32 k = 0; k < 24; ++k) m.i(k);
  deliver(host, stream(9, m.b));
  const player_record& r = player_at(1);
  const i32 got[] = {r.roundPoints, r.roundKills, r.roundBombs, r.roundDeaths,
                     r.totalPoints, r.totalKills, r.totalBombs, r.totalDeaths};
  for (i32 k = 0; k < 8; ++k) EXPECT_EQ(got[k], 8 + k);
  EXPECT_EQ(w->stateId, world_stateLanRoundEnd);
  auto* receiver = static_cast<netevent_scores*>(ZXnetReceiverGet(netMessageScores));
  EXPECT_EQ(netevent_scores_takeReceived(receiver), 1);
  EXPECT_EQ(netevent_scores_takeReceived(receiver), 0);
}

destructible_block* placeBlock(arena* a, i32 x, i32 y, i32 item) {
  auto* block = static_cast<destructible_block*>(ZS_obj_create(destructible_block_class()));
  destructible_block_init(block, a->scenery, blockModelId(0), x, y);
  arena_setObject(a, x, y, block);
  block->hiddenItem = item;
  return block;
}

i32 hiddenAt(arena* a, i32 x, i32 y) {
  ZS_object* o = arena_objectAt(a, x, y);
  return ZS_obj_isa(o, destructible_block_class().id()) ? static_cast<destructible_block*>(o)->hiddenItem : -99;
}

i32 objectsOf(const ZS_class& cls) {
  i32 n = 0;
  for (i32 i = 0; i < ZS_obj_count(); ++i)
    if (ZS_obj_isa(ZS_obj_by_index(i), cls.id())) ++n;
  return n;
}

TEST_F(NetGame, ArenaLayoutBytesOfTheHost) {
  FigureScene s(2, world_gameLan, kOpen);
  player_figure* f[2] = {s.figure(0, 1, 1), s.figure(1, 3, 2)};
  placeBlock(s.theArena(), 4, 2, -1);
  placeBlock(s.theArena(), 2, 1, 5);
  NetTestPeer peer;
  engineHostsAndPeerJoins(peer);
  netSendArenaLayout();
  Bytes m;
  m.i(2);
  for (player_figure* fig : f) m.f(fig->position[0]).f(fig->position[1]).f(fig->position[2]);
  m.i(2).f(2.5f).f(1.5f).f(5.0f).f(4.5f).f(2.5f).f(-1.0f);
  m.f(-1.0f).f(-1.0f);
  auto got = peer.until(NetTestIsData(), poll);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->data, stream(2, m.b));
}

TEST_F(NetGame, ArenaLayoutOnTheClient) {
  FigureScene s(2, world_gameLan, kOpen);
  arena* a = s.theArena();
  player_figure* f[2] = {s.figure(0, 1, 1), s.figure(1, 3, 2)};
  placeBlock(a, 2, 1, 3);
  NetTestPeer host;
  peerHostsAndEngineJoins(host);
  netRegisterHandlers();
  s.theWorld()->netClient = 1;
  Bytes m;
  m.i(1).f(5.5f).f(0.0f).f(2.5f);
  m.i(3).f(2.5f).f(1.5f).f(7.0f);  // a cell that holds a block keeps it
  m.f(3.5f).f(2.5f).f(4.0f);        // a new block hiding kind 4
  m.f(50.5f).f(1.5f).f(4.0f);       // outside the arena: skipped
  m.f(0.0f).f(0.0f);                // a crown at x = 0 is a crown
  deliver(host, stream(2, m.b));
  EXPECT_EQ(f[0]->position[0], 5.5f);
  EXPECT_EQ(f[0]->position[2], 2.5f);
  EXPECT_EQ(f[1]->position[0], 0.0f) << "beyond the sent positions";
  EXPECT_EQ(hiddenAt(a, 2, 1), 3);
  EXPECT_EQ(hiddenAt(a, 3, 2), 4);
  EXPECT_EQ(objectsOf(destructible_block_class()), 2);
  EXPECT_EQ(objectsOf(upgrade_item_class()), 1);
  // Without a crown none is made; a count past the end changes nothing.
  Bytes none;
  none.i(0).i(0).f(-1.0f).f(-1.0f);
  deliver(host, stream(2, none.b));
  Bytes cut;
  cut.i(0).i(2).f(1.5f).f(1.5f).f(2.0f).f(-1.0f).f(-1.0f);
  deliver(host, stream(2, cut.b));
  EXPECT_EQ(objectsOf(upgrade_item_class()), 1);
  EXPECT_EQ(objectsOf(destructible_block_class()), 2);
}

// On the host a leave removes the player's figure and keeps its record;
// an id it does not know changes nothing.
TEST_F(NetGame, LeaveOnTheHost) {
  FigureScene s(2, world_gameLan, kOpen);
  s.figure(0, 1, 1);
  s.figure(1, 3, 1);
  NetTestPeer peer;
  engineHostsAndPeerJoins(peer);
  netRegisterHandlers();
  player_at(0).netId = static_cast<i32>(ZXnetOwnId());
  player_at(1).netId = static_cast<i32>(peer.id + 100);
  deliver(peer, {netMessageLeave});
  EXPECT_NE(s.theArena()->players[1], nullptr) << "not a player of the records";
  player_at(1).netId = static_cast<i32>(peer.id);
  deliver(peer, {netMessageLeave});
  EXPECT_EQ(s.theArena()->players[1], nullptr);
  EXPECT_NE(s.theArena()->players[0], nullptr);
  EXPECT_EQ(player_count(), 2);
}

// On a client only the host's id leads to the host-left state, by a leave
// message of the host or by the engine's report that the host's player is gone.
TEST_F(NetGame, HostGoneOnTheClient) {
  FigureScene s(2, world_gameLan, kOpen);
  world* w = s.theWorld();
  NetTestPeer host;
  peerHostsAndEngineJoins(host);
  netRegisterHandlers();
  w->netClient = 1;
  player_at(0).netId = static_cast<i32>(host.id);
  player_at(1).netId = static_cast<i32>(ZXnetOwnId());
  const struct {
    const char* what;
    bool leaveMessage;
    u32 id;
    bool hostLeft;
  } cases[] = {
      {"the host leaves", true, 0, true},
      {"the host's player is gone", false, host.id, true},
      {"another player is gone", false, host.id + 7, false},
      {"this machine's player is gone", false, ZXnetOwnId(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    world_setState(w, world_stateLanPlayRound);
    if (c.leaveMessage) {
      deliver(host, {netMessageLeave});
    } else {
      Bytes m;
      m.i(static_cast<i32>(c.id));
      ZS_netevent_dispatch(PLnetSystemSender, netMessagePlayerGone, 4, m.b.data());
    }
    EXPECT_EQ(w->stateId == world_stateHostLeft, c.hostLeft);
  }
}

}  // namespace
