// "world": the top-level object of the game, object 1 of the object list.
// It owns the settings, the high-score store, the player records, the front
// end, and the arena, camera and light of the level or round being played;
// its states lead the program from the intro through the menus into the
// games and back. Its services (slots 4 to 46) are called by slot.
//
// The states are spread over files by concern: start-up, menus and the exit
// in game/world/world.cpp, the services in game/world/world_services.cpp, single player
// in game/world/world_single.cpp, local multiplayer in game/world/world_multi.cpp,
// network multiplayer in game/world/world_network.cpp, the developer choosers in
// game/world/world_choosers.cpp.
#pragma once

#include "engine/script/classes/world_base.h"
#include "engine/script/strings.h"
#include "engine/script/vectors.h"
#include "game/world/player_record.h"

struct world : world_base {
  // world_base::arena is the arena of the level or round being played
  // (currentArena); the physics step reads it.
  ZS_objref settings;
  ZS_objref highScores;
  ZS_vector players;        // player_record, index = player index
  saved_game savedGame;
  ZS_objref menu;           // the menu page the world shows itself (quit dialog, choosers)
  i32 worldIndex;           // 0..3 (the sequence chooser also uses 4)
  i32 levelIndex;           // single player 0..4 within the world; multiplayer arena 0..19
  ZS_objref currentCamera;
  ZS_objref menuBackdrop;
  i32 gameType;             // world_gameSingle .. world_gameLan
  i32 mpMode;               // 1 Match .. 5 Hero of the day
  i32 pointLimit;
  i32 roundsLeft;
  i32 debugActionCode;      // stays 0 in the game
  ZS_objref levelLight;     // the level's light_fader
  i32 totalRounds;
  ZS_objref introScene;
  ZS_objref recordEditor;
  ZS_objref frontEnd;
  ZS_vector suspended;      // world_suspension: objects halted while a menu covers the game
  i32 netClient;
  i32 internetGame;
  i32 systemLanguage;
  ZS_objref preloadBackdrop;
  ZS_stringOf<254> commandLinePlayer;
  ZS_objref sequenceIntro;
  i32 localPlayerCount;
  i32 netPlayerCount;
  i32 lanPlayerCount;
  i32 quitDialogOpen;
  ZS_objref lobbyClient;
  // Objects halted by the pause (world_suspendForPause), kept apart from the
  // menus' list so that closing one never lifts the other.
  ZS_vector pauseSuspended;
  // Velocities of the objects of class base while they are suspended: taken
  // at the first suspension, given back at the last.
  ZS_vector heldVelocities;
  // 1 when more than one player of a network game plays at the host's machine.
  i32 multiLocal;
};

inline ZS_object* world_currentArena(const world* w) { return w->arena; }

// Game types.
constexpr i32 world_gameSingle = 1;
constexpr i32 world_gameLocal = 2;
constexpr i32 world_gameInternet = 3;
constexpr i32 world_gameLan = 4;

