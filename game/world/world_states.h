// The state and service functions of "world", for the files that define them
// (the class table in game/world/world.cpp lists them all).
#pragma once

#include "game/world/world.h"

// Every state of the world that only waits for another object.
void world_idle(world* self);
// Replaces the running state's function by its per-frame body (the state id
// and the time in state stay) and runs the body at once.
template <void (*Body)(world*)>
void world_runBody(world* self) {
  self->state = reinterpret_cast<ZS_stateFn>(ZS_fn<Body>());
  Body(self);
}
// Enters a state of the world by slot and leaves the running state function.
[[noreturn]] void world_enter(world* self, int slot, u32 stateId);

// game/world/world.cpp: start-up, intro, main menu, command-line modes, exit.
ZS_object* world_init(world* self);
void world_releaseRefs(world* self);
void world_boot(world* self);
void world_exit(world* self);
void world_quit(world* self);
void world_introTitle(world* self);
void world_mainMenu(world* self);
void world_cmdHost(world* self);
void world_cmdJoin(world* self);

// game/world/world_services.cpp: slots 4 to 46.
// Empties the three suspension lists (the world's destroy).
void world_dropSuspensions(world* self);
void world_setBackdropValue(world* self, f32 value);
void world_selectWorldTrack(world* self);
void world_setPlayerCount(world* self, i32 n);
void world_setNetPlayerCount(world* self, i32 n);
void world_setLanPlayerCount(world* self, i32 n);
void world_askQuit(world* self);
void world_closeMenu(world* self);
void world_closeQuitDialog(world* self);
void world_brightenLight(world* self);
void world_normalLight(world* self);
void world_leaveGame(world* self, i32 network);
void world_cancelToIdle(world* self);
i32 world_reachedPointLimit(world* self, i32 score);
i32 world_nextRound(world* self);
i32 world_mpMode(world* self);
void world_addLife(world* self, ZS_object* figure);
i32 world_gameType(world* self);
i32 world_livesOf(world* self, ZS_object* figure);
void world_handleLevelExit(world* self, ZS_object* figure);
i32 world_levelIndex(world* self);
void world_loseLife(world* self, ZS_object* figure);
void world_endLevel(world* self);
void world_restartLevel(world* self);
void world_deleteCamera(world* self);
void world_ensureCamera2d(world* self);
void world_ensureMenuBackdrop(world* self);
void world_deleteMenuBackdrop(world* self);
void world_loadArena(world* self);
void world_openRecordEditor(world* self, i32 record);
void world_closeRecordEditor(world* self, i32 record);
void world_suspendObjects(world* self);
void world_resumeObjects(world* self);
i32 world_totalRounds(world* self);
void world_setTotalRounds(world* self, i32 n);
void world_setWorldAndLevel(world* self, i32 worldIndex, i32 levelIndex);
i32 world_worldIndex(world* self);
void world_freezePlayers(world* self);
void world_clearItems(world* self, i32 record);
void world_deleteMenuLight(world* self);
void world_pickRandomLevel(world* self);
void world_worldAndLevel(world* self, i32* worldIndex, i32* levelIndex);
void world_debugAction(world* self);
f32 world_sendInterval(world* self);

// game/world/world_choosers.cpp: the developer choosers.
void world_chooseSequence(world* self);
void world_playSequence(world* self);
void world_chooseWorld(world* self);
void world_chooseLevel(world* self);

// game/world/world_single.cpp: the single-player level sequence.
void world_startSingle(world* self);
void world_continueSingle(world* self);
void world_prepareLevel(world* self);
void world_loadLevel(world* self);
void world_playLevel(world* self);
void world_levelWon(world* self);
void world_allLevelsWon(world* self);
void world_lifeLost(world* self);
void world_gameOver(world* self);

// game/world/world_multi.cpp: local multiplayer rounds.
void world_startLocalMp(world* self);
void world_prepareRound(world* self);
void world_nextRoundState(world* self);
void world_roundEnd(world* self);
void world_leaveToMenu(world* self);
// game/world/world_network.cpp: LAN and internet rounds, the host gone, the lobby.
void world_inetSetupPlayers(world* self);
void world_inetLoadRound(world* self);
void world_inetWaitSetup(world* self);
void world_inetSendLayout(world* self);
void world_inetPlayRound(world* self);
void world_inetRoundOver(world* self);
void world_inetRoundEnd(world* self);
void world_inetResults(world* self);
void world_lanSetupPlayers(world* self);
void world_lanLoadRound(world* self);
void world_lanWaitSetup(world* self);
void world_lanSendLayout(world* self);
void world_lanPlayRound(world* self);
void world_lanRoundOver(world* self);
void world_lanRoundEnd(world* self);
void world_lanResults(world* self);
void world_hostLeft(world* self);
void world_lobby(world* self);
