// The network rounds of the world, LAN and internet alike: the host picks
// the arena, sends the game set-up (message 1) and the arena layout
// (message 2), sends the round state every send interval and, at the
// round's end, the scores (message 9); a client follows the host's messages.
// Both families run the same states; a family names its own state ids, game
// type and the front end's slots it reads the players from and shows the
// results with. Every network state receives the pending messages once a
// frame. Also the host-left state and the internet lobby.
#include <algorithm>

#include "engine/core/random.h"
#include "engine/net/inet_sim.h"
#include "engine/net/net_message.h"
#include "engine/net/net_receive.h"
#include "engine/net/net_session.h"
#include "engine/script/shared_ops.h"
#include "frontend/lobby/tbgs_client.h"
#include "frontend/screens/front_end.h"
#include "game/arena/arena.h"
#include "game/arena/game_camera.h"
#include "game/arena/level_light.h"
#include "game/network/net_game.h"
#include "game/network/netevent_arena_layout.h"
#include "game/network/netevent_game_setup.h"
#include "game/network/netevent_round_state.h"
#include "game/network/netevent_scores.h"
#include "game/world/settings.h"
#include "game/world/world_states.h"

namespace {

constexpr i32 kNetLives = 1;
constexpr u32 kFigureModel = 0xa000f000;
constexpr f32 kRoundEndWait = 1.5f;  // seconds from a round's end to its results
constexpr i32 kWorldCount = 4;
constexpr i32 kLeastPointLimit = 100;

struct Step {
  int slot;
  u32 id;
};

struct Family {
  i32 gameType;
  int countField;  // 0 netPlayerCount, 1 lanPlayerCount
  int activePlayerSlot;
  int showResultsSlot;
  Step loadRound, waitSetup, sendLayout, playRound, roundOver, roundEnd, results;
};

constexpr Family kInternet = {world_gameInternet,
                              0,
                              front_end_slotGetActiveNetPlayer,
                              front_end_slotShowInetResults,
                              {world_slotInetLoadRound, world_stateInetLoadRound},
                              {world_slotInetWaitSetup, world_stateInetWaitSetup},
                              {world_slotInetSendLayout, world_stateInetSendLayout},
                              {world_slotInetPlayRound, world_stateInetPlayRound},
                              {world_slotInetRoundOver, world_stateInetRoundOver},
                              {world_slotInetRoundEnd, world_stateInetRoundEnd},
                              {world_slotInetResults, world_stateInetResults}};

constexpr Family kLan = {world_gameLan,
                         1,
                         front_end_slotGetActiveLanPlayer,
                         front_end_slotShowLanResults,
                         {world_slotLanLoadRound, world_stateLanLoadRound},
                         {world_slotLanWaitSetup, world_stateLanWaitSetup},
                         {world_slotLanSendLayout, world_stateLanSendLayout},
                         {world_slotLanPlayRound, world_stateLanPlayRound},
                         {world_slotLanRoundOver, world_stateLanRoundOver},
                         {world_slotLanRoundEnd, world_stateLanRoundEnd},
                         {world_slotLanResults, world_stateLanResults}};

[[noreturn]] void enter(world* self, const Step& step) { world_enter(self, step.slot, step.id); }

template <typename R>
R askFrontEnd(world* self, int slot) {
  ZS_object* fe = self->frontEnd;
  return fe == nullptr ? R{} : ZS_slotAs<R(ZS_object*)>(fe, slot)(fe);
}

// The pending messages. A client whose session answers with a failure has
// lost the host: it leaves as if the host had gone (with the internet
// simulation a failure only means that nothing is due yet while the host is
// still there).
void receive(world* self) {
  if (ZXnetReceive() || !self->netClient) return;
  if (ZXnetSim().on && ZXnetHostId() != 0) return;
  world_enter(self, world_slotHostLeft, world_stateHostLeft);
}

// The round's world from the settings (a random one for "random" and
// "basic"), then one of its five arenas. With the test level setting the
// host always plays the first arena, and so does every client by the game
// set-up it is sent.
void chooseArena(world* self) {
  const auto* st = static_cast<settings*>(self->settings);
  self->worldIndex = st == nullptr ? 0 : st->mpWorld;
  if (self->worldIndex >= kWorldCount || self->worldIndex < 0) self->worldIndex = static_cast<i32>(ZXrandom() % kWorldCount);
  world_pickRandomLevel(self);
  if (st && st->netTestLevel) self->worldIndex = self->levelIndex = 0;
}

void newCamera(world* self) {
  world_deleteCamera(self);
  ZS_object* cam = ZS_obj_create(game_camera_class());
  ZS_slotAs<ZS_object*(ZS_object*)>(cam, ZS_slotInit)(cam);
  ZS_objref_assign(&self->currentCamera, cam);
}

// Players who left during the match are dropped before the next game set-up,
// so that every machine numbers the records alike from it.
void dropLeftPlayers(world* self) {
  for (i32 i = player_count() - 1; i >= 0; --i)
    if (player_at(i).left) ZS_vec_erase(&self->players, player_record_desc(), i);
}

arena* currentArena(world* self) { return static_cast<arena*>(self->arena); }

void setupPlayers(world* self, const Family& f) {
  ZS_object* fe = self->frontEnd;
  const i32 n = f.countField == 0 ? self->netPlayerCount : self->lanPlayerCount;
  for (i32 i = 0; i < n; ++i) {
    player_record& r = player_append();
    r.controlSet = i;
    r.reserved = -1;
    r.lives = kNetLives;
    i32 figure = 0, remote = 0, id = -1, tag = 0;
    if (fe != nullptr)
      ZS_slotAs<void(ZS_object*, i32, ZS_string*, i32*, i32*, i32*, i32*, i32*)>(fe, f.activePlayerSlot)(
          fe, i, r.name, &figure, &r.team, &remote, &id, &tag);
    r.figureModel = static_cast<i32>(kFigureModel + static_cast<u32>(figure));
    r.remote = remote;
    // The host's own players carry its own network id.
    r.netId = remote ? id : static_cast<i32>(ZXnetOwnId());
    r.joinTag = tag;
    world_clearItems(self, i);
  }
  // A host started from the command line never saw the match options, which
  // raise the limits of a fresh options.txt (0) to 100 points and 1 round:
  // with 0 points every round would end at once.
  self->pointLimit = askFrontEnd<i32>(self, front_end_slotGetPointLimit);
  if (self->pointLimit < 1) self->pointLimit = kLeastPointLimit;
  self->roundsLeft = std::max(askFrontEnd<i32>(self, front_end_slotGetRoundLimit), 1);
  self->totalRounds = self->roundsLeft;
  self->mpMode = askFrontEnd<i32>(self, front_end_slotGetSetupValue);
  self->gameType = f.gameType;
  enter(self, f.loadRound);
}

void loadRound(world* self, const Family& f) {
  chooseArena(self);
  dropLeftPlayers(self);
  netSendGameSetup();
  newCamera(self);
  world_loadArena(self);
  enter(self, f.waitSetup);
}

void waitSetup(world* self, const Family& f) {
  receive(self);
  enter(self, f.sendLayout);
}

void sendLayout(world* self, const Family& f) {
  receive(self);
  netSendArenaLayout();
  receive(self);
  enter(self, f.playRound);
}

// The round state every send interval: always on the host, on a client only
// once its arena has had one from the host.
void sendRoundStateWhenDue(world* self) {
  if (self->timeInState <= world_sendInterval(self)) return;
  self->timeInState = 0.0f;
  arena* a = currentArena(self);
  if (!self->netClient || (a != nullptr && a->roundStateSeen)) netSendRoundState();
}

template <const Family& F>
void playBody(world* self) {
  sendRoundStateWhenDue(self);
  receive(self);
  world_debugAction(self);
  world_askQuit(self);
  arena* a = currentArena(self);
  if (a == nullptr || ZS_slotAs<i32(ZS_object*)>(a, arena_slotCheckRoundEnd)(a) == 0) return;
  if (!self->netClient) enter(self, F.roundOver);
  world_freezePlayers(self);
  enter(self, F.roundEnd);
}

template <const Family& F>
void playRound(world* self) {
  receive(self);
  self->gameType = F.gameType;
  createLevelLight(self->worldIndex);
  if (self->currentCamera == nullptr) newCamera(self);
  if (self->arena == nullptr) world_loadArena(self);
  world_runBody<playBody<F>>(self);
}

void roundOver(world* self, const Family& f) {
  sendRoundStateWhenDue(self);
  receive(self);
  world_freezePlayers(self);
  netSendScores();
  enter(self, f.roundEnd);
}

// Removes the round's arena, its level light and its camera.
void dropRound(world* self) {
  if (arena* a = currentArena(self)) {
    ZS_slotAs<void(ZS_object*)>(a, arena_slotClear)(a);
    ZS_obj_delete(a);
  }
  if (ZS_object* light = self->levelLight) ZS_obj_delete(light);
  if (ZS_object* cam = self->currentCamera) ZS_obj_delete(cam);
}

template <const Family& F>
void roundEndBody(world* self) {
  receive(self);
  if (self->timeInState < kRoundEndWait) return;
  dropRound(self);
  askFrontEnd<i32>(self, F.showResultsSlot);
  enter(self, F.results);
}

void resultsBody(world* self) { receive(self); }

}  // namespace

