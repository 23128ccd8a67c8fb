/*
 * Sets up and tears down the game's root object and runs its opening states. A state has an id and
 * a class slot for its function: world_enter takes both, world_setState only the id, which
 * world_lookupState turns into the slot. Boot leads to the intro, which moves on to the main menu
 * once its scene is gone; the menu goes straight to a command-line game or idles until the front
 * end picks a state. world_init fills the references these states work with, and world_releaseRefs
 * empties them when the world is destroyed.
 */
#include "game/world/world.h"

#include "engine/core/random.h"
#include "engine/debug/hooks.h"
#include "engine/net/net_session.h"
#include "engine/resources/preload.h"
#include "engine/script/command_line.h"
#include "engine/script/script_helpers.h"
#include "engine/script/shared_ops.h"
#include "engine/sound/cd_audio.h"
#include "engine/text/language.h"
#include "engine/text/translations.h"
#include "frontend/screens/front_end.h"
#include "frontend/screens/intro_scene.h"
#include "frontend/widgets/menu_backdrop.h"
#include "frontend/widgets/script_debugger.h"
#include "game/world/high_scores.h"
#include "game/world/input_actions.h"
#include "game/world/settings.h"
#include "game/world/world_states.h"
#include "graphics/video/video_playback.h"

namespace {

constexpr u32 kGermanLanguageId = 7;
constexpr i32 kCommandLineNameChars = 7;

// Returns what init hands back, not the pointer from ZS_obj_create, so an init used here must
// return its own object, as world_init does.
ZS_object* createWithInit(const ZS_class& cls) {
  ZS_object* obj = ZS_obj_create(cls);
  return ZS_slotAs<ZS_object*(ZS_object*)>(obj, ZS_slotInit)(obj);
}

// The slot must hold a void function taking only the object, because it is called through that
// type. Without a front end the call is skipped.
void callFrontEnd(world* self, int slot) {
  if (self->frontEnd) ZS_slotAs<void(ZS_object*)>(self->frontEnd, slot)(self->frontEnd);
}

// An empty introScene is the sign that the intro is over. The random number is thrown away: each
// run of this body just moves the generator on by one.
void introBody(world* self) {
  ZXrandom();  // later choices depend on how long the intro ran
  if (self->introScene == nullptr) world_enter(self, world_slotMainMenu, world_stateMainMenu);
}

// The "-player:" word, cut to its first seven characters, into the field.
void commandLineName(world* self, ZS_string* field) {
  ZXcmdPlayer(self->commandLinePlayer);
  // A word such as abcdefghij reaches the field as abcdefg; commandLinePlayer keeps the whole
  // word.
  ZS_str_left(field, self->commandLinePlayer, kCommandLineNameChars);
  ZXtrace("$$$ world: the command-line game starts\n");
}

}  // namespace

// Serves twice: as the body of the menu and command-line states, and as the function of seven
// slots, such as world_slotInetIdle, where the world waits for something else to change its state.
void world_idle(world*) {}

// The slot and id must be a pair from the table in world_lookupState; nothing here checks that
// they match. ZS_state_leave ends the running state code, so callers must not count on statements
// after this call.
void world_enter(world* self, int slot, u32 stateId) {
  ZS_state_set(self, slot, stateId);
  ZS_state_leave();
}

world* world_get() { return static_cast<world*>(ZXgetWorld()); }

// Takes a plain ZS_object, so callers need not know the world struct. Unlike world_enter it makes
// no ZS_state_leave call of its own.
void world_setState(ZS_object* w, u32 stateId) { ZS_state_set_by_id(w, world_lookupState, stateId); }

