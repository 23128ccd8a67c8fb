/*
 * Builds the controller's class and supplies the helpers that screens use to open, fill, poll and
 * close a page. The slot table is put together once: each slot takes a function from a screen's
 * slot list or from builtSlot's own switch, then falls back to an idle state body or a tracing
 * placeholder. A screen normally runs front_end_newPage, front_end_addLines and
 * front_end_enterWait in that order, then reads front_end_chosen and ends with
 * front_end_closeScreen. The page is shared state: the controller and the world both refer to it
 * through their menu fields. Most helpers use the world without a null test, so init must have
 * linked it first.
 */
#include "frontend/screens/front_end.h"

#include <array>
#include <cstring>
#include <utility>

#include "engine/debug/hooks.h"
#include "engine/script/objrefs.h"
#include "engine/script/script_helpers.h"
#include "engine/script/shared_ops.h"
#include "engine/text/translations.h"
#include "frontend/screens/front_end_screens.h"
#include "game/world/input_actions.h"
#include "game/world/settings.h"
#include "game/world/world.h"

namespace {

// Slots below this one have no name and no placeholder, so builtSlot has to answer them itself.
// With the first state at 137, methodCount is 137 - 4 = 133.
constexpr int firstMethodSlot = 4;
constexpr int methodCount = front_end_firstStateSlot - firstMethodSlot;

// Indexed by slot minus 4, so slot 8 reads entry 4, "backPressed". The names serve the
// placeholder's trace text and are no unique key: "getNameBuffer" stands for slots 54, 94 and 121.
const char* const methodNames[] = {
    "showMainMenu",  // 4
    "showCredits",  // 5
    "fillCreditsText",  // 6
    "showMultiplayerChoice",  // 7
    "backPressed",  // 8
    "deleteMenu",  // 9
    "showConnecting",  // 10
    "fillProfileList",  // 11
    "showProfileChoice",  // 12
    "getProfile",  // 13
    "showNewPlayer",  // 14
    "blinkCursor",  // 15
    "getCursorText",  // 16
    "showNoLobbyServer",  // 17
    "showLogin",  // 18
    "setLoginMode",  // 19
    "getLoginMode",  // 20
    "showLoggedIn",  // 21
    "showLoginError",  // 22
    "showOptions",  // 23
    "showGameOptions",  // 24
    "getDifficulty",  // 25
    "setDifficulty",  // 26
    "showGraphicsOptions",  // 27
    "fillGraphicsItems",  // 28
    "showSoundOptions",  // 29
    "fillSoundItems",  // 30
    "applyVolumes",  // 31
    "showHighScoreChoice",  // 32
    "showSpHighScores",  // 33
    "showMpHighScoreModes",  // 34
    "selectMpHighScoreTable",  // 35
    "showMpHighScores",  // 36
    "showLoserAnnouncement",  // 37
    "showControlConfig",  // 38
    "fillRunDiagonallyItem",  // 39
    "editPlayerKeys",  // 40
    "showLevelBonus",  // 41
    "fillBonusLines",  // 42
    "tickBonus",  // 43
    "showSaveChoice",  // 44
    "showAllLevelsSolved",  // 45
    "resumeOrMainMenu",  // 46
    "saveProgress",  // 47
    "showRoundEndChoice",  // 48
    "showMatchOptionsLocal",  // 49
    "fillPlayerSlots",  // 50
    "showMpPlayerSetup",  // 51
    "getMpPlayerName",  // 52
    "setMpPlayerName",  // 53
    "getNameBuffer",  // 54
    "setNameBuffer",  // 55
    "toggleTeam",  // 56
    "nextMode",  // 57
    "getSetupValue",  // 58
    "redrawModeLine",  // 59
    "showModeLine",  // 60
    "countPlayers",  // 61
    "getActivePlayer",  // 62
    "showRuleMessage",  // 63
    "showMatchOptions",  // 64
    "getPointLimit",  // 65
    "getRoundLimit",  // 66
    "nextWorld",  // 67
    "getWorldName",  // 68
    "continueByOrigin",  // 69
    "startMpGame",  // 70
    "showResults",  // 71
    "fillResultsOrWait",  // 72
    "fillResultsTable",  // 73
    "countRound",  // 74
    "accumulateRound",  // 75
    "finishMatch",  // 76
    "showLobbyChannel",  // 77
    "lobbyRefresh",  // 78
    "showLobbyScores",  // 79
    "fillLobbyScores",  // 80
    "showActiveChannels",  // 81
    "showCreateChannel",  // 82
    "selectChannelField",  // 83
    "getNewChannelField",  // 84
    "showActiveGames",  // 85
    "showMatchOptionsNet",  // 86
    "showCreateGame",  // 87
    "selectGameField",  // 88
    "getNewGameField",  // 89
    "fillNetPlayerLines",  // 90
    "showNetPlayerSetup",  // 91
    "getNetPlayerName",  // 92
    "setNetPlayerName",  // 93
    "getNameBuffer",  // 94
    "setNameBuffer",  // 95
    "toggleNetTeam",  // 96
    "nextNetMode",  // 97
    "getSetupValue",  // 98
    "hook",  // 99
    "countNetPlayers",  // 100
    "getActiveNetPlayer",  // 101
    "showLanMenu",  // 102
    "showConnectionName",  // 103
    "showLanJoin",  // 104
    "makeRandomNumberText",  // 105
    "getJoinField",  // 106
    "getJoinName",  // 107
    "showJoinGame",  // 108
    "showWaitForServer",  // 109
    "waitForLanServer",  // 110
    "waitForNetServer",  // 111
    "leaveLobbyGame",  // 112
    "showLobbyCancel",  // 113
    "showLobbyCancel2",  // 114
    "showMatchOptionsLan",  // 115
    "showLanNewGame",  // 116
    "fillLanPlayerLines",  // 117
    "showLanPlayerSetup",  // 118
    "getLanPlayerName",  // 119
    "setLanPlayerName",  // 120
    "getNameBuffer",  // 121
    "setNameBuffer",  // 122
    "toggleLanTeam",  // 123
    "nextLanMode",  // 124
    "getSetupValue",  // 125
    "hook",  // 126
    "countLanPlayers",  // 127
    "getActiveLanPlayer",  // 128
    "startLanGame",  // 129
    "startNetGame",  // 130
    "showGameOver",  // 131
    "showNewHighScore",  // 132
    "showServerCanceled",  // 133
    "showLanResults",  // 134
    "showInetResults",  // 135
    "finishInetMatch",  // 136
};

// Catches a name added or dropped, but not two names swapped; the order still has to follow the
// slot constants by hand.
static_assert(std::size(methodNames) == methodCount, "one name for every method slot");

// The cast is unchecked and relies on init having stored the world object in this field. An empty
// reference gives null, which front_end_settings tests for and the screen helpers do not.
world* worldOf(front_end* self) { return static_cast<world*>(self->world); }

// A method that a later issue builds: it says so and answers 0.
template <int Slot>
i32 notBuilt(front_end*) {
  // A call through a slot does not tell the function which slot was used, so the template makes
  // one function per slot and each carries its own number to find its name.
  ZXtrace("$$$ front_end: %s not built yet", methodNames[Slot - firstMethodSlot]);
  return 0;
}

// Index 0 becomes the placeholder for slot 4 and index 132 the one for slot 136, the same offset
// that methodNames uses.
template <size_t... I>
std::array<ZS_slot, methodCount> placeholders(std::index_sequence<I...>) {
  return {ZS_fn<notBuilt<firstMethodSlot + static_cast<int>(I)>>()...};
}

// Covers the string fields and the world reference only. A new ZS_stringOf field in front_end
// needs its own init line here, before any method assigns to it.
ZS_object* init(front_end* self) {
  self->textBuffer.init();
  self->cursorText.init();
  self->loserName.init();
  self->loginPassword.init();
  self->loginPasswordFirst.init();
  self->newChannelPassword.init();
  self->newGamePassword.init();
  ZS_objref_assign(&self->world, ZXgetWorld());
  return self;
}

// Runs as the destroy slot and drops the references without deleting the objects behind them; a
// page that should go away must be deleted earlier, through front_end_deleteMenu. The fields are
// the same 22 that buildClass lists as pointer fields, so a new ZS_objref belongs in both places.
void releaseRefs(front_end* self) {
  ZS_objref_unlink(&self->world);
  ZS_objref_unlink(&self->menu);
  ZS_objref_unlink(&self->numberPage);
  ZS_objref_unlink(&self->difficultySelector);
  ZS_objref_unlink(&self->keyEditor);
  ZS_objref_unlink(&self->profileChooser);
  ZS_objref_unlink(&self->figurePicker);
  ZS_objref_unlink(&self->setupGrid);
  ZS_objref_unlink(&self->resultsTable);
  ZS_objref_unlink(&self->scoreTable);
  ZS_objref_unlink(&self->loginCursor);
  for (ZS_objref* r : {&self->lobbyScorePage, &self->channelList, &self->createChannelCursor, &self->gameList,
                       &self->createGameCursor, &self->netSetupGrid})
    ZS_objref_unlink(r);
  ZS_objref_unlink(&self->connectionList);
  ZS_objref_unlink(&self->sessionList);
  ZS_objref_unlink(&self->connectScreen);
  ZS_objref_unlink(&self->lanSetupGrid);
  ZS_objref_unlink(&self->sessionPlayers);
}

// The three idle states share this empty body.
void idle(front_end*) {}

// A slot that a screen file or the controller itself builds, else null.
ZS_slot builtSlot(int slot) {
  // The first entry with a matching index wins and the screen lists are searched before the switch
  // below. A screen list that names a slot such as front_end_slotBackPressed therefore replaces
  // the controller's own function, and of two lists naming the same slot the earlier one counts.
  for (auto slots : {front_end_mainMenuSlots(), front_end_multiplayerSlots(), front_end_optionsSlots(),
                     front_end_controlsSlots(), front_end_matchOptionsSlots(), front_end_playerSetupSlots(),
                     front_end_resultsSlots(), front_end_highScoreSlots(), front_end_profileSlots(),
                     front_end_levelEndSlots(), front_end_gameOverSlots(), front_end_lobbyLoginSlots(),
                     front_end_lobbySlots(), front_end_inetSetupSlots(), front_end_lanSlots(),
                     front_end_lanSetupSlots(), front_end_netEndSlots()})
    for (const ZS_slotDef& def : slots)
      if (def.index == slot) return def.fn;
  // Only slots that no screen list claimed get here.
  switch (slot) {
    case ZS_slotMain: return ZS_fn<ZXnop>();
    case ZS_slotInit: return ZS_fn<init>();
    case ZS_slotDestroy: return ZS_fn<releaseRefs>();
    case ZS_slotLookupState: return ZS_fn<front_end_lookupState>();
    case front_end_slotBackPressed: return ZS_fn<front_end_backPressed>();
    case front_end_slotDeleteMenu: return ZS_fn<front_end_deleteMenu>();
    case front_end_slotBlinkCursor: return ZS_fn<front_end_blinkCursor>();
    case front_end_slotGetCursorText: return ZS_fn<front_end_getCursorText>();
    // Both hooks do nothing, yet they count as built: they trace no message and
    // front_end_methodBuilt answers true for them.
    case front_end_slotHook99:
    case front_end_slotHook126: return ZS_fn<ZXnop>();
    // Null means "nobody builds this slot"; slotFor turns it into a fallback and
    // front_end_methodBuilt into false.
    default: return nullptr;
  }
}

// The slot table: built slots, the idle body for the other states,
// placeholders for methods not built.
ZS_slot slotFor(int slot) {
  // Made on the first call and reused for the remaining slots of the table.
  static const std::array<ZS_slot, methodCount> missing = placeholders(std::make_index_sequence<methodCount>{});
  if (ZS_slot fn = builtSlot(slot)) return fn;
  // This test must come before the array access, because the placeholders end at slot 136: slot
  // 137 would be index 133, one past the last entry.
  if (slot >= front_end_firstStateSlot) return ZS_fn<idle>();
  // An unbuilt slot 6, for example, takes entry 2, whose trace names "fillCreditsText".
  return missing[static_cast<size_t>(slot - firstMethodSlot)];
}

// Expands the indices 0 to 195 into one slot definition each, so the table has no gaps and every
// entry holds a function. The class is a local static: the slot lists are read when it is first
// asked for, and later calls return the same object.
template <size_t... I>
const ZS_class& buildClass(std::index_sequence<I...>) {
  static const ZS_class cls("front_end", sizeof(front_end), 1, nullptr,
                            {ZS_slotDef{static_cast<int>(I), slotFor(static_cast<int>(I))}...},
                            {ZS_pointerField(&front_end::world), ZS_pointerField(&front_end::menu),
                             ZS_pointerField(&front_end::numberPage), ZS_pointerField(&front_end::difficultySelector),
                             ZS_pointerField(&front_end::keyEditor), ZS_pointerField(&front_end::profileChooser),
                             ZS_pointerField(&front_end::figurePicker), ZS_pointerField(&front_end::setupGrid),
                             ZS_pointerField(&front_end::resultsTable), ZS_pointerField(&front_end::scoreTable),
                             ZS_pointerField(&front_end::loginCursor), ZS_pointerField(&front_end::lobbyScorePage),
                             ZS_pointerField(&front_end::channelList), ZS_pointerField(&front_end::createChannelCursor),
                             ZS_pointerField(&front_end::gameList), ZS_pointerField(&front_end::createGameCursor),
                             ZS_pointerField(&front_end::netSetupGrid), ZS_pointerField(&front_end::connectionList),
                             ZS_pointerField(&front_end::sessionList), ZS_pointerField(&front_end::connectScreen),
                             ZS_pointerField(&front_end::lanSetupGrid), ZS_pointerField(&front_end::sessionPlayers)});
  return cls;
}

}  // namespace

