// The game's network messages through real sockets on 127.0.0.1: the
// engine's network module with the game's world on one side, a NetTestPeer
// as the other machine sending hand-made messages.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "engine/net/net_message.h"
#include "engine/net/net_session.h"
#include "engine/script/key_queue.h"
#include "engine/script/objects.h"
#include "engine/script/objrefs.h"
#include "frontend/screens/front_end.h"
#include "frontend/widgets/menu_list.h"
#include "game/arena/arena.h"
#include "game/arena/model_ids.h"
#include "game/bombs/bomb_dummy.h"
#include "game/bombs/destructible_block.h"
#include "game/bombs/timed_bomb.h"
#include "game/bombs/upgrade_item.h"
#include "game/figures/player_figure.h"
#include "game/network/chat_input.h"
#include "game/network/chat_window.h"
#include "game/network/net_game.h"
#include "game/network/netevent_arena_layout.h"
#include "game/network/netevent_game_setup.h"
#include "game/network/netevent_leave.h"
#include "game/network/netevent_round_state.h"
#include "game/network/netevent_scores.h"
#include "game/world/world.h"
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
  // Another machine joins the session the peer hosts, the engine (a client) running meanwhile.
  static void alsoJoins(NetTestPeer& peer, const char* name, NetTestPeer& host) {
    ASSERT_TRUE(peer.initialize("127.0.0.1"));
    ASSERT_TRUE(peer.joinFirst(NetTestGame, name, [&] {
      host.collect({}, 0);
      ZXnetReceive();
    }));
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
  const i32 types[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 240};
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

// A third machine's player gets that machine's id by the join tag its
// network name starts with: never the host's, whose name ("0003Hoster")
// starts with digits too, nor a member's whose name has no four-digit tag.
TEST_F(NetGame, JoinTagsMapToTheTaggedMembersOnly) {
  FigureScene s(1, world_gameLan, kOpen);
  NetTestPeer host;
  peerHostsAndEngineJoins(host);
  NetTestPeer third, untagged;
  ASSERT_NO_FATAL_FAILURE(alsoJoins(third, "0003Third", host));
  ASSERT_NO_FATAL_FAILURE(alsoJoins(untagged, "7Upx", host));
  ASSERT_TRUE(NetTestKeepUp(3000, [&] {
    third.collect({}, 0);
    untagged.collect({}, 0);
    ZXnetPlayerEnumRefresh();
    u32 id = 0;
    return ZXnetPlayerEnum(3, &id) != nullptr;
  })) << "the four members listed";
  netRegisterHandlers();
  Bytes m;
  m.i(1).i(19).i(2);
  entry(m, "SEVEN", 0xa000f002, 1, 0, 7, 0, -1);
  entry(m, "THIRD", 0xa000f002, 1, 0, 3, 0, -1);
  entry(m, "HOSTER", 0xa000f000, 0, 1, 3, 0, -1);
  m.i(200).i(3).i(5).i(0);
  deliver(host, stream(1, m.b));
  ASSERT_EQ(player_count(), 3);
  EXPECT_EQ(static_cast<u32>(player_at(0).netId), host.id);
  EXPECT_EQ(static_cast<u32>(player_at(1).netId), third.id);
  EXPECT_EQ(player_at(2).netId, 0) << "no member is tagged 0007";
}

// Forged and malformed messages leave the client as it was.
TEST_F(NetGame, ForgedAndMalformedMessagesChangeNothing) {
  FigureScene s(2, world_gameLan, kOpen);
  world* w = s.theWorld();
  NetTestPeer host;
  peerHostsAndEngineJoins(host);
  NetTestPeer intruder;
  ASSERT_NO_FATAL_FAILURE(alsoJoins(intruder, "0009Mallory", host));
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
  m.i(3).f(2.5f).f(1.5f).f(7.0f);  // the level's block there takes the host's hidden kind
  m.f(3.5f).f(2.5f).f(4.0f);        // a new block hiding kind 4
  m.f(50.5f).f(1.5f).f(4.0f);       // outside the arena: skipped
  m.f(0.0f).f(0.0f);                // a crown at x = 0 is a crown
  deliver(host, stream(2, m.b));
  EXPECT_EQ(f[0]->position[0], 5.5f);
  EXPECT_EQ(f[0]->position[2], 2.5f);
  EXPECT_EQ(f[1]->position[0], 0.0f) << "beyond the sent positions";
  EXPECT_EQ(hiddenAt(a, 2, 1), 7);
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

void recordBomb(arena* a, i32 x, i32 y, i32 player, i32 hold, i32 range, i32 what) {
  ZS_slotAs<void(ZS_object*, i32, i32, i32, i32, i32, i32)>(a, arena_slotRecordBombEvent)(a, x, y, player, hold, range,
                                                                                           what);
}

// A round state with no figures, the given bomb events ({x, y, owner, hold,
// range, what}), bomb positions and explode events.
std::vector<u8> roundState(std::initializer_list<std::array<i32, 6>> bombs,
                           std::initializer_list<std::array<f32, 3>> positions = {},
                           std::initializer_list<std::array<i32, 2>> explodes = {}) {
  Bytes m;
  m.i(0).i(0).i(static_cast<i32>(bombs.size()));
  for (const auto& b : bombs)
    for (i32 v : b) m.i(v);
  m.i(static_cast<i32>(positions.size()));
  for (const auto& p : positions)
    for (f32 v : p) m.f(v);
  m.i(static_cast<i32>(explodes.size()));
  for (const auto& e : explodes) m.i(e[0]).i(e[1]);
  return stream(3, m.b);
}

// A local-figure list with an empty entry in the middle: P counts the present
// figures; each event list is sent once.
TEST_F(NetGame, RoundStateBytesOfTheSender) {
  FigureScene s(3, world_gameLan, kOpen);
  arena* a = s.theArena();
  player_figure* f0 = s.figure(0, 1, 1);
  player_figure* f2 = s.figure(2, 3, 2);
  ZS_vec_grow(&a->localPlayers, ZS_objrefElem.words(), 3);
  ZS_objref_assign(&ZS_vec_at<ZS_objref>(a->localPlayers, 0), f0);
  ZS_objref_assign(&ZS_vec_at<ZS_objref>(a->localPlayers, 2), f2);
  f0->lastKiller = 2;
  f2->hasCrown = 1;
  f2->score = 40;
  player_at(2).roundDeaths = 3;
  recordBomb(a, 4, 2, 0, 0, 3, 0);
  const f32 rolling[3] = {2.25f, 0.0f, 1.75f};
  ZS_slotAs<void(ZS_object*, const f32*)>(a, arena_slotRecordBombPosition)(a, rolling);
  ZS_slotAs<void(ZS_object*, i32, i32)>(a, arena_slotRecordExplodeEvent)(a, 5, 1);
  NetTestPeer peer;
  engineHostsAndPeerJoins(peer);
  netSendRoundState();
  netSendRoundState();
  Bytes m;
  m.i(2);
  for (player_figure* f : {f0, f2}) {
    m.i(f->playerIndex).f(f->position[0]).f(f->position[1]).f(f->position[2]).f(f->angle[1]).f(f->scale);
    m.f(f->firstFrame).f(f->frame).f(f->lastFrame).i(f->score);
    m.i(f == f0 ? 2 : -1).i(f == f0 ? 0 : 3).i(f == f0 ? 0 : 1).i(0);
  }
  Bytes second = m;
  second.b[4 + 40] = 0xFF;  // the kill credit went with the first message
  for (int k = 1; k < 4; ++k) second.b[4 + 40 + k] = 0xFF;
  m.i(0).i(1).i(4).i(2).i(0).i(0).i(3).i(0).i(1).f(2.25f).f(0.0f).f(1.75f).i(1).i(5).i(1);
  second.i(0).i(0).i(0).i(0);
  std::vector<std::vector<u8>> got;
  NetTestKeepUp(3000, [&] {
    for (auto& msg : peer.collect(poll, 0))
      if (NetTestIsData()(msg)) got.push_back(msg.data);
    return got.size() >= 2;
  });
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], stream(3, m.b));
  EXPECT_EQ(got[1], stream(3, second.b));
  EXPECT_EQ(f0->lastKiller, -1);
}

