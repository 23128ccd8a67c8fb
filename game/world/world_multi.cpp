// Local multiplayer rounds of the world (the network rounds are in
// game/world/world_network.cpp).
#include "engine/core/random.h"
#include "engine/script/shared_ops.h"
#include "frontend/screens/front_end.h"
#include "game/arena/arena.h"
#include "game/arena/game_camera.h"
#include "game/arena/level_light.h"
#include "game/world/settings.h"
#include "game/world/world_states.h"

namespace {

constexpr i32 kLocalLives = 3;
constexpr u32 kFigureModel = 0xa000f000;
constexpr f32 kRoundEndWait = 1.5f;  // seconds from a round's end to its results
constexpr i32 kWorldCount = 4;

ZS_object* frontEnd(world* self) { return self->frontEnd; }

// Calls a front end slot that takes no further arguments. Without a front end the result is R{},
// so a limit read this way becomes 0.
template <typename R>
R askFrontEnd(world* self, int slot) {
  ZS_object* fe = frontEnd(self);
  return fe == nullptr ? R{} : ZS_slotAs<R(ZS_object*)>(fe, slot)(fe);
}

void deleteIfAny(ZS_object* obj) {
  if (obj != nullptr) ZS_obj_delete(obj);
}

// Appends one record per local player, then enters the round set-up. The loop index serves both as
// the front end's player number and as the record number for world_clearItems, so the two agree
// only if the player list is empty on entry.
void startLocalBody(world* self) {
  ZS_object* fe = frontEnd(self);
  for (i32 i = 0; i < self->localPlayerCount; ++i) {
    player_record& r = player_append();
    r.controlSet = i;
    r.reserved = -1;
    r.lives = kLocalLives;
    i32 figure = 0;
    if (fe != nullptr)
      ZS_slotAs<void(ZS_object*, i32, ZS_string*, i32*, i32*)>(fe, front_end_slotGetActivePlayer)(fe, i, r.name,
                                                                                                    &figure, &r.team);
    // Figure 2 gives model 0xa000f002; without a front end the figure stays 0.
    r.figureModel = kFigureModel + static_cast<u32>(figure);
    world_clearItems(self, i);
  }
  world_enter(self, world_slotPrepareRound, world_statePrepareRound);
}

// Reads the match settings once, before the first round; roundsLeft and totalRounds start out
// equal.
void prepareRoundBody(world* self) {
  self->pointLimit = askFrontEnd<i32>(self, front_end_slotGetPointLimit);
  self->roundsLeft = askFrontEnd<i32>(self, front_end_slotGetRoundLimit);
  self->totalRounds = self->roundsLeft;
  self->mpMode = askFrontEnd<i32>(self, front_end_slotGetSetupValue);
  self->gameType = world_gameLocal;
  world_enter(self, world_slotNextRoundState, world_stateNextRound);
}

// The round's world: the setting, a random one for "random" and "basic".
void chooseWorldAndLevel(world* self) {
  const auto* st = static_cast<settings*>(self->settings);
  self->worldIndex = st == nullptr ? 0 : st->mpWorld;
  // A setting of 0 to 3 is taken as it is; anything else draws a world, for example a random value
  // of 7 gives 7 % 4 = 3. Missing settings mean world 0, not a random one.
  if (self->worldIndex >= kWorldCount || self->worldIndex < 0) self->worldIndex = static_cast<i32>(ZXrandom() % kWorldCount);
  world_pickRandomLevel(self);
}

// Repeats while the round is on. Without an arena, or while its check returns 0, the round simply
// continues.
void playRound(world* self) {
  world_debugAction(self);
  world_askQuit(self);
  auto* a = static_cast<arena*>(self->arena);
  if (a == nullptr || ZS_slotAs<i32(ZS_object*)>(a, arena_slotCheckRoundEnd)(a) == 0) return;
  // Has to come before world_enter, which does not return; the players are frozen for the wait in
  // world_roundEnd.
  world_freezePlayers(self);
  world_enter(self, world_slotRoundEnd, world_stateRoundEnd);
}

// Sets up one round and then hands over to playRound. World and level must be chosen before the
// arena is loaded and the light created, since the light is built from worldIndex.
void nextRoundEntry(world* self) {
  world_deleteCamera(self);
  ZS_object* cam = ZS_obj_create(game_camera_class());
  ZS_slotAs<ZS_object*(ZS_object*)>(cam, ZS_slotInit)(cam);
  ZS_objref_assign(&self->currentCamera, cam);
  chooseWorldAndLevel(self);
  world_loadArena(self);
  createLevelLight(self->worldIndex);
  world_runBody<playRound>(self);
}

// Removes the round's arena, its level light and its camera.
void dropRound(world* self) {
  if (auto* a = static_cast<arena*>(self->arena)) {
    // The arena is cleared while it still exists, then deleted.
    ZS_slotAs<void(ZS_object*)>(a, arena_slotClear)(a);
    ZS_obj_delete(a);
  }
  deleteIfAny(self->levelLight);
  deleteIfAny(self->currentCamera);
}

}  // namespace

void world_startLocalMp(world* self) { startLocalBody(self); }
void world_prepareRound(world* self) { prepareRoundBody(self); }
void world_nextRoundState(world* self) { nextRoundEntry(self); }

// Called repeatedly: the arena stays until timeInState reaches 1.5 seconds, then the round is
// removed before the front end is asked to show the results.
void world_roundEnd(world* self) {
  if (self->timeInState < kRoundEndWait) return;
  dropRound(self);
  askFrontEnd<i32>(self, front_end_slotShowResults);
  world_enter(self, world_slotRoundResultsWait, world_stateRoundResultsWait);
}

// Removes only the arena, if there is one; the level light and the camera are not deleted here,
// unlike in dropRound.
void world_leaveToMenu(world* self) {
  if (auto* a = static_cast<arena*>(self->arena)) {
    ZS_slotAs<void(ZS_object*)>(a, arena_slotClear)(a);
    ZS_obj_delete(a);
  }
  world_enter(self, world_slotMainMenu, world_stateMainMenu);
}