// Row i holds slot 137 + i, and the row count must equal front_end_stateCount, 196 - 137 = 59. Too
// many rows fail to compile, but a missing one would leave a zero-filled row at the end, which the
// lookup would match for id 0. Each row has to pair the slot and id constants of the same state,
// since the lookup goes from one to the other.
const front_end_state front_end_states[front_end_stateCount] = {
    {front_end_slotMainMenuWait, front_end_stateMainMenuWait, "main_menu_wait"},
    {front_end_slotCredits, front_end_stateCredits, "credits"},
    {front_end_slotMultiplayerChoice, front_end_stateMultiplayerChoice, "multiplayer_choice"},
    {front_end_slotConnecting, front_end_stateConnecting, "connecting"},
    {front_end_slotProfileChoice, front_end_stateProfileChoice, "profile_choice"},
    {front_end_slotStartProfile, front_end_stateStartProfile, "start_profile"},
    {front_end_slotWorldIntroWait, front_end_stateWorldIntroWait, "world_intro_wait"},
    {front_end_slotNewPlayer, front_end_stateNewPlayer, "new_player"},
    {front_end_slotNoLobbyServer, front_end_stateNoLobbyServer, "no_lobby_server"},
    {front_end_slotLogin, front_end_stateLogin, "login"},
    {front_end_slotLoginPending, front_end_stateLoginPending, "login_pending"},
    {front_end_slotLoggedIn, front_end_stateLoggedIn, "logged_in"},
    {front_end_slotLoginFailed, front_end_stateLoginFailed, "login_failed"},
    {front_end_slotOptions, front_end_stateOptions, "options"},
    {front_end_slotGameOptions, front_end_stateGameOptions, "game_options"},
    {front_end_slotGraphicsOptions, front_end_stateGraphicsOptions, "graphics_options"},
    {front_end_slotSoundOptions, front_end_stateSoundOptions, "sound_options"},
    {front_end_slotHighScoreChoice, front_end_stateHighScoreChoice, "high_score_choice"},
    {front_end_slotSpHighScores, front_end_stateSpHighScores, "sp_high_scores"},
    {front_end_slotMpHighScoreModes, front_end_stateMpHighScoreModes, "mp_high_score_modes"},
    {front_end_slotMpHighScores, front_end_stateMpHighScores, "mp_high_scores"},
    {front_end_slotApplause, front_end_stateApplause, "applause"},
    {front_end_slotControlConfig, front_end_stateControlConfig, "control_config"},
    {front_end_slotEditKeys, front_end_stateEditKeys, "edit_keys"},
    {front_end_slotLevelBonus, front_end_stateLevelBonus, "level_bonus"},
    {front_end_slotSaveChoice, front_end_stateSaveChoice, "save_choice"},
    {front_end_slotNextLevel, front_end_stateNextLevel, "next_level"},
    {front_end_slotAllLevelsSolved, front_end_stateAllLevelsSolved, "all_levels_solved"},
    {front_end_slotRoundEndChoice, front_end_stateRoundEndChoice, "round_end_choice"},
    {front_end_slotMpPlayerSetup, front_end_stateMpPlayerSetup, "mp_player_setup"},
    {front_end_slotRuleMessage, front_end_stateRuleMessage, "rule_message"},
    {front_end_slotMatchOptions, front_end_stateMatchOptions, "match_options"},
    {front_end_slotScoresWait, front_end_stateScoresWait, "scores_wait"},
    {front_end_slotResults, front_end_stateResults, "results"},
    {front_end_slotLobbyChannel, front_end_stateLobbyChannel, "lobby_channel"},
    {front_end_slotLobbyChat, front_end_stateLobbyChat, "lobby_chat"},
    {front_end_slotLobbyScores, front_end_stateLobbyScores, "lobby_scores"},
    {front_end_slotActiveChannels, front_end_stateActiveChannels, "active_channels"},
    {front_end_slotCreateChannel, front_end_stateCreateChannel, "create_channel"},
    {front_end_slotCreateChannelSent, front_end_stateCreateChannelSent, "create_channel_sent"},
    {front_end_slotActiveGames, front_end_stateActiveGames, "active_games"},
    {front_end_slotCreateGame, front_end_stateCreateGame, "create_game"},
    {front_end_slotNetPlayerSetup, front_end_stateNetPlayerSetup, "net_player_setup"},
    {front_end_slotLanMenu, front_end_stateLanMenu, "lan_menu"},
    {front_end_slotLanJoinName, front_end_stateLanJoinName, "lan_join_name"},
    {front_end_slotJoinGame, front_end_stateJoinGame, "join_game"},
    {front_end_slotWaitForLanServer, front_end_stateWaitForLanServer, "wait_for_lan_server"},
    {front_end_slotWaitForNetServer, front_end_stateWaitForNetServer, "wait_for_net_server"},
    {front_end_slotLobbyCancel, front_end_stateLobbyCancel, "lobby_cancel"},
    {front_end_slotLobbyCancel2, front_end_stateLobbyCancel2, "lobby_cancel2"},
    {front_end_slotLanNewGame, front_end_stateLanNewGame, "lan_new_game"},
    {front_end_slotLanPlayerSetup, front_end_stateLanPlayerSetup, "lan_player_setup"},
    {front_end_slotGameOverWait, front_end_stateGameOverWait, "game_over_wait"},
    {front_end_slotNewHighScore, front_end_stateNewHighScore, "new_high_score"},
    {front_end_slotServerCanceled, front_end_stateServerCanceled, "server_canceled"},
    {front_end_slotLanResultsScreen, front_end_stateLanResultsScreen, "lan_results_screen"},
    {front_end_slotLanResultsDone, front_end_stateLanResultsDone, "lan_results_done"},
    {front_end_slotInetResultsScreen, front_end_stateInetResultsScreen, "inet_results_screen"},
    {front_end_slotInetResultsDone, front_end_stateInetResultsDone, "inet_results_done"},
};

