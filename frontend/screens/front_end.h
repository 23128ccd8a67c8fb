// "front_end": the controller of every menu screen. Each screen is a build
// method (a slot) and a wait state: the build method makes the screen's page,
// stores it in `menu` and in the world's menu field and enters the wait
// state, which polls the page's chosen value once a frame, deletes the page
// and goes on to the next screen or sets the world's state by id. There is
// no stack of screens: every Back names its target.
//
// The table of slots is complete: a method that is not built yet traces
// "$$$ front_end: <name> not built yet" and returns 0; a state that is not
// built idles. The states and their ids are one table (front_end_states).
#pragma once

#include "engine/script/objrefs.h"
#include "engine/script/strings.h"

struct front_end : ZS_object {
  ZS_objref world;               // the world object
  ZS_objref menu;                // the current screen's page (also the world's menu field)
  i32 creditsPage;               // 0..15
  f32 creditsPageTime;           // seconds on the current credits page
  f32 creditsRevealClock;        // line-reveal clock of the current credits page
  ZS_stringOf<254> textBuffer;   // the text being typed on text-entry screens
  ZS_stringOf<254> cursorText;   // the blinking cursor, " " or "I"
  f32 cursorPhase;               // blink phase 0..1
  i32 scoreHighlightRow;         // high-score row to highlight (-1 = the header row)
  ZS_objref numberPage;          // the digits 1..9 of the difficulty screen
  ZS_objref difficultySelector;  // the difficulty cursor
  ZS_objref keyEditor;           // the key-binding editor while it runs
  // Single player.
  ZS_objref profileChooser;      // the cursor of the profile screen
  ZS_objref figurePicker;        // the figure picker of the new-player screen
  i32 profileIndex;              // the current single-player profile 0..11
  i32 bonusBombs;                // bombs still to be counted into the points
  i32 bonusSeconds;              // level seconds still to be counted into the points
  i32 bonusPoints;               // the points shown while the tally runs
  f32 bonusStepClock;            // seconds since the last tally step
  f32 bonusWaitClock;            // seconds waited after the tally
  i32 newHighScorePending;       // the campaign entered the high-score table
  f32 gameOverClock;             // seconds since the game-over screen opened
  // Multiplayer set-up.
  i32 optionsOrigin;             // who opened the match options: 0 local, 1 internet, 2 LAN
  i32 ruleReturn;                // where the rule message returns to: 0 local, 1 internet, 2 LAN
  f32 messageTimer;              // seconds left of a match options warning
  ZS_objref setupGrid;           // the player set-up screen's grid
  i32 firstNameLine;             // page line of player line 0
  i32 modeLine;                  // page line of the first mode line
  // Round and final results.
  i32 matchOver;                 // 1: no round is left
  i32 finalPending;              // 1: the last round's table was confirmed
  i32 finalShown;                // 1: the final table is shown
  ZS_stateFn savedState;         // the state fillResultsOrWait returns to
  f32 savedTimeInState;
  u32 savedStateId;
  i32 winnerIndex;               // record of the first table row
  ZS_stringOf<254> loserName;    // the last table row
  i32 loserPoints;
  i32 loserRank;                 // the loser's row + 1 in the losers' table; 0 when not entered
  ZS_objref resultsTable;        // the results table's page
  // High-score screens.
  ZS_objref scoreTable;          // the menu_table of a table screen while it is shown
  i32 scoresReturnToMain;        // 1: leaving the next table returns to the main menu
  i32 applauseStep;              // step 0..5 of the loser announcement
  i32 applauseLine;              // page line the announcement writes next
  // Lobby login.
  i32 loginPasswordLine;         // page line that shows the password
  i32 loginNameLine;             // page line that shows the name
  ZS_objref loginCursor;         // the login form's login_cursor, owned
  ZS_stringOf<254> loginPassword;       // the password typed
  ZS_stringOf<254> loginPasswordFirst;  // a new account's first entry of the password
  i32 loginField;                // field being edited: 0 name, 1 password
  i32 accountStep;               // new account: 0 none, 1 repeat prompt, 2 mismatch shown, 3 waiting
  f32 loginMessageTimer;         // seconds left of the two message lines
  // Internet lobby.
  i32 lobbyChannelLine;          // channel screen: page line of the current channel's name
  ZS_objref lobbyScorePage;      // the score screen's table page
  ZS_objref channelList;         // the active-channels screen's channel_list
  i32 newChannelPasswordLine;    // create-channel page lines of the password and the name
  i32 newChannelNameLine;
  ZS_objref createChannelCursor; // the create-channel form's cursor
  ZS_stringOf<254> newChannelPassword;
  i32 channelField;              // create-channel field that takes the typing: 0 name, else password
  ZS_objref gameList;            // the active-games screen's game_list
  i32 newGamePlayersLine;        // create-game page lines: local players, mode, password, name
  i32 newGameModeLine;
  i32 newGamePasswordLine;
  i32 newGameNameLine;
  ZS_objref createGameCursor;    // the create-game form's cursor
  ZS_stringOf<254> newGamePassword;
  i32 gameField;                 // create-game field that takes the typing: 0 name, else password
  ZS_objref netSetupGrid;        // the internet set-up screen's grid
  i32 netFirstNameLine;          // internet set-up page line of player line 0
  // Local network.
  ZS_objref connectionList;      // the LAN menu's connection_list
  i32 joinTag;                   // the last join tag made, 0..1000
  ZS_objref sessionList;         // the join screen's session_list
  ZS_objref connectScreen;       // the join screen's connect_screen
  i32 waitMessageLine;           // page line of the network status on the waiting screen
  f32 lanMessageTimer;           // seconds left of a LAN screen's message, -1 none
  i32 localPlayersLine;          // new-game page line of the local-player count
  i32 lanModeLine;               // new-game page line of the game mode
  ZS_objref lanSetupGrid;        // the LAN set-up screen's grid
  i32 firstLanNameLine;          // LAN set-up page line of roster slot 0
  ZS_objref sessionPlayers;      // the session_players list of the open session
};

