// The round check, the Hero rules, message 7 and the level exit.
#include <gtest/gtest.h>

#include <vector>

#include "engine/net/net_receive.h"
#include "engine/script/objects.h"
#include "game/arena/arena.h"
#include "game/arena/level_exit.h"
#include "game/arena/round_check.h"
#include "game/figures/player_figure.h"
#include "game/network/netevent_round_end.h"
#include "game/world/world.h"
#include "tests/figure_scene.h"
#include "tests/support/net_engine.h"

namespace {

using kftest::FigureScene;

// The tests put scores, captors and play states straight into the figures, then call the arena's
// or the exit's slots and compare the results. A round check gives -1 without player figures, 0
// while the round goes on and 1 when the point limit ends it. Limit, mode and client flag live in
// the world that the scene creates, so they are set after the scene and before the call. The last
// two tests send the round's end through a real network session, once with the engine as host and
// once as client.
const std::initializer_list<const char*> kOpen = {"#######", "#.....#", "#.....#", "#.....#", "#######"};

// The arena is passed twice: first to look up the slot's function in its class, then as the object
// that the function works on.
i32 check(arena* a) { return ZS_slotAs<i32(ZS_object*)>(a, arena_slotCheckRoundEnd)(a); }
i32 mayReturn(arena* a, ZS_object* f) { return ZS_slotAs<i32(ZS_object*, ZS_object*)>(a, arena_slotMayHeroReturn)(a, f); }
i32 victims(arena* a, ZS_object* f) { return ZS_slotAs<i32(ZS_object*, ZS_object*)>(a, arena_slotVictimCount)(a, f); }

TEST(RoundCheck, PointLimitByGameType) {
  struct Case {
    i32 type;
    bool client;
    i32 scores[2];
    i32 result;
    bool shielded;
  };
  // The limit is 100, so 99 goes on and 100 ends the round. The result is a flag, not a count: two
  // figures over the limit still give 1. A client leaves the decision to the host and gets 0 even
  // at 150, and a single-player game has no limit.
  const Case cases[] = {
      {world_gameLocal, false, {99, 10}, 0, false},
      {world_gameLocal, false, {100, 10}, 1, false},
      {world_gameLocal, false, {100, 150}, 1, false},
      {world_gameLan, false, {100, 150}, 1, true},
      {world_gameInternet, false, {100, 0}, 1, true},
      {world_gameLan, true, {100, 150}, 0, false},
      {world_gameSingle, false, {500, 0}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 10 + c.client);
    FigureScene s(2, c.type, kOpen);
    world* w = s.theWorld();
    w->pointLimit = 100;
    w->netClient = c.client ? 1 : 0;
    player_figure* f[2] = {s.figure(0, 1, 1), s.figure(1, 3, 3)};
    for (i32 i = 0; i < 2; ++i) {
      f[i]->score = c.scores[i];
      // Cleared so that a shield of 5 afterwards can only come from the check. In a network game
      // every figure at the limit gets it, not just the first.
      f[i]->shieldTime = 0.0f;
    }
    EXPECT_EQ(check(s.theArena()), c.result);
    for (player_figure* p : f) {
      if (p->score >= 100) {
        EXPECT_EQ(p->shieldTime, c.shielded ? 5.0f : 0.0f);
      }
    }
  }
}

TEST(RoundCheck, OutOfPlayFiguresStillCountOnlyNoFigureEndsIt) {
  FigureScene s(2, world_gameLocal, kOpen);
  s.theWorld()->pointLimit = 100;
  arena* a = s.theArena();
  EXPECT_EQ(check(a), -1) << "no player figure at all";
  player_figure* f = s.figure(0, 1, 1);
  // With 200 points against a limit of 100, a figure in play would end the round.
  f->outOfPlay = 1;
  f->score = 200;
  EXPECT_EQ(check(a), 0) << "out of play: no limit, but still a player";
}

TEST(RoundCheck, SinglePlayerWithoutMonstersOpensTheFirstExitEveryFrame) {
  FigureScene s(1, world_gameSingle, kOpen);
  arena* a = s.theArena();
  s.figure(0, 1, 1);
  level_exit* exits[2];
  for (i32 i = 0; i < 2; ++i) {
    exits[i] = static_cast<level_exit*>(ZS_obj_create(level_exit_class()));
    level_exit_init(exits[i], a->scenery, 3 + i, 1);
  }
  EXPECT_EQ(check(a), 0);
  EXPECT_EQ(exits[0]->active, 1);
  EXPECT_EQ(exits[0]->animation, level_exit_animOpening);
  EXPECT_EQ(exits[0]->announced, 1);
  EXPECT_EQ(exits[1]->active, 0);
  // The check opens it again every frame: the opening runs on into the open loop.
  for (i32 i = 0; i < 40; ++i) {
    s.frame();
    check(a);
  }
  EXPECT_EQ(exits[0]->stateId, level_exit_stateIdle);
  // If each repeated activation restarted the opening, the animation would never get as far as the
  // open loop.
  EXPECT_EQ(exits[0]->animation, level_exit_animOpen);
}

TEST(RoundCheck, HeroOfTheDay) {
  FigureScene s(4, world_gameLocal, kOpen);
  s.theWorld()->mpMode = 5;
  arena* a = s.theArena();
  player_figure* f[4];
  for (i32 i = 0; i < 4; ++i) f[i] = s.figure(i, 1 + i, 2);
  // Player 1 took player 2; players 0, 1 and 3 are in play.
  f[2]->outOfPlay = 1;
  f[2]->capturedBy = 1;
  EXPECT_EQ(mayReturn(a, f[2]), 0) << "its captor is in play";
  EXPECT_EQ(victims(a, f[1]), 1);
  EXPECT_EQ(victims(a, f[0]), 0);
  // Player 3 takes the captor: player 2 may come back.
  f[1]->outOfPlay = 1;
  f[1]->capturedBy = 3;
  EXPECT_EQ(mayReturn(a, f[2]), 1);
  EXPECT_EQ(mayReturn(a, f[1]), 0) << "its captor is in play";
  // Only player 0 left in play: every waiting figure is released at once.
  f[3]->outOfPlay = 1;
  f[3]->capturedBy = 0;
  // The captor, player 0, is in play, which would normally mean no. The answer is yes because
  // nobody else is left. This query also changes state: it sets the release flag of the other
  // waiting figures, so the flags can only be checked after it.
  EXPECT_EQ(mayReturn(a, f[3]), 1);
  EXPECT_EQ(f[1]->releaseFlag, 1);
  EXPECT_EQ(f[2]->releaseFlag, 1);
  EXPECT_EQ(f[3]->releaseFlag, 0) << "the one released now keeps no flag";
  EXPECT_EQ(mayReturn(a, f[1]), 1);
  // The query uses up the flag that the previous one set.
  EXPECT_EQ(f[1]->releaseFlag, 0);
  EXPECT_EQ(mayReturn(a, nullptr), 0);
  EXPECT_EQ(victims(a, nullptr), 0);
}

TEST(LevelExit, OpensForFiguresOnly) {
  FigureScene s(1, world_gameSingle, {"#######", "#.....#", "#.....#", "#######"});
  arena* a = s.theArena();
  level_exit* exit = static_cast<level_exit*>(ZS_obj_create(level_exit_class()));
  level_exit_init(exit, a->scenery, 3, 1);
  arena_setObject(a, 3, 1, exit);
  arena_addObject(a, exit);
  player_figure* f = s.figure(0, 1, 1);
  f->score = 7;
  f->bombsLaid = 3;
  s.frame();
  EXPECT_EQ(arena_objectAt(a, 3, 1), nullptr) << "it leaves the object grid";
  // Calls the touch slot directly, so the figure can stay in its cell and no frame has to pass
  // between touches.
  auto touch = [&](ZS_object* other) { ZS_slotAs<void(ZS_object*, ZS_object*)>(exit, base_slotTouch)(exit, other); };
  touch(f);
  EXPECT_EQ(f->score, 7) << "not open yet";
  level_exit_activate(exit);
  ZS_object* bomb = ZS_obj_create(base_class());
  touch(bomb);
  EXPECT_EQ(f->score, 7);
  touch(f);
  // The exit adds 100 to the 7 points the figure had.
  EXPECT_EQ(f->score, 107);
  // The player's record holds 107, not 7, so the bonus is added before the score is copied.
  EXPECT_EQ(player_at(0).roundPoints, 107);
  EXPECT_EQ(player_at(0).roundBombs, 3);
  EXPECT_EQ(exit->stateId, level_exit_stateClosing);
  EXPECT_EQ(s.theWorld()->levelIndex, 1) << "the world took the exit";
  touch(f);
  EXPECT_EQ(f->score, 107) << "once";
  for (i32 i = 0; i < 60; ++i) s.frame();
  EXPECT_EQ(exit->frame, exit->lastFrame);
  // Once closed, the animation is held on its last frame: the range has shrunk to that single
  // frame.
  EXPECT_EQ(exit->firstFrame, exit->lastFrame);
}

// Adds nothing to the network fixture but a suite name of its own.
class RoundEndMessage : public NetEngineTest {};

TEST_F(RoundEndMessage, BytesAndTheClientsFiguresFinished) {
  FigureScene s(2, world_gameLan, kOpen);
  player_figure* f[2] = {s.figure(0, 1, 1), s.figure(1, 3, 1)};
  NetTestPeer peer;
  engineHostsAndPeerJoins(peer);
  // Two figures at the limit in one frame: one message 7.
  s.theWorld()->pointLimit = 100;
  f[0]->score = f[1]->score = 100;
  EXPECT_EQ(check(s.theArena()), 1);
  std::vector<std::vector<u8>> data;
  for (const NetTestMessage& m : peer.collect(poll, 300))
    if (NetTestIsData()(m)) data.push_back(m.data);
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0], (std::vector<u8>{7, 0, 0, 0, 0}));

  // The hosting machine takes no message 7, even one that claims to be it.
  ZS_object* receiver = ZS_obj_create(netevent_round_end_class());
  netevent_round_end_init(static_cast<netevent_round_end*>(receiver));
  // The world now claims to be a client while the engine still hosts the session. The refusal must
  // therefore depend on the session, not on this flag.
  s.theWorld()->netClient = 1;
  ASSERT_EQ(peer.send(PLnetAllPlayers, {7, 0, 0, 0, 0}), PLnetOk);
  // Waits until the receiver has counted the message. Without this, the check below could pass
  // merely because nothing had arrived yet.
  ASSERT_TRUE(NetTestKeepUp(3000, [&] {
    ZXnetReceive();
    return static_cast<netevent_round_end*>(receiver)->received == 1;
  }));
  EXPECT_EQ(f[0]->finished, 0);
  // The flag was set only for this check and goes back to 0 before the test ends.
  s.theWorld()->netClient = 0;
  ZS_obj_delete(receiver);
}