// Asks builtSlot and not the finished class table, where a placeholder would look just as present
// as a real function.
bool front_end_methodBuilt(int slot) { return builtSlot(slot) != nullptr; }

i32 front_end_lookupState(u32 stateId) {
  // The main state has no row in front_end_states, so it is answered before the search.
  if (stateId == ZS_mainStateId) return ZS_slotMain;
  for (const front_end_state& s : front_end_states)
    if (s.id == stateId) return s.slot;
  // No slot is negative, so -1 cannot be mistaken for a found state; 0 would mean the main state.
  return -1;
}

// Keeps no memory of earlier calls, so it reports the action's present value and not a fresh
// press: the answer stays 1 on each call for as long as the value is above 0.
i32 front_end_backPressed(front_end*) { return inputValue(inputEsc) > 0.0f ? 1 : 0; }

// Deletes through the controller's own reference only. The world's menu field was linked to the
// same page by front_end_newPage, so a second delete through that field would hit the same object.
void front_end_deleteMenu(front_end* self) {
  if (self->menu != nullptr) ZS_obj_delete(self->menu);
}

void front_end_blinkCursor(front_end* self) {
  // The phase gains 1.5 per unit of frame time, so a full blink takes two thirds of a unit.
  self->cursorPhase += 1.5f * ZS_frame_dt;
  // Subtracting 1 keeps the overshoot, which a reset to 0 would lose, and so the rhythm stays
  // even: phase 0.98 with a frame time of 0.02 becomes 1.01, then 0.01. One subtraction is enough
  // while a step is at most 1, that is for frame times up to two thirds.
  if (self->cursorPhase > 1.0f) self->cursorPhase -= 1.0f;
  // The cursor shows in the upper half of the phase. The off half stores a space, so the text is
  // one character long in both halves.
  ZS_str_set(self->cursorText, self->cursorPhase >= 0.5f ? "I" : " ");
}