// Services, in slot order.
constexpr int world_slotSetBackdropValue = 4;     // void (w, f32 z)
constexpr int world_slotSelectWorldTrack = 5;     // void (w)
constexpr int world_slotSetPlayerCount = 6;       // void (w, i32)
constexpr int world_slotSetNetPlayerCount = 7;    // void (w, i32)
constexpr int world_slotSetLanPlayerCount = 8;    // void (w, i32)
constexpr int world_slotAskQuit = 9;              // void (w)
constexpr int world_slotCloseMenu = 10;           // void (w)
constexpr int world_slotCloseQuitDialog = 11;     // void (w)
constexpr int world_slotBrightenLight = 12;       // void (w); dims, see world_services.cpp
constexpr int world_slotNormalLight = 13;         // void (w)
constexpr int world_slotLeaveGame = 14;           // void (w, i32 network)
constexpr int world_slotCancelToIdle = 15;        // void (w)
constexpr int world_slotReachedPointLimit = 16;   // i32 (w, i32 score)
constexpr int world_slotNextRound = 17;           // i32 (w)
constexpr int world_slotMpMode = 18;              // i32 (w)
constexpr int world_slotAddLife = 19;             // void (w, ZS_object* figure)
constexpr int world_slotGameType = 20;            // i32 (w)
constexpr int world_slotLivesOf = 21;             // i32 (w, ZS_object* figure)
constexpr int world_slotHandleLevelExit = 22;     // void (w, ZS_object* figure)
constexpr int world_slotLevelIndex = 23;          // i32 (w)
constexpr int world_slotLoseLife = 24;            // void (w, ZS_object* figure)
constexpr int world_slotEndLevel = 25;            // void (w)
constexpr int world_slotRestartLevel = 26;        // void (w)
constexpr int world_slotDeleteCamera = 27;        // void (w)
constexpr int world_slotEnsureCamera2d = 28;      // void (w)
constexpr int world_slotEnsureMenuBackdrop = 29;  // void (w)
constexpr int world_slotDeleteMenuBackdrop = 30;  // void (w)
constexpr int world_slotLoadArena = 31;           // void (w)
constexpr int world_slotOpenRecordEditor = 32;    // void (w, i32 record)
constexpr int world_slotCloseRecordEditor = 33;   // void (w, i32 record)
constexpr int world_slotSuspendObjects = 34;      // void (w)
constexpr int world_slotResumeObjects = 35;       // void (w)
constexpr int world_slotTotalRounds = 36;         // i32 (w)
constexpr int world_slotSetTotalRounds = 37;      // void (w, i32)
constexpr int world_slotSetWorldAndLevel = 38;    // void (w, i32 world, i32 level)
constexpr int world_slotWorldIndex = 39;          // i32 (w)
constexpr int world_slotFreezePlayers = 40;       // void (w)
constexpr int world_slotClearItems = 41;          // void (w, i32 record)
constexpr int world_slotDeleteMenuLight = 42;     // void (w)
constexpr int world_slotPickRandomLevel = 43;     // void (w)
constexpr int world_slotWorldAndLevel = 44;       // void (w, i32* world, i32* level)
constexpr int world_slotDebugAction = 45;         // void (w)
constexpr int world_slotSendInterval = 46;        // f32 (w)

// States: slot and id.
constexpr int world_slotBoot = 0;
constexpr int world_slotExit = 47;
constexpr int world_slotQuit = 48;
constexpr int world_slotIdle = 49;
constexpr int world_slotIntro = 50;
constexpr int world_slotMainMenu = 51;
constexpr int world_slotCmdHost = 52;
constexpr int world_slotCmdJoin = 53;
constexpr int world_slotChooseSequence = 54;
constexpr int world_slotPlaySequence = 55;
constexpr int world_slotChooseWorld = 56;
constexpr int world_slotChooseLevel = 57;
constexpr int world_slotStartSingle = 58;
constexpr int world_slotContinueSingle = 59;
constexpr int world_slotPrepareLevel = 60;
constexpr int world_slotLoadLevel = 61;
constexpr int world_slotPlayLevel = 62;
constexpr int world_slotStartLocalMp = 63;
constexpr int world_slotPrepareRound = 64;
constexpr int world_slotNextRoundState = 65;
constexpr int world_slotRoundEnd = 66;
constexpr int world_slotRoundResultsWait = 67;
constexpr int world_slotInetWaitServer = 68;
constexpr int world_slotInetSetupPlayers = 69;
constexpr int world_slotInetLoadRound = 70;
constexpr int world_slotInetWaitSetup = 71;
constexpr int world_slotInetSendLayout = 72;
constexpr int world_slotInetPlayRound = 73;
constexpr int world_slotInetRoundOver = 74;
constexpr int world_slotInetRoundEnd = 75;
constexpr int world_slotInetResults = 76;
constexpr int world_slotInetIdle = 77;
constexpr int world_slotLanWaitServer = 78;
constexpr int world_slotLanSetupPlayers = 79;
constexpr int world_slotLanLoadRound = 80;
constexpr int world_slotLanWaitSetup = 81;
constexpr int world_slotLanSendLayout = 82;
constexpr int world_slotLanPlayRound = 83;
constexpr int world_slotLanRoundOver = 84;
constexpr int world_slotLanRoundEnd = 85;
constexpr int world_slotLanResults = 86;
constexpr int world_slotLanIdle = 87;
constexpr int world_slotHostLeft = 88;
constexpr int world_slotLobby = 89;
constexpr int world_slotLeaveToMenu = 90;
constexpr int world_slotLevelWon = 91;
constexpr int world_slotAllLevelsWon = 92;
constexpr int world_slotLifeLost = 93;
constexpr int world_slotGameOver = 94;
constexpr int world_slotGameOverWait = 95;
constexpr int world_slotCount = 96;

