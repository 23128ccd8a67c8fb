// The local multiplayer rounds of the world, state by state: the player
// records of start_local_mp, the match values of prepare_round, the seeded
// world and arena choice of next_round (and the test level), and the round
// end that removes the arena, its light and its camera after 1.5 s and asks
// for the results once. The arenas are small files written by the test.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/random.h"
#include "engine/script/classes/light.h"
#include "game/arena/arena.h"
#include "game/arena/game_camera.h"
#include "game/arena/light_fader.h"
#include "game/figures/player_figure.h"
#include "tests/support/front_end_fixture.h"
#include "tests/support/temp_folder.h"

using namespace kftest;

namespace {

// Arena n (1..20) of its world: walls around an open 17 x 17 field, named
// after its file.
std::string arenaText(i32 n) {
  std::string s = "test\n" + std::to_string((n - 1) / 5 + 1) + "\nmp-" + std::to_string(n) + "\nBeschreibung\n17\n\n";
  for (i32 row = 0; row < 17; ++row)
    s += std::string(row == 0 || row == 16 ? "#################" : "#...............#") + "\n";
  return s;
}

class LocalRounds : public FrontEndFixture {
 protected:
  TempFolder tmp;
  ScopedCurrentFolder here{tmp.path()};

  void SetUp() override {
    FrontEndFixture::SetUp();
    for (i32 n = 1; n <= 20; ++n) writeFile(tmp / ("mp-" + std::to_string(n) + ".txt"), arenaText(n));
    for (auto& name : st->mpl_name) name.init();
    // Two named slots, the first one left empty: the active players are the named ones.
    ZS_str_set(st->mpl_name[1], "ANNA");
    ZS_str_set(st->mpl_name[4], "BEN");
    st->mplControl[1] = 2, st->mplControl[4] = 5;
    st->mpl_team[1] = 0, st->mpl_team[4] = 1;
    st->point_limit = 3, st->round_limit = 2, st->mlMode = 1;
    w->localPlayerCount = 2;
  }
  void worldFrame(f32 dt = 1.0f / 32) {
    ZS_frame_dt = dt;
    w->timeInState += dt;
    ZS_jump_mark([&] { w->state(w); });
  }
  void enter(int slot, u32 id) {
    ZS_state_set(w, slot, id);
    worldFrame();
  }
  static i32 countOf(const ZS_class& cls) {
    i32 n = 0;
    for (i32 i = 0; ZS_object* obj = ZS_obj_by_index(i); ++i) n += ZS_obj_isa(obj, cls.id()) ? 1 : 0;
    return n;
  }
  // start_local_mp and prepare_round: the round's entry comes next.
  void startMatch() {
    enter(world_slotStartLocalMp, world_stateStartLocalMp);
    ASSERT_EQ(w->stateId, world_statePrepareRound);
    worldFrame();
    ASSERT_EQ(w->stateId, world_stateNextRound);
  }
};

TEST_F(LocalRounds, TheMatchHasARecordPerActivePlayerAndTheSettingsValues) {
  startMatch();
  ASSERT_EQ(player_count(), 2);
  const char* names[] = {"ANNA", "BEN"};
  const i32 figures[] = {2, 5}, teams[] = {0, 1};
  for (i32 i = 0; i < 2; ++i) {
    const player_record& r = player_at(i);
    EXPECT_EQ(std::string(r.name.text, r.name.length), names[i]);
    EXPECT_EQ(r.controlSet, i);
    EXPECT_EQ(r.reserved, -1);
    EXPECT_EQ(r.lives, 3);
    EXPECT_EQ(r.figureModel, static_cast<i32>(0xa000f000u + static_cast<u32>(figures[i])));
    EXPECT_EQ(r.team, teams[i]);
    EXPECT_EQ(r.items[0], -1);
    EXPECT_EQ(r.stock[19], -1);
  }
  EXPECT_EQ(w->pointLimit, 3);
  EXPECT_EQ(w->roundsLeft, 2);
  EXPECT_EQ(w->totalRounds, 2);
  EXPECT_EQ(w->mpMode, 1);
  EXPECT_EQ(w->gameType, world_gameLocal);
}

TEST_F(LocalRounds, TheRoundsWorldAndArenaFollowTheSettingAndTheSeed) {
  struct Case {
    i32 mpWorld;
    i32 netTestLevel;
  };
  const Case cases[] = {{0, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {2, 1}, {5, 1}};
  for (const Case& c : cases) {
    for (u32 seed : {1u, 77u, 4242u}) {
      ZS_vec_shrink(&w->players, player_record_desc(), ZS_vec_count(w->players));
      st->mpWorld = c.mpWorld;
      st->netTestLevel = c.netTestLevel;
      // The same draws as the round: a world for "random" and "basic", then the arena.
      ZXrandomSeed(seed);
      const i32 world = c.mpWorld >= 4 ? ZXrandom() % 4 : c.mpWorld;
      const i32 level = ZXrandom() % 5 + world * 5;
      ZXrandomSeed(seed);
      startMatch();
      worldFrame();  // the round's entry
      SCOPED_TRACE(testing::Message() << "world setting " << c.mpWorld << ", test level " << c.netTestLevel
                                      << ", seed " << seed);
      auto* a = static_cast<arena*>(w->arena);
      ASSERT_NE(a, nullptr);
      const i32 expectedLevel = c.netTestLevel ? 0 : level;
      EXPECT_EQ(w->levelIndex, expectedLevel);
      EXPECT_EQ(w->worldIndex, c.netTestLevel ? 0 : world);
      EXPECT_EQ(std::string(a->levelName.text, a->levelName.length), "mp-" + std::to_string(expectedLevel + 1) + "\n");
      EXPECT_EQ(a->worldIndex, expectedLevel / 5) << "the arena of the round's world";
      ASSERT_NE(w->currentCamera, nullptr);
      EXPECT_TRUE(ZS_obj_isa(w->currentCamera, game_camera_class().id()));
      EXPECT_NE(w->levelLight, nullptr);
      EXPECT_EQ(w->stateId, world_stateNextRound) << "the round plays";
      ZS_slotAs<void(ZS_object*)>(a, arena_slotClear)(a);
      ZS_obj_delete(a);
      ZS_obj_delete(w->levelLight);
    }
  }
}

TEST_F(LocalRounds, TheRoundEndsAtThePointLimitAndItsResultsComeOnceAfterOneAndAHalfSeconds) {
  startMatch();
  worldFrame();
  auto* a = static_cast<arena*>(w->arena);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->players[0], nullptr);
  worldFrame();
  EXPECT_EQ(w->stateId, world_stateNextRound) << "no points, no end";
  static_cast<player_figure*>(a->players[1])->score = 3;
  worldFrame();
  ASSERT_EQ(w->stateId, world_stateRoundEnd);
  EXPECT_EQ(player_at(1).roundPoints, 3) << "the figures stored their points";
  f32 t = 0;
  while (w->stateId == world_stateRoundEnd) {
    EXPECT_NE(w->arena, nullptr) << t;
    EXPECT_EQ(countOf(game_camera_class()), 1) << t;
    EXPECT_EQ(countOf(light_fader_class()), 1) << t;
    worldFrame(0.05f);
    t += 0.05f;
    ASSERT_LT(t, 5.0f) << "the round end did not come";
  }
  EXPECT_NEAR(t, 1.5f, 0.051f);
  EXPECT_EQ(w->stateId, world_stateRoundResultsWait);
  EXPECT_EQ(w->arena, nullptr);
  EXPECT_EQ(countOf(game_camera_class()), 0) << "the round's camera is gone (the results bring the menus' own)";
  EXPECT_EQ(w->levelLight, nullptr);
  EXPECT_EQ(countOf(light_fader_class()), 0);
  EXPECT_EQ(countOf(player_figure_class()), 0);
  EXPECT_EQ(fe->stateId, front_end_stateResults);
  ZS_object* shown = fe->menu;
  ASSERT_NE(shown, nullptr);
  for (int i = 0; i < 40; ++i) worldFrame();
  EXPECT_EQ(fe->menu, shown) << "the results are asked for once";
  EXPECT_EQ(w->stateId, world_stateRoundResultsWait);
  EXPECT_EQ(player_count(), 2) << "the records live for the whole match";
}

}  // namespace