// Hands out what the last front_end_blinkCursor stored and does not move the phase, so reading it
// several times in a frame gives the same text.
void front_end_getCursorText(front_end* self, ZS_string* out) { ZS_str_assign(out, self->cursorText); }

// The screen pattern.

settings* front_end_settings(front_end* self) {
  world* w = worldOf(self);
  // Null comes back both when there is no world and when the world has no settings, so callers
  // need only one test.
  return w == nullptr ? nullptr : static_cast<settings*>(w->settings);
}

i32 front_end_language(front_end* self) {
  const settings* st = front_end_settings(self);
  // -1 is neither of the two languages that front_end_addLines accepts, so without settings a page
  // gets no lines.
  return st == nullptr ? -1 : st->language;
}

// The text must not be null, because its length is measured before it is wrapped for translation.
ZS_string* front_end_text(const char* text) { return ZS_translate(ZS_str_temp(text, std::strlen(text))); }

// Opens a screen's page and makes it the current one. An earlier page is not deleted here: both
// menu fields are simply pointed at the new page, after which front_end_deleteMenu no longer
// reaches the old one. The previous screen therefore has to be closed first.
menu_page* front_end_newPage(front_end* self, const ZS_class& cls) {
  world* w = worldOf(self);
  // Asks for the backdrop on each new page, so it does not matter whether the last
  // front_end_closeScreen deleted it or left it standing.
  ZS_slotAs<void(ZS_object*)>(w, world_slotEnsureMenuBackdrop)(w);
  menu_page* page = menu_page_create(cls);
  // Both fields must name the same page: the controller polls and deletes through its own, while
  // the world is given the page through the other.
  ZS_objref_assign(&w->menu, page);
  ZS_objref_assign(&self->menu, page);
  return page;
}