void world_inetSetupPlayers(world* self) { setupPlayers(self, kInternet); }
void world_inetLoadRound(world* self) { loadRound(self, kInternet); }
void world_inetWaitSetup(world* self) { waitSetup(self, kInternet); }
void world_inetSendLayout(world* self) { sendLayout(self, kInternet); }
void world_inetPlayRound(world* self) { playRound<kInternet>(self); }
void world_inetRoundOver(world* self) { roundOver(self, kInternet); }
void world_inetRoundEnd(world* self) { world_runBody<roundEndBody<kInternet>>(self); }
void world_inetResults(world* self) { world_runBody<resultsBody>(self); }
void world_lanSetupPlayers(world* self) { setupPlayers(self, kLan); }
void world_lanLoadRound(world* self) { loadRound(self, kLan); }
void world_lanWaitSetup(world* self) { waitSetup(self, kLan); }
void world_lanSendLayout(world* self) { sendLayout(self, kLan); }
void world_lanPlayRound(world* self) { playRound<kLan>(self); }
void world_lanRoundOver(world* self) { roundOver(self, kLan); }
void world_lanRoundEnd(world* self) { world_runBody<roundEndBody<kLan>>(self); }
void world_lanResults(world* self) { world_runBody<resultsBody>(self); }

// The host is gone. In a round the game is left as a network game and the
// front end says that the server canceled it. Between rounds, while another
// round is still to come, the client would otherwise wait for ever: the
// session closes, the results page and table go and the same screen shows.
// On the last round's table or the final table the client keeps it (its own
// confirm ends its session).
void world_hostLeft(world* self) {
  world_runBody<world_idle>(self);
  auto* fe = static_cast<front_end*>(static_cast<ZS_object*>(self->frontEnd));
  const bool inRound = self->arena != nullptr;
  if (!inRound && fe != nullptr && fe->matchOver) return;
  world_leaveGame(self, 1);
  if (fe == nullptr) return;
  if (!inRound) {
    if (ZS_object* table = fe->resultsTable) ZS_obj_delete(table);
    front_end_deleteMenu(fe);
  }
  ZS_slotAs<void(ZS_object*)>(fe, front_end_slotShowServerCanceled)(fe);
}

// The internet lobby: the lobby client is made once (a client that already
// exists is kept); the front end's lobby screens drive it from then on.
void world_lobby(world* self) {
  self->internetGame = 1;
  if (self->lobbyClient) return;
  ZS_object* client = ZS_obj_create(tbgs_client_class());
  ZS_objref_assign(&self->lobbyClient, client);
  ZS_slotAs<ZS_object*(ZS_object*)>(client, ZS_slotInit)(client);
}