ZS_object* world_init(world* self) {
  self->savedGame.name.init();
  self->commandLinePlayer.init();
  createWithInit(script_debugger_class());
  // The settings do not exist yet, so gameTextLanguage returns 0 and the user's language, not the
  // one chosen in the Options screen, decides which file name ZS_translate gives. The 9 is the
  // length of intro.avi and must change with it.
  ZXplayVideo(ZS_translate(ZS_str_temp("intro.avi", 9)));
  ZS_objref_assign(&self->frontEnd, createWithInit(front_end_class()));
  // Not done with createWithInit: here the reference is set before init runs, so code called
  // during init can already find the settings through the world.
  ZS_object* s = ZS_obj_create(settings_class());
  ZS_objref_assign(&self->settings, s);
  ZS_slotAs<ZS_object*(ZS_object*)>(s, ZS_slotInit)(s);
  setupInputActions();
  auto* st = static_cast<settings*>(self->settings);
  // Must follow the settings' init, which reads options.txt. A language the player chose stands;
  // otherwise the system decides again at each start: id 7 gives 0, German, and any other, such as
  // 9, gives 1, English.
  if (!st->eigene_sprache) {
    self->systemLanguage = static_cast<i32>(ZXlocaleGetLanguage());
    st->language = self->systemLanguage == static_cast<i32>(kGermanLanguageId) ? 0 : 1;
  }
  ZS_objref_assign(&self->highScores, createWithInit(high_scores_class()));
  // Supplies the model for the preload list below; world_introTitle deletes the backdrop before it
  // builds the intro scene.
  ZS_objref_assign(&self->preloadBackdrop, menu_backdrop_create());
  ZXpreloadClear();
  ZXpreloadAdd(static_cast<base*>(self->preloadBackdrop)->model);
  for (u32 i = 0; i < ZXpreloadCount(); ++i) ZXpreloadRun(i);
  return self;
}

// Reached through ZS_slotDestroy when the world is deleted. A new ZS_objref field belongs in this
// list and also in the pointer fields of world_class; the twelve here are in both.
void world_releaseRefs(world* self) {
  ZS_objref* refs[] = {&self->settings,     &self->highScores,    &self->menu,
                       &self->currentCamera, &self->menuBackdrop, &self->levelLight,
                       &self->introScene,    &self->recordEditor, &self->frontEnd,
                       &self->preloadBackdrop, &self->sequenceIntro, &self->lobbyClient};
  for (ZS_objref* r : refs) ZS_objref_unlink(r);
  // Shrinking by the full count empties the array: with 4 players it drops 4 and leaves 0.
  ZS_vec_shrink(&self->players, player_record_desc(), ZS_vec_count(self->players));
  world_dropSuspensions(self);
  // This function takes the base class's place in the destroy slot, so it has to call the base's
  // teardown itself, after the world's own fields are done.
  world_base_destroy(self);
}

void world_boot(world* self) { world_enter(self, world_slotIntro, world_stateIntro); }

void world_exit(world* self) { world_enter(self, world_slotQuit, world_stateQuit); }

void world_quit(world* self) {
  // A drive plays on without the program's help, so the disc is stopped before the world goes.
  // Without an open device there is nothing to stop.
  if (ZXcdInit()) ZXcdStop();
  // Leads to world_releaseRefs through the destroy slot. Treat self as gone from here on;
  // ZS_state_leave does not need it.
  ZS_obj_delete(self);
  ZS_state_leave();
}

void world_introTitle(world* self) {
  if (self->preloadBackdrop) ZS_obj_delete(self->preloadBackdrop);
  // Must come before world_runBody: introBody takes an empty introScene for the end of the intro
  // and would enter the main menu on its first run.
  ZS_objref_assign(&self->introScene, createWithInit(intro_scene_class()));
  world_runBody<introBody>(self);
}

void world_mainMenu(world* self) {
  // Mode 1 hosts a LAN game, mode 2 joins one, and any other value shows the menu. The cases have
  // no break because they rely on world_enter not coming back; if it did, case 1 would run on into
  // case 2.
  switch (ZXcmdMode()) {
    case 1: world_enter(self, world_slotCmdHost, world_stateCmdHost);
    case 2: world_enter(self, world_slotCmdJoin, world_stateCmdJoin);
    default: break;
  }
  // Track 2 is the menu music. The call does nothing while cd_off is set, and starts nothing if
  // the disc has fewer than two tracks or track 2 has no measured length.
  if (auto* st = static_cast<settings*>(self->settings)) settings_selectTrack(st, 2);
  ZXtrace("$$$ world: main menu\n");
  world_runBody<world_idle>(self);  // idles; the front end selects the next state
  callFrontEnd(self, front_end_slotShowMainMenu);
}

void world_cmdHost(world* self) {
  world_runBody<world_idle>(self);  // idles; the front end selects the next state
  // Filled in before the front end is called, so the new-game screen finds the name in place.
  // Without settings the screen is still asked for.
  if (auto* st = static_cast<settings*>(self->settings)) commandLineName(self, st->dxplay_spiel_name);
  callFrontEnd(self, front_end_slotShowLanNewGame);
}