void front_end_addLines(front_end* self, menu_page* page, std::span<const front_end_line> lines) {
  // Read once before the loop, so all lines of one call are in the same language.
  const i32 language = front_end_language(self);
  // 0 picks the German text and 1 the English; any other value, including the -1 for missing
  // settings, leaves the page as it was.
  if (language != 0 && language != 1) return;
  for (const front_end_line& line : lines) {
    ZS_string* text = front_end_text(language == 0 ? line.german : line.english);
    // Position 0, 0 is the mark for "append to the list", so a line cannot be placed at exactly
    // that point. A line at x 0 and y 40 still counts as placed, because both values must be 0 to
    // append.
    if (line.x == 0 && line.y == 0) {
      menu_list_append(page, text, line.item ? 1 : 0);
    } else if (line.item) {
      menu_page_addItemAt(page, text, line.x, line.y);
    } else {
      menu_page_addTextAt(page, text, line.x, line.y);
    }
    // The line just added is the last one, so its index is the count minus 1: after the fourth
    // line, index 3 is marked. This has to happen inside the loop, before the next line moves the
    // count on.
    if (line.marked) menu_page_markLine(page, menu_list_lineCount(page) - 1);
  }
}

// Ends a build method by switching the controller to the screen's wait state. The slot and the id
// are passed on without a check against front_end_states, so they must come from the same row,
// such as front_end_slotCredits with front_end_stateCredits.
void front_end_enterWait(front_end* self, int slot, u32 stateId) {
  world* w = worldOf(self);
  ZS_slotAs<void(ZS_object*)>(w, world_slotEnsureCamera2d)(w);
  ZS_state_set(self, slot, stateId);
  // Comes last, once the camera is asked for and the new state is stored.
  ZS_state_leave();
}