class RoundStateOnTheClient : public NetGame {
 protected:
  // Player 0 plays here, player 1 at the host.
  void start(FigureScene& s, NetTestPeer& host) {
    owner = s.figure(1, 3, 1);
    s.figure(0, 1, 2);
    peerHostsAndEngineJoins(host);
    netRegisterHandlers();
    s.theWorld()->netClient = 1;
    player_at(1).remote = 1;
    player_at(1).netId = static_cast<i32>(host.id);
    player_at(0).netId = static_cast<i32>(ZXnetOwnId());
  }
  player_figure* owner = nullptr;
};

ZS_object* bombAt(arena* a, i32 x, i32 y) { return arena_bombAt(a, x, y); }
bool exploding(ZS_object* bomb) { return bomb && bomb->stateId == timed_bomb_stateExplode; }

TEST_F(RoundStateOnTheClient, BombsWaitForTheirOwnersReport) {
  FigureScene s(2, world_gameLan, kOpen);
  arena* a = s.theArena();
  NetTestPeer host;
  start(s, host);
  deliver(host, roundState({{2, 1, 1, 0, 3, 0}, {4, 2, 0, 0, 3, 0}}));
  auto* waiting = static_cast<timed_bomb*>(bombAt(a, 2, 1));
  ASSERT_NE(waiting, nullptr);
  EXPECT_FALSE(exploding(waiting));
  EXPECT_EQ(waiting->fuse, 100.0f);
  EXPECT_EQ(waiting->explosionRecorded, 1);
  EXPECT_EQ(bombAt(a, 4, 2), nullptr) << "a bomb of this machine's player comes from no other";
  s.frames(10);
  EXPECT_FALSE(exploding(bombAt(a, 2, 1))) << "it does not go off by itself";
  // The owner's explosion report replaces it by one that goes off at once.
  const i32 laid = owner->bombsLaid;
  deliver(host, roundState({{2, 1, 1, 0, 3, 1}}));
  ASSERT_NE(bombAt(a, 2, 1), nullptr);
  EXPECT_NE(bombAt(a, 2, 1), waiting);
  EXPECT_TRUE(exploding(bombAt(a, 2, 1)));
  EXPECT_EQ(owner->bombsLaid, laid + 1);
}

