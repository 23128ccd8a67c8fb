// What the screens of the front end share: the screen pattern's steps, the
// language rule, the calls into the world, and the built slots of each
// screen file, which front_end.cpp puts into the class's table.
#pragma once

#include <span>

#include "frontend/screens/front_end.h"
#include "frontend/widgets/menu_page.h"

// A line of a screen's table: an item (chosen by its rank) or a label; a
// line of a positioned page has its place (x and y not both 0) and may be
// marked (left-aligned).
struct front_end_line {
  bool item;
  const char* english;
  const char* german;
  f32 x = 0;
  f32 y = 0;
  bool marked = false;
};

struct settings;

// The world's settings object.
settings* front_end_settings(front_end* self);
// 0 German, 1 English, any other value: screens add no language lines.
i32 front_end_language(front_end* self);
// A translated temporary of the text (valid within the statement).
ZS_string* front_end_text(const char* text);
// Build step 1: the backdrop, a new page (also in the world's menu field).
menu_page* front_end_newPage(front_end* self, const ZS_class& cls);
// Adds the lines in the current language (none for a language other than 0 or 1).
void front_end_addLines(front_end* self, menu_page* page, std::span<const front_end_line> lines);
// Build's last step: the menu camera, the wait state; leaves the state function.
[[noreturn]] void front_end_enterWait(front_end* self, int slot, u32 stateId);
// The page's chosen value, -1 without a page.
i32 front_end_chosen(front_end* self);
// Deletes the page (and with deleteBackdrop the backdrop) and returns to the main state.
void front_end_closeScreen(front_end* self, bool deleteBackdrop);
// The world's state by id through the world's own lookup.
void front_end_setWorldState(front_end* self, u32 stateId);
// Calls a method of the front end through its slot (what later issues replace).
void front_end_call(front_end* self, int slot);

// The slots each screen file builds.
std::span<const ZS_slotDef> front_end_mainMenuSlots();
std::span<const ZS_slotDef> front_end_multiplayerSlots();
std::span<const ZS_slotDef> front_end_lobbyLoginSlots();
std::span<const ZS_slotDef> front_end_lobbySlots();
std::span<const ZS_slotDef> front_end_inetSetupSlots();
std::span<const ZS_slotDef> front_end_optionsSlots();
std::span<const ZS_slotDef> front_end_controlsSlots();
std::span<const ZS_slotDef> front_end_profileSlots();
std::span<const ZS_slotDef> front_end_levelEndSlots();
std::span<const ZS_slotDef> front_end_gameOverSlots();
std::span<const ZS_slotDef> front_end_matchOptionsSlots();
std::span<const ZS_slotDef> front_end_playerSetupSlots();
std::span<const ZS_slotDef> front_end_resultsSlots();
std::span<const ZS_slotDef> front_end_highScoreSlots();
std::span<const ZS_slotDef> front_end_lanSlots();
std::span<const ZS_slotDef> front_end_lanSetupSlots();
std::span<const ZS_slotDef> front_end_netEndSlots();

// Multiplayer set-up, shared by the local, internet and LAN screens.
constexpr i32 front_end_originLocal = 0;
constexpr i32 front_end_originInternet = 1;
constexpr i32 front_end_originLan = 2;
// The first broken rule of a game mode for a set-up screen's eight slots (an
// empty name is a free slot): 0 fewer than 2 players, 3 Hero of the day with
// fewer than 3, 1 a team mode with an odd count, 2 unequal teams; -1 when
// every rule holds.
template <typename Name>
i32 front_end_brokenRule(i32 mode, const Name* names, const i32* teams) {
  i32 n = 0, team0 = 0;
  for (i32 i = 0; i < 8; ++i) {
    if (names[i].length == 0) continue;
    ++n;
    if (teams[i] == 0) ++team0;
  }
  const bool teamMode = mode == 2 || mode == 4;
  if (n < 2) return 0;
  if (mode == 5 && n < 3) return 3;
  if (teamMode && n % 2 != 0) return 1;
  if (teamMode && team0 != n - team0) return 2;
  return -1;
}
// A set-up screen's confirm: with a broken rule the page and the grid are
// deleted and the rule message box opens (does not return); otherwise
// returns and the screen starts the game.
template <typename Name>
void front_end_checkRules(front_end* self, i32 mode, const Name* names, const i32* teams, i32 target);
// The game mode of the set-up screens: `mlMode`, any value outside 1..5 as 1.
i32 front_end_setupMode(front_end* self);
// Deletes the set-up grid when there is one.
void front_end_deleteSetupGrid(front_end* self);
void front_end_showRuleMessage(front_end* self, i32 kind, i32 target);
void front_end_startMpGame(front_end* self, i32 origin);
void front_end_showModeLine(front_end* self, ZS_string* line1, ZS_string* line2, ZS_string* line3, i32 mode);

template <typename Name>
void front_end_checkRules(front_end* self, i32 mode, const Name* names, const i32* teams, i32 target) {
  const i32 kind = front_end_brokenRule(mode, names, teams);
  if (kind < 0) return;
  front_end_deleteMenu(self);
  front_end_deleteSetupGrid(self);
  front_end_showRuleMessage(self, kind, target);
}

// The winner of the final table (`winnerIndex`) into the multiplayer
// high-score table of the match's mode: in the team modes with up to four
// names of the winner's team, else with the winner's name. 1 when entered.
i32 front_end_submitWinner(front_end* self);

// A score as the tables show it: one leading "0" for each of the limits
// 100000, 10000, 1000, 100 and 10 that the value is below, a negative
// value's sign before them (-5 shows as "-000005").
void front_end_paddedScore(i32 value, ZS_string* out);