// Methods.
constexpr int front_end_slotShowMainMenu = 4;
constexpr int front_end_slotShowCredits = 5;
constexpr int front_end_slotFillCreditsText = 6;
constexpr int front_end_slotShowMultiplayerChoice = 7;
constexpr int front_end_slotBackPressed = 8;
constexpr int front_end_slotDeleteMenu = 9;
constexpr int front_end_slotShowConnecting = 10;
constexpr int front_end_slotFillProfileList = 11;
constexpr int front_end_slotShowProfileChoice = 12;
constexpr int front_end_slotGetProfile = 13;
constexpr int front_end_slotShowNewPlayer = 14;
constexpr int front_end_slotBlinkCursor = 15;
constexpr int front_end_slotGetCursorText = 16;
constexpr int front_end_slotShowNoLobbyServer = 17;
constexpr int front_end_slotShowLogin = 18;
constexpr int front_end_slotSetLoginMode = 19;
constexpr int front_end_slotGetLoginMode = 20;
constexpr int front_end_slotShowLoggedIn = 21;
constexpr int front_end_slotShowLoginError = 22;
constexpr int front_end_slotShowOptions = 23;
constexpr int front_end_slotShowGameOptions = 24;
constexpr int front_end_slotGetDifficulty = 25;
constexpr int front_end_slotSetDifficulty = 26;
constexpr int front_end_slotShowGraphicsOptions = 27;
constexpr int front_end_slotFillGraphicsItems = 28;
constexpr int front_end_slotShowSoundOptions = 29;
constexpr int front_end_slotFillSoundItems = 30;
constexpr int front_end_slotApplyVolumes = 31;
constexpr int front_end_slotShowHighScoreChoice = 32;
constexpr int front_end_slotShowSpHighScores = 33;
constexpr int front_end_slotShowMpHighScoreModes = 34;
constexpr int front_end_slotSelectMpHighScoreTable = 35;
constexpr int front_end_slotShowMpHighScores = 36;
constexpr int front_end_slotShowLoserAnnouncement = 37;
constexpr int front_end_slotShowControlConfig = 38;
constexpr int front_end_slotFillRunDiagonallyItem = 39;
constexpr int front_end_slotEditPlayerKeys = 40;
constexpr int front_end_slotShowLevelBonus = 41;
constexpr int front_end_slotFillBonusLines = 42;
constexpr int front_end_slotTickBonus = 43;
constexpr int front_end_slotShowSaveChoice = 44;
constexpr int front_end_slotShowAllLevelsSolved = 45;
constexpr int front_end_slotResumeOrMainMenu = 46;
constexpr int front_end_slotSaveProgress = 47;
constexpr int front_end_slotShowRoundEndChoice = 48;
constexpr int front_end_slotShowMatchOptionsLocal = 49;
constexpr int front_end_slotFillPlayerSlots = 50;
constexpr int front_end_slotShowMpPlayerSetup = 51;
constexpr int front_end_slotGetMpPlayerName = 52;
constexpr int front_end_slotSetMpPlayerName = 53;
constexpr int front_end_slotGetNameBuffer = 54;
constexpr int front_end_slotSetNameBuffer = 55;
constexpr int front_end_slotToggleTeam = 56;
constexpr int front_end_slotNextMode = 57;
constexpr int front_end_slotGetSetupValue = 58;
constexpr int front_end_slotRedrawModeLine = 59;
constexpr int front_end_slotShowModeLine = 60;
constexpr int front_end_slotCountPlayers = 61;
constexpr int front_end_slotGetActivePlayer = 62;
constexpr int front_end_slotShowRuleMessage = 63;
constexpr int front_end_slotShowMatchOptions = 64;
constexpr int front_end_slotGetPointLimit = 65;
constexpr int front_end_slotGetRoundLimit = 66;
constexpr int front_end_slotNextWorld = 67;
constexpr int front_end_slotGetWorldName = 68;
constexpr int front_end_slotContinueByOrigin = 69;
constexpr int front_end_slotStartMpGame = 70;
constexpr int front_end_slotShowResults = 71;
constexpr int front_end_slotFillResultsOrWait = 72;
constexpr int front_end_slotFillResultsTable = 73;
constexpr int front_end_slotCountRound = 74;
constexpr int front_end_slotAccumulateRound = 75;
constexpr int front_end_slotFinishMatch = 76;
constexpr int front_end_slotShowLobbyChannel = 77;
constexpr int front_end_slotLobbyRefresh = 78;
constexpr int front_end_slotShowLobbyScores = 79;
constexpr int front_end_slotFillLobbyScores = 80;
constexpr int front_end_slotShowActiveChannels = 81;
constexpr int front_end_slotShowCreateChannel = 82;
constexpr int front_end_slotSelectChannelField = 83;
constexpr int front_end_slotGetNewChannelField = 84;
constexpr int front_end_slotShowActiveGames = 85;
constexpr int front_end_slotShowMatchOptionsNet = 86;
constexpr int front_end_slotShowCreateGame = 87;
constexpr int front_end_slotSelectGameField = 88;
constexpr int front_end_slotGetNewGameField = 89;
constexpr int front_end_slotFillNetPlayerLines = 90;
constexpr int front_end_slotShowNetPlayerSetup = 91;
constexpr int front_end_slotGetNetPlayerName = 92;
constexpr int front_end_slotSetNetPlayerName = 93;
constexpr int front_end_slotGetNameBuffer94 = 94;
constexpr int front_end_slotSetNameBuffer95 = 95;
constexpr int front_end_slotToggleNetTeam = 96;
constexpr int front_end_slotNextNetMode = 97;
constexpr int front_end_slotGetSetupValue98 = 98;
constexpr int front_end_slotHook99 = 99;
constexpr int front_end_slotCountNetPlayers = 100;
constexpr int front_end_slotGetActiveNetPlayer = 101;
constexpr int front_end_slotShowLanMenu = 102;
constexpr int front_end_slotShowConnectionName = 103;
constexpr int front_end_slotShowLanJoin = 104;
constexpr int front_end_slotMakeRandomNumberText = 105;
constexpr int front_end_slotGetJoinField = 106;
constexpr int front_end_slotGetJoinName = 107;
constexpr int front_end_slotShowJoinGame = 108;
constexpr int front_end_slotShowWaitForServer = 109;
constexpr int front_end_slotWaitForLanServer110 = 110;
constexpr int front_end_slotWaitForNetServer111 = 111;
constexpr int front_end_slotLeaveLobbyGame = 112;
constexpr int front_end_slotShowLobbyCancel = 113;
constexpr int front_end_slotShowLobbyCancel2 = 114;
constexpr int front_end_slotShowMatchOptionsLan = 115;
constexpr int front_end_slotShowLanNewGame = 116;
constexpr int front_end_slotFillLanPlayerLines = 117;
constexpr int front_end_slotShowLanPlayerSetup = 118;
constexpr int front_end_slotGetLanPlayerName = 119;
constexpr int front_end_slotSetLanPlayerName = 120;
constexpr int front_end_slotGetNameBuffer121 = 121;
constexpr int front_end_slotSetNameBuffer122 = 122;
constexpr int front_end_slotToggleLanTeam = 123;
constexpr int front_end_slotNextLanMode = 124;
constexpr int front_end_slotGetSetupValue125 = 125;
constexpr int front_end_slotHook126 = 126;
constexpr int front_end_slotCountLanPlayers = 127;
constexpr int front_end_slotGetActiveLanPlayer = 128;
constexpr int front_end_slotStartLanGame = 129;
constexpr int front_end_slotStartNetGame = 130;
constexpr int front_end_slotShowGameOver = 131;
constexpr int front_end_slotShowNewHighScore = 132;
constexpr int front_end_slotShowServerCanceled = 133;
constexpr int front_end_slotShowLanResults = 134;
constexpr int front_end_slotShowInetResults = 135;
constexpr int front_end_slotFinishInetMatch = 136;