// A waiting bomb that a chain reaction here set off already explodes once:
// its owner's later report of it does nothing.
TEST_F(RoundStateOnTheClient, ABombSetOffHereExplodesOnce) {
  FigureScene s(2, world_gameLan, kOpen);
  arena* a = s.theArena();
  NetTestPeer host;
  start(s, host);
  const struct {
    const char* what;
    std::vector<u8> report;
  } cases[] = {
      {"an exploded report", roundState({{4, 1, 1, 0, 2, 1}})},
      {"an explode event", roundState({}, {}, {{{4, 1}}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    deliver(host, roundState({{4, 1, 1, 0, 2, 0}}));
    ZS_object* bomb = bombAt(a, 4, 1);
    ASSERT_NE(bomb, nullptr);
    ZS_state_set_by_id(bomb, timed_bomb_lookupState, timed_bomb_stateExplode);
    const i32 laid = owner->bombsLaid;
    deliver(host, c.report);
    EXPECT_EQ(bombAt(a, 4, 1), bomb) << "not replaced by a second explosion";
    EXPECT_EQ(owner->bombsLaid, laid);
    s.frames(60);
    EXPECT_EQ(bombAt(a, 4, 1), nullptr);
  }
}

TEST_F(RoundStateOnTheClient, DummiesFiguresAndForgedRecords) {
  FigureScene s(2, world_gameLan, kOpen);
  NetTestPeer host;
  start(s, host);
  deliver(host, roundState({}, {{1.0f, 0.0f, 1.0f}, {2.0f, 0.0f, 1.0f}, {3.0f, 0.0f, 1.0f}}));
  EXPECT_EQ(objectsOf(bomb_dummy_class()), 3);
  deliver(host, roundState({}, {{1.5f, 0.0f, 1.0f}}));
  EXPECT_EQ(objectsOf(bomb_dummy_class()), 1) << "the sender's earlier dummies are replaced";

  // Figure records: for the host's player it applies; for this machine's
  // player, an index past the table, or a position that is no number, not.
  player_figure* here = static_cast<player_figure*>(static_cast<ZS_object*>(s.theArena()->players[0]));
  const f32 hereX = here->position[0];
  auto record = [](Bytes& m, i32 index, f32 x) {
    m.i(index).f(x).f(0.0f).f(1.5f).f(90.0f).f(1.0f).f(0.0f).f(0.25f).f(1.0f).i(70).i(-1).i(2).i(0).i(0);
  };
  Bytes m;
  m.i(4);
  record(m, 1, 4.5f);
  record(m, 0, 5.5f);
  record(m, 9, 5.5f);
  record(m, 1, std::nanf(""));
  m.i(0).i(0).i(0).i(0);
  deliver(host, stream(3, m.b));
  EXPECT_EQ(owner->position[0], 4.5f);
  EXPECT_EQ(owner->angle[1], 90.0f);
  EXPECT_EQ(owner->frame, 0.25f);
  EXPECT_EQ(owner->firstFrame, 0.25f);
  EXPECT_EQ(owner->lastFrame, 0.25f);
  EXPECT_EQ(owner->score, 70);
  EXPECT_EQ(player_at(1).roundDeaths, 2);
  EXPECT_EQ(here->position[0], hereX);
  // P = 11 is refused whole.
  Bytes eleven;
  eleven.i(11);
  for (int k = 0; k < 11; ++k) record(eleven, 1, 2.5f);
  eleven.i(0).i(0).i(0).i(0);
  deliver(host, stream(3, eleven.b));
  EXPECT_EQ(owner->position[0], 4.5f);
}

std::vector<u8> pause(i32 value) {
  Bytes m;
  m.i(value);
  std::vector<u8> bytes = {netMessagePause};
  bytes.insert(bytes.end(), m.b.begin(), m.b.end());
  return bytes;
}

std::vector<u8> chat(const char* from, const char* text, const char* to, i32 recipient);

// A machine that owns no player record (a spectator that joined during the
// game) is not obeyed, and a playing machine only within what its figures
// can do: each case leaves the host's waiting bomb, the pause and the chat as
// they were.
TEST_F(RoundStateOnTheClient, ForgedEventsOfAMachineOrBeyondAFiguresLimitsChangeNothing) {
  FigureScene s(2, world_gameLan, {"#######", "#.....#", "#.#...#", "#######"});
  arena* a = s.theArena();
  NetTestPeer host;
  start(s, host);
  NetTestPeer intruder;
  ASSERT_NO_FATAL_FAILURE(alsoJoins(intruder, "0009Mallory", host));
  ZS_str_set(player_at(0).name, "A");
  ZS_str_set(player_at(1).name, "B");
  deliver(host, roundState({{2, 1, 1, 0, 3, 0}}));
  ZS_object* waiting = bombAt(a, 2, 1);
  ASSERT_NE(waiting, nullptr);
  const struct {
    const char* what;
    bool fromIntruder;
    std::vector<u8> bytes;
  } cases[] = {
      {"a kick from a machine without a player", true, roundState({{2, 1, 1, 0, 3, -1}})},
      {"a bomb of the host's player sent by another machine", true, roundState({{4, 1, 1, 0, 3, 0}})},
      {"a pause from a machine without a player", true, pause(1)},
      {"chat from a machine without a player", true, chat("B", "hi", "", -1)},
      {"chat under another machine's player's name", false, chat("A", "hi", "", -1)},
      {"a bomb on the outer wall", false, roundState({{0, 0, 1, 0, 3, 0}})},
      {"a bomb on a pillar", false, roundState({{2, 2, 1, 0, 3, 0}})},
      {"an exploding bomb on a pillar", false, roundState({{2, 2, 1, 0, 3, 1}})},
      {"a flame range of 9", false, roundState({{4, 1, 1, 0, 9, 0}})},
      {"a flame range of 0", false, roundState({{4, 1, 1, 0, 0, 0}})},
      {"a negative fuse hold", false, roundState({{4, 1, 1, -1, 3, 0}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    deliver(c.fromIntruder ? intruder : host, c.bytes, c.fromIntruder ? &host : nullptr);
    EXPECT_EQ(bombAt(a, 2, 1), waiting);
    EXPECT_EQ(objectsOf(timed_bomb_class()), 1);
    EXPECT_EQ(a->pauseFlag, 0);
    EXPECT_EQ(a->chatWindow, nullptr);
  }
  // From the host's machine: any value but 0 pauses as 1, which the local
  // toggle (1 - flag) lifts; chat under its own player's name shows.
  deliver(host, pause(2));
  EXPECT_EQ(a->pauseFlag, 1);
  deliver(host, chat("B", "hi", "", -1));
  EXPECT_NE(a->chatWindow, nullptr);
  // Nine bombs at once: a figure has at most eight lying.
  deliver(host, roundState({{1, 1, 1, 0, 3, 0}, {2, 1, 1, 0, 3, 0}, {3, 1, 1, 0, 3, 0}, {4, 1, 1, 0, 3, 0},
                            {5, 1, 1, 0, 3, 0}, {1, 2, 1, 0, 3, 0}, {3, 2, 1, 0, 3, 0}, {4, 2, 1, 0, 3, 0},
                            {5, 2, 1, 0, 3, 0}}));
  EXPECT_EQ(objectsOf(timed_bomb_class()), 8);
  EXPECT_EQ(bombAt(a, 5, 2), nullptr);
}

std::string lineOf(const chat_window* w, i32 k) {
  const ZS_string* t = w->lines[k];
  return std::string(t->chars(), ZS_str_len(t));
}

std::vector<u8> chat(const char* from, const char* text, const char* to, i32 recipient) {
  Bytes m;
  m.s(from).s(text).s(to).i(recipient);
  std::vector<u8> bytes = {netMessageChat};
  bytes.insert(bytes.end(), m.b.begin(), m.b.end());
  return bytes;
}

// Lines for everybody, for a player of this machine (by name and join tag;
// two local records of that name show it twice) and for others.
TEST_F(NetGame, ChatLinesReachTheirRecipients) {
  FigureScene s(3, world_gameLan, kOpen);
  arena* a = s.theArena();
  NetTestPeer peer;
  engineHostsAndPeerJoins(peer);
  netRegisterHandlers();
  const char* names[] = {"ANNA", "ANNA", "BOB"};
  for (i32 i = 0; i < 3; ++i) {
    ZS_str_set(player_at(i).name, names[i]);
    player_at(i).joinTag = i < 2 ? 12 : 40;
    player_at(i).remote = i < 2 ? 0 : 1;
  }
  player_at(2).netId = static_cast<i32>(peer.id);
  deliver(peer, chat("BOB", "to the others", "BOB", 12));
  EXPECT_EQ(a->chatWindow, nullptr) << "no record here has that name";
  deliver(peer, chat("BOB", "hello", "", -1));
  ASSERT_NE(a->chatWindow, nullptr);
  auto* w = static_cast<chat_window*>(static_cast<ZS_object*>(a->chatWindow));
  EXPECT_EQ(lineOf(w, 8), "BOB:");
  EXPECT_EQ(lineOf(w, 9), "hello");
  deliver(peer, chat("BOB", "psst", "ANNA", 12));
  EXPECT_EQ(lineOf(w, 6), "BOB:");
  EXPECT_EQ(lineOf(w, 7), "psst");
  EXPECT_EQ(lineOf(w, 9), "psst") << "once for each of the two ANNAs";
  deliver(peer, chat("BOB", "wrong machine", "ANNA", 13));
  EXPECT_EQ(lineOf(w, 9), "psst");
}

// Three quick messages leave the last two in the four shown lines; eight
// seconds without a line clear them.
TEST_F(NetGame, ChatWindowShowsTwoMessagesForEightSeconds) {
  FigureScene s(1, world_gameLan, kOpen);
  ZS_object* o = ZS_obj_create(chat_window_class());
  auto* w = static_cast<chat_window*>(chat_window_init(static_cast<chat_window*>(o)));
  for (const char* text : {"one", "two", "three"}) {
    chat_window_addLine(w, ZS_str_temp("X:", 2));
    chat_window_addLine(w, ZS_str_temp(text, std::strlen(text)));
  }
  EXPECT_EQ(lineOf(w, 6), "X:");
  EXPECT_EQ(lineOf(w, 7), "two");
  EXPECT_EQ(lineOf(w, 9), "three");
  EXPECT_EQ(lineOf(w, 5), "one") << "kept, not shown";
  // Frame times as the frame loop hands them out, summed until the lines clear.
  f32 shown = 0.0f;
  while (lineOf(w, 9) == "three" && shown < 20.0f) {
    s.frame(50);
    shown += ZS_frame_dt;
  }
  EXPECT_NEAR(shown, 8.0f, 0.06f);
  for (i32 k = 6; k < 10; ++k) EXPECT_EQ(lineOf(w, k), "") << k;
  EXPECT_EQ(lineOf(w, 3), "two");
  EXPECT_EQ(w->fadeTimer, 0.0f);
  ZS_obj_delete(o);
}

// A real front end on the test world, for the screens the network flow shows.
struct FrontEndOn {
  world* w;
  ZS_object* own;
  front_end* fe;
  explicit FrontEndOn(world* in) : w(in), own(in->frontEnd) {
    fe = static_cast<front_end*>(ZS_obj_create(front_end_class()));
    ZS_slotAs<ZS_object*(ZS_object*)>(fe, ZS_slotInit)(fe);
    ZS_objref_assign(&w->frontEnd, fe);
  }
  ~FrontEndOn() {
    ZS_objref_assign(&w->frontEnd, own);
    ZS_obj_delete(fe);
  }
};

menu_list* newPage() {
  auto* m = static_cast<menu_list*>(ZS_obj_create(menu_list_class()));
  menu_list_init(m);
  return m;
}

// The host's results-done message makes a client's results screen go on.
TEST_F(NetGame, ResultsDoneLetsTheClientsScreenGoOn) {
  FigureScene s(2, world_gameLan, kOpen);
  world* w = s.theWorld();
  NetTestPeer host;
  peerHostsAndEngineJoins(host);
  netRegisterHandlers();
  w->netClient = 1;
  FrontEndOn on(w);
  front_end* fe = on.fe;
  const struct {
    const char* what;
    u32 state;
    i32 matchOver, finalShown;
    bool goesOn, tableKept;
  } cases[] = {
      {"the LAN results screen", front_end_stateLanResultsScreen, 1, 1, true, false},
      {"the internet results screen", front_end_stateInetResultsScreen, 0, 0, true, false},
      {"another screen, the final table", front_end_stateMainMenuWait, 1, 1, false, true},
      {"another screen, a round's table", front_end_stateMainMenuWait, 1, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    menu_list* menu = newPage();
    ZS_objref_assign(&fe->menu, menu);
    ZS_objref_assign(&fe->resultsTable, newPage());
    fe->matchOver = c.matchOver;
    fe->finalShown = c.finalShown;
    ZS_state_set_by_id(fe, front_end_lookupState, c.state);
    deliver(host, {netMessageResultsDone, 0, 0, 0, 0});
    EXPECT_EQ(menu->chosen, c.goesOn ? 0 : -1);
    if (c.goesOn) {
      EXPECT_GE(fe->timeInState, 0.25f);
    }
    EXPECT_EQ(fe->resultsTable != nullptr, c.tableKept);
    ZS_obj_delete(menu);
    if (ZS_object* t = fe->resultsTable) ZS_obj_delete(t);
  }
}

// The chat input through the frame loop: typed keys, the recipient chosen
// with the down key, Enter; what reaches the other machine.
TEST_F(NetGame, ChatInputSendsTheTypedLine) {
  FigureScene s(2, world_gameLan, kOpen);
  NetTestPeer peer;
  engineHostsAndPeerJoins(peer);
  ZS_str_set(player_at(0).name, "ANNA");
  ZS_str_set(player_at(1).name, "BOB");
  player_at(1).remote = 1;
  player_at(1).joinTag = 40;
  const std::string longLine(35, 'a');
  const struct {
    const char* what;
    std::string typed;
    bool toBob;
    bool sent;
    std::string arrives;
  } cases[] = {
      {"to all", "hi", false, true, "HI"},  // the line editor writes capitals
      {"to BOB", "yo", true, true, "YO"},
      {"more than 30 characters", longLine, false, true, std::string(30, 'A')},
      {"Enter on an empty line", "", false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* input = static_cast<chat_input*>(ZS_obj_create(chat_input_class()));
    chat_input_init(input, s.theArena());
    s.frames(2);
    ASSERT_EQ(input->stateId, chat_input_stateTyping);
    ASSERT_EQ(input->recipients, 2);
    const std::string all(input->recipientNames[0].str()->chars(), ZS_str_len(input->recipientNames[0]));
    if (c.toBob) FigureScene::key(0xD0, true);
    s.frames(40);
    if (c.toBob) FigureScene::key(0xD0, false);
    s.frames(2);
    EXPECT_EQ(input->chosen, c.toBob ? 1 : 0);
    for (char ch : c.typed) {
      ZXkeyPush(static_cast<u8>(ch), 0);
      s.frame();
    }
    ZXkeyPush(13, 0);
    s.frames(3);
    EXPECT_EQ(objectsOf(chat_input_class()), 0) << "Enter closes it";
    std::vector<std::vector<u8>> got;
    for (const NetTestMessage& m : peer.collect(poll, 200))
      if (NetTestIsData()(m)) got.push_back(m.data);
    if (!c.sent) {
      EXPECT_TRUE(got.empty());
      continue;
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], chat("ANNA", c.arrives.c_str(), c.toBob ? "BOB" : all.c_str(), c.toBob ? 40 : -1));
  }
}

TEST_F(NetGame, ChatInputWaitsWithOnlyLocalPlayers) {
  FigureScene s(2, world_gameLan, kOpen);
  auto* input = static_cast<chat_input*>(ZS_obj_create(chat_input_class()));
  chat_input_init(input, s.theArena());
  s.frames(5);
  EXPECT_EQ(input->stateId, ZS_mainStateId);
  EXPECT_EQ(input->recipients, 0);
  ZS_obj_delete(input);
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
  // A screen of the front end in the world's menu field is not the quit
  // dialog: it stays.
  ZS_object* screen = ZS_obj_create(menu_list_class());
  menu_list_init(static_cast<menu_list*>(screen));
  ZS_objref_assign(&s.theWorld()->menu, screen);
  deliver(peer, {netMessageLeave});
  EXPECT_EQ(s.theWorld()->menu, screen);
  EXPECT_EQ(s.theArena()->players[1], nullptr);
  s.theWorld()->quitDialogOpen = 1;  // now it is the quit dialog: it closes
  deliver(peer, {netMessageLeave});
  EXPECT_EQ(s.theWorld()->menu, nullptr);
  EXPECT_EQ(s.theWorld()->quitDialogOpen, 0);
  EXPECT_NE(s.theArena()->players[0], nullptr);
  EXPECT_EQ(player_count(), 2);
  EXPECT_EQ(player_at(1).left, 1);
}

// Every player of the machine that leaves goes; between rounds, without an
// arena, the records are marked as left for the next game set-up to drop.
TEST_F(NetGame, LeaveTakesEveryPlayerOfTheMachine) {
  for (bool inRound : {true, false}) {
    SCOPED_TRACE(inRound ? "in a round" : "between rounds");
    FigureScene s(3, world_gameLan, kOpen);
    for (i32 i = 0; i < 3; ++i) s.figure(i, 1 + i, 1);
    NetTestPeer peer;
    engineHostsAndPeerJoins(peer);
    netRegisterHandlers();
    player_at(0).netId = static_cast<i32>(ZXnetOwnId());
    player_at(1).netId = player_at(2).netId = static_cast<i32>(peer.id);
    arena* a = s.theArena();
    if (!inRound) {
      ZS_obj_delete(a);
      a = nullptr;
    }
    deliver(peer, {netMessageLeave});
    ASSERT_EQ(player_count(), 3);
    EXPECT_EQ(player_at(0).left, 0);
    for (i32 i : {1, 2}) {
      EXPECT_EQ(player_at(i).left, 1) << i;
      if (a != nullptr) EXPECT_EQ(a->players[i], nullptr) << i;
    }
    if (a != nullptr) EXPECT_NE(a->players[0], nullptr);
    netRemoveHandlers();
    ZXnetStop();
  }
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

// A third machine leaves in a round: a client removes its figure as the host
// does and deletes its bomb stand-ins; the host's stay until the arena is
// cleared, which deletes every stand-in.
TEST_F(NetGame, AMachineLeavingTakesItsFigureAndStandInsOnAClient) {
  FigureScene s(3, world_gameLan, kOpen);
  world* w = s.theWorld();
  arena* a = s.theArena();
  for (i32 i = 0; i < 3; ++i) s.figure(i, 1 + i, 1);
  NetTestPeer host;
  peerHostsAndEngineJoins(host);
  NetTestPeer third;
  ASSERT_NO_FATAL_FAILURE(alsoJoins(third, "0007Third", host));
  netRegisterHandlers();
  w->netClient = 1;
  const u32 ids[] = {ZXnetOwnId(), host.id, third.id};
  for (i32 i = 0; i < 3; ++i) {
    player_at(i).netId = static_cast<i32>(ids[i]);
    player_at(i).remote = i == 0 ? 0 : 1;
  }
  // Player 0 is the host's in a game set-up; here the host's is 1.
  std::swap(player_at(0).netId, player_at(1).netId);
  std::swap(player_at(0).remote, player_at(1).remote);
  deliver(third, roundState({}, {{1.0f, 0.0f, 1.0f}, {2.0f, 0.0f, 1.0f}}), &host);
  deliver(host, roundState({}, {{3.0f, 0.0f, 1.0f}}));
  ASSERT_EQ(objectsOf(bomb_dummy_class()), 3);
  deliver(third, {netMessageLeave}, &host);
  EXPECT_EQ(a->players[2], nullptr);
  EXPECT_NE(a->players[0], nullptr);
  EXPECT_NE(a->players[1], nullptr);
  EXPECT_EQ(player_at(2).left, 1);
  EXPECT_NE(w->stateId, world_stateHostLeft);
  EXPECT_EQ(objectsOf(bomb_dummy_class()), 1) << "the host's stand-in stays";
  ZS_slotAs<void(ZS_object*)>(a, arena_slotClear)(a);
  EXPECT_EQ(objectsOf(bomb_dummy_class()), 0);
}

// A client that confirms the table of a round that is not the last waits
// for the next round on its page ("please wait..."), backdrop and all; only
// the table goes.
TEST_F(NetGame, AClientWaitsForTheNextRoundOnItsPage) {
  FigureScene s(2, world_gameLan, kOpen);
  world* w = s.theWorld();
  NetTestPeer host;
  peerHostsAndEngineJoins(host);
  netRegisterHandlers();
  w->netClient = 1;
  FrontEndOn on(w);
  front_end* fe = on.fe;
  ZS_slotAs<void(ZS_object*)>(w, world_slotEnsureMenuBackdrop)(w);
  menu_list* page = newPage();
  ZS_objref_assign(&fe->menu, page);
  ZS_objref_assign(&fe->resultsTable, newPage());
  fe->matchOver = 0;
  ZS_state_set_by_id(fe, front_end_lookupState, front_end_stateLanResultsScreen);
  s.frames(20);
  menu_list_setChosen(page, 0);
  s.frames(2);
  EXPECT_EQ(fe->stateId, front_end_stateLanResultsDone);
  EXPECT_EQ(fe->resultsTable, nullptr);
  EXPECT_EQ(static_cast<ZS_object*>(fe->menu), page);
  EXPECT_NE(w->menuBackdrop, nullptr);
  ZS_obj_delete(page);
}

// The host gone, by what the client is doing: in a round the game is left
// and the server-canceled screen shows; between rounds with another round to
// come the results go, the session closes and the same screen shows; on the
// last round's table the client keeps it and its session.
TEST_F(NetGame, HostLeftByWhatTheClientIsDoing) {
  const struct {
    const char* what;
    bool arena;
    i32 matchOver;
    bool canceled;
  } cases[] = {
      {"in a round", true, 0, true},
      {"between rounds", false, 0, true},
      {"on the last round's table", false, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FigureScene s(2, world_gameLan, kOpen);
    world* w = s.theWorld();
    NetTestPeer host;
    peerHostsAndEngineJoins(host);
    netRegisterHandlers();
    FrontEndOn on(w);
    w->netClient = 1;
    if (!c.arena) ZS_obj_delete(s.theArena());
    menu_list* table = nullptr;
    if (!c.arena) {
      // The round's results are up.
      table = newPage();
      ZS_objref_assign(&on.fe->resultsTable, table);
      ZS_objref_assign(&on.fe->menu, newPage());
      ZS_state_set_by_id(on.fe, front_end_lookupState, front_end_stateLanResultsScreen);
    }
    on.fe->matchOver = c.matchOver;
    world_setState(w, world_stateHostLeft);
    s.frame();
    EXPECT_EQ(on.fe->stateId, c.canceled ? front_end_stateServerCanceled : front_end_stateLanResultsScreen);
    if (c.canceled) EXPECT_EQ(objectsOf(menu_list_class()), 1) << "only the canceled screen's page";
    EXPECT_EQ(on.fe->resultsTable != nullptr, !c.canceled);
    EXPECT_EQ(player_count(), c.canceled ? 0 : 2);
    EXPECT_EQ(w->netClient, c.canceled ? 0 : 1);
    EXPECT_EQ(w->arena, nullptr);
    EXPECT_EQ(objectsOf(netevent_class()) == 0, c.canceled) << "the receivers go with the session";
    if (c.canceled) {
      // Its one item leads to the main menu.
      ASSERT_NE(on.fe->menu, nullptr);
      menu_list_setChosen(static_cast<menu_list*>(static_cast<ZS_object*>(on.fe->menu)), 0);
      s.frame();
      EXPECT_EQ(on.fe->menu, nullptr);
      EXPECT_EQ(w->stateId, world_stateMainMenu);
    } else if (table != nullptr) {
      ZS_obj_delete(table);
    }
  }
}

// A client whose session fails (here: its host vanishes without a word, and
// no receiver could hear of it) leaves the round as if the host had left.
TEST_F(NetGame, AClientWhoseSessionFailsLeavesTheRound) {
  FigureScene s(2, world_gameLan, kOpen);
  s.figure(0, 1, 1);
  s.figure(1, 3, 1);
  world* w = s.theWorld();
  auto host = std::make_unique<NetTestPeer>();
  peerHostsAndEngineJoins(*host);
  FrontEndOn on(w);
  w->netClient = 1;
  world_setState(w, world_stateLanPlayRound);
  s.frames(3);
  ASSERT_EQ(w->stateId, world_stateLanPlayRound);
  host.reset();
  for (int i = 0; i < 200 && on.fe->stateId != front_end_stateServerCanceled; ++i) {
    s.frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(on.fe->stateId, front_end_stateServerCanceled);
  EXPECT_EQ(w->arena, nullptr);
  EXPECT_EQ(w->netClient, 0);
}

}  // namespace