void world_cmdJoin(world* self) {
  world_runBody<world_idle>(self);  // idles; the front end selects the next state
  if (auto* st = static_cast<settings*>(self->settings)) {
    commandLineName(self, st->dxplay_mitspiel_name);
    ZXcmdServerIp(st->serverAddress);
    // serverAddress holds up to 254 characters, so 256 bytes take all of them and the closing zero
    // that ZXnetAddrAdd needs in a plain C string.
    char address[256];
    ZS_str_copy_out(st->serverAddress, address, sizeof address);
    ZXnetAddrAdd(address);
  }
  callFrontEnd(self, front_end_slotShowLanJoin);
}

// Searches the table from the top and returns the slot of the first matching id. An id without a
// row goes to ZS_state_lookup_default.
i32 world_lookupState(u32 stateId) {
  static constexpr struct {
    u32 id;
    i32 slot;
  } kStates[] = {
      {world_stateBoot, world_slotBoot},
      {world_stateExit, world_slotExit},
      {world_stateQuit, world_slotQuit},
      {world_stateIdle, world_slotIdle},
      {world_stateIntro, world_slotIntro},
      {world_stateMainMenu, world_slotMainMenu},
      {world_stateCmdHost, world_slotCmdHost},
      {world_stateCmdJoin, world_slotCmdJoin},
      {world_stateChooseSequence, world_slotChooseSequence},
      {world_statePlaySequence, world_slotPlaySequence},
      {world_stateChooseWorld, world_slotChooseWorld},
      {world_stateChooseLevel, world_slotChooseLevel},
      {world_stateStartSingle, world_slotStartSingle},
      {world_stateContinueSingle, world_slotContinueSingle},
      {world_statePrepareLevel, world_slotPrepareLevel},
      {world_stateLoadLevel, world_slotLoadLevel},
      {world_statePlayLevel, world_slotPlayLevel},
      {world_stateStartLocalMp, world_slotStartLocalMp},
      {world_statePrepareRound, world_slotPrepareRound},
      {world_stateNextRound, world_slotNextRoundState},
      {world_stateRoundEnd, world_slotRoundEnd},
      {world_stateRoundResultsWait, world_slotRoundResultsWait},
      {world_stateInetWaitServer, world_slotInetWaitServer},
      {world_stateInetSetupPlayers, world_slotInetSetupPlayers},
      {world_stateInetLoadRound, world_slotInetLoadRound},
      {world_stateInetWaitSetup, world_slotInetWaitSetup},
      {world_stateInetSendLayout, world_slotInetSendLayout},
      {world_stateInetPlayRound, world_slotInetPlayRound},
      {world_stateInetRoundOver, world_slotInetRoundOver},
      {world_stateInetRoundEnd, world_slotInetRoundEnd},
      {world_stateInetResults, world_slotInetResults},
      {world_stateInetIdle, world_slotInetIdle},
      {world_stateLanWaitServer, world_slotLanWaitServer},
      {world_stateLanSetupPlayers, world_slotLanSetupPlayers},
      {world_stateLanLoadRound, world_slotLanLoadRound},
      {world_stateLanWaitSetup, world_slotLanWaitSetup},
      {world_stateLanSendLayout, world_slotLanSendLayout},
      {world_stateLanPlayRound, world_slotLanPlayRound},
      {world_stateLanRoundOver, world_slotLanRoundOver},
      {world_stateLanRoundEnd, world_slotLanRoundEnd},
      {world_stateLanResults, world_slotLanResults},
      {world_stateLanIdle, world_slotLanIdle},
      {world_stateHostLeft, world_slotHostLeft},
      {world_stateLobby, world_slotLobby},
      {world_stateLeaveToMenu, world_slotLeaveToMenu},
      {world_stateLevelWon, world_slotLevelWon},
      {world_stateAllLevelsWon, world_slotAllLevelsWon},
      {world_stateLifeLost, world_slotLifeLost},
      {world_stateGameOver, world_slotGameOver},
      {world_stateGameOverWait, world_slotGameOverWait},
  };
  // A new state needs a row above, this number raised, and a function for its slot in world_class.
  // The check catches a wrong number of rows, not a mismatched pair or an unbound slot.
  static_assert(sizeof kStates / sizeof kStates[0] == 50, "the world has 50 states");
  for (const auto& s : kStates)
    if (s.id == stateId) return s.slot;
  return ZS_state_lookup_default(stateId);
}

