// The single-player level sequence of the world: a new or a continued game
// of a profile, each level loaded from its file and played until the level
// exit, a lost life or the end of the game hands over to the front end.
#include <cstdio>

#include "engine/script/script_helpers.h"
#include "frontend/screens/front_end.h"
#include "game/arena/arena.h"
#include "game/arena/game_camera.h"
#include "game/arena/level_light.h"
#include "game/world/world_states.h"

namespace {

constexpr i32 kStartLives = 3;
constexpr i32 kFigureModelBase = static_cast<i32>(0xa000f000);

void callFrontEnd(world* self, int slot) {
  if (self->frontEnd) ZS_slotAs<void(ZS_object*)>(self->frontEnd, slot)(self->frontEnd);
}

player_record& appendSinglePlayer(world* self) {
  ZS_vec_shrink(&self->players, player_record_desc(), ZS_vec_count(self->players));
  return player_append();
}

}  // namespace

void world_startSingle(world* self) {
  ZS_stringOf<254> name;
  name.init();
  i32 figure = 0;
  if (self->frontEnd)
    ZS_slotAs<void(ZS_object*, ZS_string*, i32*)>(self->frontEnd, front_end_slotGetProfile)(self->frontEnd, name,
                                                                                             &figure);
  // The figures are the picker's eight; another index (only a hand-edited
  // options.txt holds one) plays the first.
  if (figure < 0 || figure > 7) figure = 0;
  player_record& r = appendSinglePlayer(self);
  ZS_str_assign(r.name, name);
  r.controlSet = 0;
  r.reserved = -1;
  r.lives = kStartLives;
  r.figureModel = kFigureModelBase + figure;
  world_clearItems(self, 0);
  world_enter(self, world_slotPrepareLevel, world_statePrepareLevel);
}

void world_continueSingle(world* self) {
  const saved_game& g = self->savedGame;
  self->worldIndex = g.world;
  self->levelIndex = g.level;
  player_record& r = appendSinglePlayer(self);
  r.lives = g.lives;
  r.roundPoints = g.points;
  r.figureModel = g.figureModel;
  r.roundKills = g.kills;
  r.roundDeaths = g.deaths;
  r.roundBombs = g.bombs;
  ZS_str_assign(r.name, g.name);
  for (i32 i = 0; i < player_itemCount; ++i) r.items[i] = g.items[i];
  for (i32 i = 0; i < player_stockCount; ++i) r.stock[i] = g.stock[i];
  world_enter(self, world_slotPrepareLevel, world_statePrepareLevel);
}

void world_prepareLevel(world* self) {
  world_deleteMenuBackdrop(self);
  world_enter(self, world_slotLoadLevel, world_stateLoadLevel);
}

void world_loadLevel(world* self) {
  createLevelLight(self->worldIndex);
  world_deleteCamera(self);
  auto* cam = static_cast<game_camera*>(ZS_obj_create(game_camera_class()));
  game_camera_init(cam);
  ZS_objref_assign(&self->currentCamera, cam);
  self->gameType = world_gameSingle;
  world_selectWorldTrack(self);
  char name[32];
  std::snprintf(name, sizeof name, "sp-%d-%d.txt", self->worldIndex + 1, self->levelIndex + 1);
  ZS_objref_assign(&self->arena, arena_create(name));
  world_enter(self, world_slotPlayLevel, world_statePlayLevel);
}

void world_playLevel(world* self) {
  world_debugAction(self);
  world_askQuit(self);
  if (self->arena) ZS_slotAs<i32(ZS_object*)>(self->arena, arena_slotCheckRoundEnd)(self->arena);
}

void world_levelWon(world* self) {
  world_suspendObjects(self);
  world_runBody<world_idle>(self);  // the front end selects the next state
  callFrontEnd(self, front_end_slotShowLevelBonus);
}

void world_allLevelsWon(world* self) {
  world_suspendObjects(self);
  world_runBody<world_idle>(self);  // the front end selects the next state
  callFrontEnd(self, front_end_slotShowAllLevelsSolved);
}

void world_lifeLost(world* self) {
  world_suspendObjects(self);
  world_runBody<world_idle>(self);  // the front end selects the next state
  callFrontEnd(self, front_end_slotShowRoundEndChoice);
}

void world_gameOver(world* self) {
  world_suspendObjects(self);
  // The game-over screen leaves the running state: select the wait first.
  world_setState(self, world_stateGameOverWait);
  callFrontEnd(self, front_end_slotShowGameOver);
}