TEST_F(RoundEndMessage, AClientsFiguresFinishWhenTheHostSaysSo) {
  FigureScene s(2, world_gameLan, kOpen);
  player_figure* f[2] = {s.figure(0, 1, 1), s.figure(1, 3, 1)};
  NetTestPeer host;
  peerHostsAndEngineJoins(host);
  // The flag and the message bytes are the same as in the test above. Only the engine's role in
  // the session differs, and this time the figures finish.
  s.theWorld()->netClient = 1;
  ZS_object* receiver = ZS_obj_create(netevent_round_end_class());
  netevent_round_end_init(static_cast<netevent_round_end*>(receiver));
  ASSERT_EQ(host.send(PLnetAllPlayers, {7, 0, 0, 0, 0}), PLnetOk);
  ASSERT_TRUE(NetTestKeepUp(3000, [&] {
    host.collect({}, 0);
    ZXnetReceive();
    return static_cast<netevent_round_end*>(receiver)->received == 1;
  }));
  // One message finishes both figures, although neither has reached a point limit here: the client
  // takes the host's word and does not check the scores.
  EXPECT_EQ(f[0]->finished, 1);
  EXPECT_EQ(f[1]->finished, 1);
  s.theWorld()->netClient = 0;
  ZS_obj_delete(receiver);
}

}  // namespace
