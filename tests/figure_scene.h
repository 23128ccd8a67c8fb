// Header-only: only the test binary links the archive writer.
//
// Gameplay through the real start-up and frame loop: the game test world on
// a fixture arena, models whose sprites carry the sequences that figures,
// bombs, explosions and flames play (written by our archive writer into a
// temporary folder, which is the current one while the scene lives), and
// player figures driven by injected keys.
#pragma once

#include "engine/input/devices.h"
#include "engine/resources/archives.h"
#include "engine/stats/clock.h"
#include "platform/input/input_inject.h"
#include "platform/system/clock.h"
#include "program/shell.h"
#include "tests/model_fixtures.h"
#include "tests/support/game_world.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_driver.h"
#include "tools/bitpack/bitpack.h"

#include <initializer_list>
#include <memory>

#include "game/arena/arena.h"
#include "game/figures/player_figure.h"
#include "game/world/world.h"

namespace kftest {

// Times of the models' sequences.
constexpr f32 kIdleVariantLength = 0.5f;
constexpr f32 kJumpLength = 0.4f;
constexpr f32 kDeathLength = 0.3f;
constexpr f32 kCheerLength = 0.3f;
constexpr f32 kKickLength = 0.2f;
constexpr f32 kThrowFirst = 13.0f;  // the throw spans 13.0 to 13.6 s
constexpr f32 kThrowLast = 13.6f;
constexpr f32 kExplosionLength = 0.5f;
constexpr f32 kFlameLength = 0.6f;

class FigureScene {
 public:
  // The world with `players` records (figure model 0xa000f000 + index) of the
  // game type, and the fixture arena of the rows (see tests/support/game_world.h).
  FigureScene(i32 players, i32 gameType, std::initializer_list<const char*> rows);
  ~FigureScene();
  FigureScene(const FigureScene&) = delete;
  FigureScene& operator=(const FigureScene&) = delete;