// States: slot and id.
constexpr int front_end_slotMainMenuWait = 137;
constexpr u32 front_end_stateMainMenuWait = 0x9db608f1;
constexpr int front_end_slotCredits = 138;
constexpr u32 front_end_stateCredits = 0xb12c91e6;
constexpr int front_end_slotMultiplayerChoice = 139;
constexpr u32 front_end_stateMultiplayerChoice = 0xb92d517a;
constexpr int front_end_slotConnecting = 140;
constexpr u32 front_end_stateConnecting = 0x0c40ed65;
constexpr int front_end_slotProfileChoice = 141;
constexpr u32 front_end_stateProfileChoice = 0x0563a78c;
constexpr int front_end_slotStartProfile = 142;
constexpr u32 front_end_stateStartProfile = 0x4d585b2f;
constexpr int front_end_slotWorldIntroWait = 143;
constexpr u32 front_end_stateWorldIntroWait = 0x07e1ac29;
constexpr int front_end_slotNewPlayer = 144;
constexpr u32 front_end_stateNewPlayer = 0xafb39af8;
constexpr int front_end_slotNoLobbyServer = 145;
constexpr u32 front_end_stateNoLobbyServer = 0x70729c12;
constexpr int front_end_slotLogin = 146;
constexpr u32 front_end_stateLogin = 0x0676fe94;
constexpr int front_end_slotLoginPending = 147;
constexpr u32 front_end_stateLoginPending = 0xfa76aaf7;
constexpr int front_end_slotLoggedIn = 148;
constexpr u32 front_end_stateLoggedIn = 0x50b3cd7c;
constexpr int front_end_slotLoginFailed = 149;
constexpr u32 front_end_stateLoginFailed = 0x5bad7be5;
constexpr int front_end_slotOptions = 150;
constexpr u32 front_end_stateOptions = 0xef7ffb37;
constexpr int front_end_slotGameOptions = 151;
constexpr u32 front_end_stateGameOptions = 0x0d0b95da;
constexpr int front_end_slotGraphicsOptions = 152;
constexpr u32 front_end_stateGraphicsOptions = 0x366b161c;
constexpr int front_end_slotSoundOptions = 153;
constexpr u32 front_end_stateSoundOptions = 0xfd62d9fe;
constexpr int front_end_slotHighScoreChoice = 154;
constexpr u32 front_end_stateHighScoreChoice = 0xf8575af8;
constexpr int front_end_slotSpHighScores = 155;
constexpr u32 front_end_stateSpHighScores = 0x324ed73f;
constexpr int front_end_slotMpHighScoreModes = 156;
constexpr u32 front_end_stateMpHighScoreModes = 0x6408271a;
constexpr int front_end_slotMpHighScores = 157;
constexpr u32 front_end_stateMpHighScores = 0x129cbee8;
constexpr int front_end_slotApplause = 158;
constexpr u32 front_end_stateApplause = 0xeaea9232;
constexpr int front_end_slotControlConfig = 159;
constexpr u32 front_end_stateControlConfig = 0x25088cd4;
constexpr int front_end_slotEditKeys = 160;
constexpr u32 front_end_stateEditKeys = 0x46c272ae;
constexpr int front_end_slotLevelBonus = 161;
constexpr u32 front_end_stateLevelBonus = 0x7df6fad6;
constexpr int front_end_slotSaveChoice = 162;
constexpr u32 front_end_stateSaveChoice = 0x6efafab8;
constexpr int front_end_slotNextLevel = 163;
constexpr u32 front_end_stateNextLevel = 0x54fcb3f7;
constexpr int front_end_slotAllLevelsSolved = 164;
constexpr u32 front_end_stateAllLevelsSolved = 0xe5bf6ccd;
constexpr int front_end_slotRoundEndChoice = 165;
constexpr u32 front_end_stateRoundEndChoice = 0xc1caa465;
constexpr int front_end_slotMpPlayerSetup = 166;
constexpr u32 front_end_stateMpPlayerSetup = 0x29b84cad;
constexpr int front_end_slotRuleMessage = 167;
constexpr u32 front_end_stateRuleMessage = 0x235beb47;
constexpr int front_end_slotMatchOptions = 168;
constexpr u32 front_end_stateMatchOptions = 0x09da0a3f;
constexpr int front_end_slotScoresWait = 169;
constexpr u32 front_end_stateScoresWait = 0x84d8ad30;
constexpr int front_end_slotResults = 170;
constexpr u32 front_end_stateResults = 0xddc8988f;
constexpr int front_end_slotLobbyChannel = 171;
constexpr u32 front_end_stateLobbyChannel = 0x15bb318d;
constexpr int front_end_slotLobbyChat = 172;
constexpr u32 front_end_stateLobbyChat = 0xd692025b;
constexpr int front_end_slotLobbyScores = 173;
constexpr u32 front_end_stateLobbyScores = 0x6bc5904e;
constexpr int front_end_slotActiveChannels = 174;
constexpr u32 front_end_stateActiveChannels = 0xf164aa39;
constexpr int front_end_slotCreateChannel = 175;
constexpr u32 front_end_stateCreateChannel = 0xe4d4f2dd;
constexpr int front_end_slotCreateChannelSent = 176;
constexpr u32 front_end_stateCreateChannelSent = 0x3989a050;
constexpr int front_end_slotActiveGames = 177;
constexpr u32 front_end_stateActiveGames = 0x6c11d665;
constexpr int front_end_slotCreateGame = 178;
constexpr u32 front_end_stateCreateGame = 0xe34347eb;
constexpr int front_end_slotNetPlayerSetup = 179;
constexpr u32 front_end_stateNetPlayerSetup = 0x215e1e3b;
constexpr int front_end_slotLanMenu = 180;
constexpr u32 front_end_stateLanMenu = 0x92ff4bf5;
constexpr int front_end_slotLanJoinName = 181;
constexpr u32 front_end_stateLanJoinName = 0xb4717c7f;
constexpr int front_end_slotJoinGame = 182;
constexpr u32 front_end_stateJoinGame = 0xab9c3b92;
constexpr int front_end_slotWaitForLanServer = 183;
constexpr u32 front_end_stateWaitForLanServer = 0xf3d79fd8;
constexpr int front_end_slotWaitForNetServer = 184;
constexpr u32 front_end_stateWaitForNetServer = 0x3a57578b;
constexpr int front_end_slotLobbyCancel = 185;
constexpr u32 front_end_stateLobbyCancel = 0x39c51dff;
constexpr int front_end_slotLobbyCancel2 = 186;
constexpr u32 front_end_stateLobbyCancel2 = 0x3a29e341;
constexpr int front_end_slotLanNewGame = 187;
constexpr u32 front_end_stateLanNewGame = 0xc3c7107f;
constexpr int front_end_slotLanPlayerSetup = 188;
constexpr u32 front_end_stateLanPlayerSetup = 0x43f967d1;
constexpr int front_end_slotGameOverWait = 189;
constexpr u32 front_end_stateGameOverWait = 0xfb5cc6e7;
constexpr int front_end_slotNewHighScore = 190;
constexpr u32 front_end_stateNewHighScore = 0xd7c11453;
constexpr int front_end_slotServerCanceled = 191;
constexpr u32 front_end_stateServerCanceled = 0xde8aef79;
constexpr int front_end_slotLanResultsScreen = 192;
constexpr u32 front_end_stateLanResultsScreen = 0x6963741d;
constexpr int front_end_slotLanResultsDone = 193;
constexpr u32 front_end_stateLanResultsDone = 0xd8de686d;
constexpr int front_end_slotInetResultsScreen = 194;
constexpr u32 front_end_stateInetResultsScreen = 0xc4efb1a7;
constexpr int front_end_slotInetResultsDone = 195;
constexpr u32 front_end_stateInetResultsDone = 0x4a458a89;
constexpr int front_end_slotCount = 196;
constexpr int front_end_firstStateSlot = 137;
constexpr int front_end_stateCount = 59;

struct front_end_state {
  int slot;
  u32 id;
  const char* name;
};
// The 59 states in slot order.
extern const front_end_state front_end_states[front_end_stateCount];

// True when a method slot (4..136) has its built function, not the
// placeholder that traces "not built yet".
bool front_end_methodBuilt(int slot);
// state id -> slot: the main state 0, a state of the table its slot, else -1.
i32 front_end_lookupState(u32 stateId);
// 1 while the input action "ESC" is above 0.
i32 front_end_backPressed(front_end* self);
// Deletes the current page when there is one.
void front_end_deleteMenu(front_end* self);
void front_end_blinkCursor(front_end* self);
void front_end_getCursorText(front_end* self, ZS_string* out);

const ZS_class& front_end_class();