constexpr u32 world_stateBoot = 0x9f79558f;
constexpr u32 world_stateExit = 0xe747d52e;
constexpr u32 world_stateQuit = 0xc6e4f417;
constexpr u32 world_stateIdle = 0x57e916d8;
constexpr u32 world_stateIntro = 0x6f50dfd1;
constexpr u32 world_stateMainMenu = 0xfe440853;
constexpr u32 world_stateCmdHost = 0x52970845;
constexpr u32 world_stateCmdJoin = 0xcfbed9e6;
constexpr u32 world_stateChooseSequence = 0xee62103a;
constexpr u32 world_statePlaySequence = 0xdc3705af;
constexpr u32 world_stateChooseWorld = 0x8e44fd34;
constexpr u32 world_stateChooseLevel = 0x174dac8e;
constexpr u32 world_stateStartSingle = 0x604a9c18;
constexpr u32 world_stateContinueSingle = 0x409c5828;
constexpr u32 world_statePrepareLevel = 0x67885be3;
constexpr u32 world_stateLoadLevel = 0x31a62353;
constexpr u32 world_statePlayLevel = 0xc2cf1670;
constexpr u32 world_stateStartLocalMp = 0xcef75c30;
constexpr u32 world_statePrepareRound = 0x6a436e70;
constexpr u32 world_stateNextRound = 0x110018b7;
constexpr u32 world_stateRoundEnd = 0xef2e23b5;
constexpr u32 world_stateRoundResultsWait = 0x2608d2fa;
constexpr u32 world_stateInetWaitServer = 0x9cd76241;
constexpr u32 world_stateInetSetupPlayers = 0xdf80e945;
constexpr u32 world_stateInetLoadRound = 0xa9f81ce7;
constexpr u32 world_stateInetWaitSetup = 0x957fb89c;
constexpr u32 world_stateInetSendLayout = 0xcf986edf;
constexpr u32 world_stateInetPlayRound = 0xac830882;
constexpr u32 world_stateInetRoundOver = 0x91870a6a;
constexpr u32 world_stateInetRoundEnd = 0x64e225de;
constexpr u32 world_stateInetResults = 0x95b89584;
constexpr u32 world_stateInetIdle = 0x9c321f12;
constexpr u32 world_stateLanWaitServer = 0x9041db6f;
constexpr u32 world_stateLanSetupPlayers = 0xfecb1ed2;
constexpr u32 world_stateLanLoadRound = 0xc665a4e3;
constexpr u32 world_stateLanWaitSetup = 0xad4144c5;
constexpr u32 world_stateLanSendLayout = 0x29a6f37d;
constexpr u32 world_stateLanPlayRound = 0xfbb84a20;
constexpr u32 world_stateLanRoundOver = 0x510c63eb;
constexpr u32 world_stateLanRoundEnd = 0x5e0ab9a0;
constexpr u32 world_stateLanResults = 0xdf5cd54b;
constexpr u32 world_stateLanIdle = 0xef5ecec6;
constexpr u32 world_stateHostLeft = 0xf0485d92;
constexpr u32 world_stateLobby = 0xc18f7629;
constexpr u32 world_stateLeaveToMenu = 0x02c07068;
constexpr u32 world_stateLevelWon = 0x1c6db5bf;
constexpr u32 world_stateAllLevelsWon = 0xfd13eed1;
constexpr u32 world_stateLifeLost = 0x9ac101e8;
constexpr u32 world_stateGameOver = 0xfb06c7ed;
constexpr u32 world_stateGameOverWait = 0xe8d062eb;

// Maps each state id to its slot; other ids go to the default lookup.
i32 world_lookupState(u32 stateId);
// Selects a state of the world by id (an unknown id is traced, the state stays).
void world_setState(ZS_object* w, u32 stateId);

// The world object, null when object 1 is not a world.
world* world_get();

// The pause's own suspension, apart from the menus' (slots 34 and 35): the
// arena's pause suspends and resumes through these.
void world_suspendForPause(world* self);
void world_resumeFromPause(world* self);

const ZS_class& world_class();