  world* theWorld() const;
  arena* theArena() const;
  // A figure of the player at the cell's centre, in the arena's players and figures.
  player_figure* figure(i32 player, i32 x, i32 y);
  // One frame of the given length through the message pump and the frame loop.
  void frame(i32 ms = 16);
  void frames(i32 n, i32 ms = 16);
  // Keys of player 1 (set 0): the arrows, Return (bomb), right Shift (jump),
  // right Ctrl (extra); of player 2 (set 1): D S E X, A, C, Q.
  static void key(u8 code, bool down);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};


namespace figure_scene_detail {

struct Seq {
  u32 id;
  f32 first, last;
  bool loops;
};

inline bitpack::Entry spriteWith(u32 id, std::initializer_list<Seq> sequences) {
  bitpack::Sprite s;
  s.duration = 20.0f;
  s.pictures.push_back({0.0f, {}});
  for (const Seq& q : sequences) s.sequences.push_back({q.id, q.first, q.last, q.loops ? 1u : 0u});
  bitpack::Entry e = spriteEntry(id, s);
  e.precedence = 1;  // over the game's own models of these ids
  return e;
}

inline bitpack::Archive sceneModels() {
  bitpack::Archive a;
  for (u32 i = 0; i < 8; ++i) {
    a.entries.push_back(spriteWith(
        player_figure_modelBase + i,
        {{player_figure_animIdle, 0.0f, 1.0f, true},
         {player_figure_animSlowWalk, 1.0f, 2.0f, true},
         {player_figure_animWalk, 2.0f, 3.0f, true},
         {player_figure_animRun, 3.0f, 4.0f, true},
         {player_figure_animSlide, 4.0f, 5.0f, true},
         {player_figure_animSkid, 5.0f, 5.5f, false},
         {player_figure_animIdleVariant[0], 6.0f, 6.0f + kIdleVariantLength, false},
         {player_figure_animIdleVariant[1], 7.0f, 7.0f + kIdleVariantLength, false},
         {player_figure_animIdleVariant[2], 8.0f, 8.0f + kIdleVariantLength, false},
         {0x5DBCAEEF, 9.0f, 9.0f + kJumpLength, false},
         {0x5FEDA5AD, 10.0f, 10.0f + kDeathLength, false},
         {0xC6E4F417, 10.0f, 10.0f + kDeathLength, false},
         {0xB1E3C481, 10.0f, 10.0f + kDeathLength, false},
         {0xF1198F89, 11.0f, 11.0f + kCheerLength, false},
         {0xD9FDD522, 11.0f, 11.0f + kCheerLength, false},
         {0xE8EB93AE, 11.0f, 11.0f + kCheerLength, false},
         {0x69C9D4DE, 11.0f, 11.0f + kCheerLength, false},
         {0x4FE349DB, 12.0f, 12.0f + kKickLength, false},
         {0x50B95EB2, 12.5f, 12.5f + kKickLength, false},
         {0xC9DB68DF, kThrowFirst, kThrowLast, false}}));
  }
  a.entries.push_back(spriteWith(0xA000FB00, {{0x83CB6C7B, 0.0f, 1.0f, true}}));
  a.entries.push_back(spriteWith(0xA000FB30, {{0x2BBC5D43, 0.0f, 1.0f, true},
                                              {0xA47083A4, 1.0f, 1.3f, false},
                                              {0x09B629C8, 2.0f, 3.0f, true},
                                              {0x130181C4, 3.0f, 3.3f, false}}));
  a.entries.push_back(spriteWith(0xA000FA0F, {{0x83CB6C7B, 0.0f, kExplosionLength, false}}));
  for (u32 n = 1; n <= 8; ++n) a.entries.push_back(spriteWith(0xA000FA0F + n, {{0x22860604, 0.0f, kFlameLength, false}}));
  return a;
}

}  // namespace figure_scene_detail

struct FigureScene::Impl {
  TempFolder folder;
  std::unique_ptr<ScopedCurrentFolder> current;
};

inline FigureScene::FigureScene(i32 players, i32 gameType, std::initializer_list<const char*> rows)
    : impl_(std::make_unique<Impl>()) {
  PLtestClockInstall();
  testDriverRegister(true);
  g_gameWorldPlan = GameWorldPlan{};
  g_gameWorldPlan.players = players;
  g_gameWorldPlan.gameType = gameType;
  ZXshell = ZXshellState{};  // as a new process has it
  ZXshell.worldClass = &game_test_world_class();
  ZXstartup(nullptr);
  // The start-up moved to the program's folder; options.txt and the models
  // live in the scene's own.
  impl_->current = std::make_unique<ScopedCurrentFolder>(impl_->folder.path());
  bitpack::writeFile(impl_->folder / "figures.bit", bitpack::buildArchive(figure_scene_detail::sceneModels()));
  ZXbitScan("*.bit");
  ZXbitScan(KF_BINARY_DIR "/knallfix.bit");  // fonts and the rest of the game's content
  ZXinitDisplay();
  ZXstartObjects();
  ZXgameTimeBase = ZXtimeMs();
  world* w = theWorld();
  for (i32 i = 0; i < player_count(); ++i) player_at(i).figureModel = static_cast<i32>(player_figure_modelBase) + i;
  w->gameType = gameType;
  arena* a = fixtureArena(rows);
  if (a->scenery == nullptr) {
    // The parent of the level's objects, at the origin.
    ZS_object* scenery = ZS_obj_create(base_class());
    const f32 origin[3] = {0.0f, 0.0f, 0.0f};
    base_init(static_cast<base*>(scenery), 0, origin, 0.0f);
    ZS_objref_assign(&a->scenery, scenery);
  }
}

inline FigureScene::~FigureScene() {
  for (u8 k : {u8{0xC8}, u8{0xCB}, u8{0xCD}, u8{0xD0}}) PLinjectKey(k, false);
  ZXexitSequence();
  ZXinputRelease();
  PLtestClockRemove();
  ZXbitReset();
}

inline world* FigureScene::theWorld() const { return world_get(); }
inline arena* FigureScene::theArena() const { return static_cast<arena*>(world_get()->arena); }

inline player_figure* FigureScene::figure(i32 player, i32 x, i32 y) {
  arena* a = theArena();
  ZS_object* f = ZS_obj_create(player_figure_class());
  player_figure_init(static_cast<player_figure*>(f), a->scenery, x, y, player);
  ZS_objref_assign(&a->players[player], f);
  arena_addFigure(a, f);
  return static_cast<player_figure*>(f);
}

inline void FigureScene::frame(i32 ms) {
  PLtestClockAdvance(ms);
  ZXpumpMessages(false);
  ZXrunFrame();
}

inline void FigureScene::frames(i32 n, i32 ms) {
  for (i32 i = 0; i < n; ++i) frame(ms);
}

inline void FigureScene::key(u8 code, bool down) { PLinjectKey(code, down); }

}  // namespace kftest