// Built on the first call and kept until the program ends, so callers share one class object.
// Functions are called through their slots with the type named in ZS_slotAs, so a changed
// parameter list must be changed at those calls too.
const ZS_class& world_class() {
  // The closing list names the fields that hold pointers: the twelve references from
  // world_releaseRefs, plus players, suspended, pauseSuspended and heldVelocities.
  static const ZS_class cls(
      "world", sizeof(world), 1, &world_base_class(),
      {
          {world_slotBoot, ZS_fn<world_boot>()},
          {ZS_slotInit, ZS_fn<world_init>()},
          {ZS_slotDestroy, ZS_fn<world_releaseRefs>()},
          {ZS_slotLookupState, ZS_fn<world_lookupState>()},
          {world_slotSetBackdropValue, ZS_fn<world_setBackdropValue>()},
          {world_slotSelectWorldTrack, ZS_fn<world_selectWorldTrack>()},
          {world_slotSetPlayerCount, ZS_fn<world_setPlayerCount>()},
          {world_slotSetNetPlayerCount, ZS_fn<world_setNetPlayerCount>()},
          {world_slotSetLanPlayerCount, ZS_fn<world_setLanPlayerCount>()},
          {world_slotAskQuit, ZS_fn<world_askQuit>()},
          {world_slotCloseMenu, ZS_fn<world_closeMenu>()},
          {world_slotCloseQuitDialog, ZS_fn<world_closeQuitDialog>()},
          {world_slotBrightenLight, ZS_fn<world_brightenLight>()},
          {world_slotNormalLight, ZS_fn<world_normalLight>()},
          {world_slotLeaveGame, ZS_fn<world_leaveGame>()},
          {world_slotCancelToIdle, ZS_fn<world_cancelToIdle>()},
          {world_slotReachedPointLimit, ZS_fn<world_reachedPointLimit>()},
          {world_slotNextRound, ZS_fn<world_nextRound>()},
          {world_slotMpMode, ZS_fn<world_mpMode>()},
          {world_slotAddLife, ZS_fn<world_addLife>()},
          {world_slotGameType, ZS_fn<world_gameType>()},
          {world_slotLivesOf, ZS_fn<world_livesOf>()},
          {world_slotHandleLevelExit, ZS_fn<world_handleLevelExit>()},
          {world_slotLevelIndex, ZS_fn<world_levelIndex>()},
          {world_slotLoseLife, ZS_fn<world_loseLife>()},
          {world_slotEndLevel, ZS_fn<world_endLevel>()},
          {world_slotRestartLevel, ZS_fn<world_restartLevel>()},
          {world_slotDeleteCamera, ZS_fn<world_deleteCamera>()},
          {world_slotEnsureCamera2d, ZS_fn<world_ensureCamera2d>()},
          {world_slotEnsureMenuBackdrop, ZS_fn<world_ensureMenuBackdrop>()},
          {world_slotDeleteMenuBackdrop, ZS_fn<world_deleteMenuBackdrop>()},
          {world_slotLoadArena, ZS_fn<world_loadArena>()},
          {world_slotOpenRecordEditor, ZS_fn<world_openRecordEditor>()},
          {world_slotCloseRecordEditor, ZS_fn<world_closeRecordEditor>()},
          {world_slotSuspendObjects, ZS_fn<world_suspendObjects>()},
          {world_slotResumeObjects, ZS_fn<world_resumeObjects>()},
          {world_slotTotalRounds, ZS_fn<world_totalRounds>()},
          {world_slotSetTotalRounds, ZS_fn<world_setTotalRounds>()},
          {world_slotSetWorldAndLevel, ZS_fn<world_setWorldAndLevel>()},
          {world_slotWorldIndex, ZS_fn<world_worldIndex>()},
          {world_slotFreezePlayers, ZS_fn<world_freezePlayers>()},
          {world_slotClearItems, ZS_fn<world_clearItems>()},
          {world_slotDeleteMenuLight, ZS_fn<world_deleteMenuLight>()},
          {world_slotPickRandomLevel, ZS_fn<world_pickRandomLevel>()},
          {world_slotWorldAndLevel, ZS_fn<world_worldAndLevel>()},
          {world_slotDebugAction, ZS_fn<world_debugAction>()},
          {world_slotSendInterval, ZS_fn<world_sendInterval>()},
          {world_slotExit, ZS_fn<world_exit>()},
          {world_slotQuit, ZS_fn<world_quit>()},
          {world_slotIdle, ZS_fn<world_idle>()},
          {world_slotIntro, ZS_fn<world_introTitle>()},
          {world_slotMainMenu, ZS_fn<world_mainMenu>()},
          {world_slotCmdHost, ZS_fn<world_cmdHost>()},
          {world_slotCmdJoin, ZS_fn<world_cmdJoin>()},
          {world_slotChooseSequence, ZS_fn<world_chooseSequence>()},
          {world_slotPlaySequence, ZS_fn<world_playSequence>()},
          {world_slotChooseWorld, ZS_fn<world_chooseWorld>()},
          {world_slotChooseLevel, ZS_fn<world_chooseLevel>()},
          {world_slotStartSingle, ZS_fn<world_startSingle>()},
          {world_slotContinueSingle, ZS_fn<world_continueSingle>()},
          {world_slotPrepareLevel, ZS_fn<world_prepareLevel>()},
          {world_slotLoadLevel, ZS_fn<world_loadLevel>()},
          {world_slotPlayLevel, ZS_fn<world_playLevel>()},
          {world_slotStartLocalMp, ZS_fn<world_startLocalMp>()},
          {world_slotPrepareRound, ZS_fn<world_prepareRound>()},
          {world_slotNextRoundState, ZS_fn<world_nextRoundState>()},
          {world_slotRoundEnd, ZS_fn<world_roundEnd>()},
          {world_slotRoundResultsWait, ZS_fn<world_idle>()},
          {world_slotInetWaitServer, ZS_fn<world_idle>()},
          {world_slotInetSetupPlayers, ZS_fn<world_inetSetupPlayers>()},
          {world_slotInetLoadRound, ZS_fn<world_inetLoadRound>()},
          {world_slotInetWaitSetup, ZS_fn<world_inetWaitSetup>()},
          {world_slotInetSendLayout, ZS_fn<world_inetSendLayout>()},
          {world_slotInetPlayRound, ZS_fn<world_inetPlayRound>()},
          {world_slotInetRoundOver, ZS_fn<world_inetRoundOver>()},
          {world_slotInetRoundEnd, ZS_fn<world_inetRoundEnd>()},
          {world_slotInetResults, ZS_fn<world_inetResults>()},
          {world_slotInetIdle, ZS_fn<world_idle>()},
          {world_slotLanWaitServer, ZS_fn<world_idle>()},
          {world_slotLanSetupPlayers, ZS_fn<world_lanSetupPlayers>()},
          {world_slotLanLoadRound, ZS_fn<world_lanLoadRound>()},
          {world_slotLanWaitSetup, ZS_fn<world_lanWaitSetup>()},
          {world_slotLanSendLayout, ZS_fn<world_lanSendLayout>()},
          {world_slotLanPlayRound, ZS_fn<world_lanPlayRound>()},
          {world_slotLanRoundOver, ZS_fn<world_lanRoundOver>()},
          {world_slotLanRoundEnd, ZS_fn<world_lanRoundEnd>()},
          {world_slotLanResults, ZS_fn<world_lanResults>()},
          {world_slotLanIdle, ZS_fn<world_idle>()},
          {world_slotHostLeft, ZS_fn<world_hostLeft>()},
          {world_slotLobby, ZS_fn<world_lobby>()},
          {world_slotLeaveToMenu, ZS_fn<world_leaveToMenu>()},
          {world_slotLevelWon, ZS_fn<world_levelWon>()},
          {world_slotAllLevelsWon, ZS_fn<world_allLevelsWon>()},
          {world_slotLifeLost, ZS_fn<world_lifeLost>()},
          {world_slotGameOver, ZS_fn<world_gameOver>()},
          {world_slotGameOverWait, ZS_fn<world_idle>()},
      },
      {ZS_pointerField(&world::settings), ZS_pointerField(&world::highScores), ZS_pointerField(&world::players),
       ZS_pointerField(&world::menu), ZS_pointerField(&world::currentCamera), ZS_pointerField(&world::menuBackdrop),
       ZS_pointerField(&world::levelLight), ZS_pointerField(&world::introScene), ZS_pointerField(&world::recordEditor),
       ZS_pointerField(&world::frontEnd), ZS_pointerField(&world::suspended), ZS_pointerField(&world::preloadBackdrop),
       ZS_pointerField(&world::sequenceIntro), ZS_pointerField(&world::lobbyClient),
       ZS_pointerField(&world::pauseSuspended), ZS_pointerField(&world::heldVelocities)});
  return cls;
}