// Meant to be polled from a wait state. Without a page the answer is -1, so a caller that must
// know whether a page exists has to test menu itself. The cast is unchecked: whatever is stored in
// menu must be a menu_list.
i32 front_end_chosen(front_end* self) {
  if (self->menu == nullptr) return -1;
  return menu_list_getChosen(static_cast<menu_list*>(self->menu));
}

// Pass false for deleteBackdrop when another menu screen follows, so the backdrop stays up between
// the two pages, and true when the menus are being left.
void front_end_closeScreen(front_end* self, bool deleteBackdrop) {
  front_end_deleteMenu(self);
  if (deleteBackdrop) {
    world* w = worldOf(self);
    ZS_slotAs<void(ZS_object*)>(w, world_slotDeleteMenuBackdrop)(w);
  }
  // Goes back to the main state, so the old wait state stops polling a page that was just deleted.
  // The id resolves to ZS_slotMain, which is an empty body unless a screen list supplies that
  // slot. The next screen is then started by its own build method.
  ZS_state_set_by_id(self, front_end_lookupState, ZS_mainStateId);
}

void front_end_setWorldState(front_end* self, u32 stateId) {
  // The id is looked up among the world's states, not in front_end_states, so ids of this
  // controller do not belong here.
  ZS_state_set_by_id(self->world, world_lookupState, stateId);
}

// Goes through the slot table, so one screen can start another without knowing its function, and a
// method that is not built traces its name. Fits only methods that take nothing but the
// controller; a returned value is dropped.
void front_end_call(front_end* self, int slot) { ZS_slotAs<void(ZS_object*)>(self, slot)(self); }

// The count of 196 covers the methods and the states together. A new slot at the end needs
// front_end_slotCount raised, or the class table stops short of it.
const ZS_class& front_end_class() { return buildClass(std::make_index_sequence<front_end_slotCount>{}); }
