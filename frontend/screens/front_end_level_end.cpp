// The single-player screens between levels: the bonus tally, the save
// choice, the start of the next level, the screen after the last level,
// the choice after a lost life, the saving of the progress into the
// profile and the return to the menus after the last world's scene.
#include <array>

#include "engine/script/key_queue.h"
#include "engine/script/script_helpers.h"
#include "engine/text/translations.h"
#include "frontend/screens/front_end_screens.h"
#include "frontend/screens/front_end_single.h"
#include "frontend/widgets/grid_select.h"
#include "game/arena/arena.h"
#include "game/bombs/destructible_block.h"
#include "game/figures/player_figure.h"
#include "game/world/input_actions.h"
#include "game/world/profile_record.h"
#include "game/world/settings.h"
#include "game/world/world_intro.h"

namespace {

constexpr f32 kTallyStartSeconds = 0.3f;
constexpr f32 kScreenGuardSeconds = 0.5f;
constexpr f32 kAutoContinueSeconds = 3.0f;
constexpr i32 kBombBonus = 5;

// Lines of the bonus page.
constexpr i32 kPointsLine = 1;
constexpr i32 kFactorLine = 3;
constexpr i32 kTimeLine = 5;
constexpr i32 kBombLine = 6;

// The values are the item positions in saveItems and are compared with the chosen number directly.
// Reordering either one alone would make an item do another's work.
enum SaveChoice : i32 { saveAndContinue, saveAndExit, exitWithoutSaving };
// Likewise tied to the order of the two items in roundEndLines.
enum RoundEndChoice : i32 { continueLevel, giveUp };

constexpr std::array<front_end_line, 9> allSolvedLines = {{
    {false, "", ""},
    {false, "You have solved all", "Du hast alle"},
    {false, "Knallfix level !!!", "Knallfix-Level"},
    {false, "", "geschafft!"},
    {false, "", ""},
    {false, "congratulations", "Gl\xfc" "ckwunsch!"},
    {false, "", ""},
    {false, "", ""},
    {true, "continue", "weiter"},
}};

constexpr std::array<front_end_line, 3> saveItems = {{
    {true, "Save and continue", "Speichern und weiter"},
    {true, "Save and exit", "Speichern und beenden"},
    {true, "exit", "Abbruch"},
}};

constexpr std::array<front_end_line, 6> roundEndLines = {{
    {false, "", ""},
    {false, "", ""},
    {false, "", ""},
    {false, "", ""},
    {true, "continue", "Weiter"},
    {true, "exit", "Abbruch"},
}};

menu_list* pageOf(front_end* self) { return static_cast<menu_list*>(self->menu); }

// Language 0 is German; any other number gives the English text.
const char* inLanguage(front_end* self, const char* english, const char* german) {
  return front_end_language(self) == 0 ? german : english;
}

// Joins the wording and the number before translating the whole line. A null number leaves the
// wording alone.
void setLine(front_end* self, i32 line, const char* english, const char* german, const ZS_string* number) {
  ZS_stringOf<254> text;
  text.init();
  ZS_str_set(text, inLanguage(self, english, german));
  if (number) ZS_str_append(text, number);
  menu_list_setLine(pageOf(self), ZS_translate(text), line);
}

// Reads a number from the figure by slot; without a figure it is 0, so the bonus page still works.
i32 figureInt(ZS_object* figure, int slot) { return figure ? ZS_slotAs<i32(ZS_object*)>(figure, slot)(figure) : 0; }

// Walks the object list until the first null and counts the blocks in it. The cost grows with the
// number of objects, so it is called once when the page is built and not in each frame.
i32 remainingBlocks() {
  const u32 blockId = destructible_block_class().id();
  i32 n = 0;
  for (i32 i = 0; ZS_object* obj = ZS_obj_by_index(i); ++i)
    if (ZS_obj_isa(obj, blockId)) ++n;
  return n;
}

// Writes the page from the three counters and changes none of them. The factor reads "x 1" while
// seconds are counted and "x 5" while bombs are, and goes blank when both are used up. The bomb
// line appears only once the seconds have reached 0.
void fillBonusLines(front_end* self) {
  if (self->menu == nullptr) return;
  setLine(self, kPointsLine, "Points : ", "Punkte : ", ZS_str_from_int(self->bonusPoints));
  setLine(self, kTimeLine, "Time left : ", "Restliche Zeit : ", ZS_str_from_int(self->bonusSeconds));
  setLine(self, kFactorLine, "x 1", "x 1", nullptr);
  if (self->bonusSeconds == 0) {
    setLine(self, kBombLine, "Bomb-bonus : ", "Bombenbonus : ", ZS_str_from_int(self->bonusBombs));
    if (self->bonusBombs > 0)
      setLine(self, kFactorLine, "x 5", "x 5", nullptr);
    else
      setLine(self, kFactorLine, "", "", nullptr);
  }
}

// Moves the bonus into the points step by step, first the seconds and then the bombs. It keeps the
// final total unchanged: points plus seconds plus five per bomb is the same before and after a
// step.
void tickBonus(front_end* self) {
  if (self->timeInState < kTallyStartSeconds) return;
  self->bonusStepClock += ZS_frame_dt;
  // The last ten seconds count more slowly than the rest, and bombs slower still. The clock
  // restarts from 0 and is tested once a frame, so there is at most one step per frame however
  // short the interval.
  const f32 interval = self->bonusSeconds > 10 ? 0.01f : self->bonusSeconds <= 0 ? 0.3f : 0.1f;
  if (self->bonusStepClock < interval) return;
  self->bonusStepClock = 0.0f;
  if (self->bonusSeconds > 0) {
    --self->bonusSeconds;
    ++self->bonusPoints;
    // Large remainders go ten at a time: 250 becomes 249 and then 240, with 10 points added. From
    // 100 the single step gives 99, so the shortcut stops and the count cannot fall below 0.
    if (self->bonusSeconds >= 100) {
      self->bonusSeconds -= 9;
      self->bonusPoints += 9;
    }
  } else if (self->bonusBombs != 0) {
    --self->bonusBombs;
    self->bonusPoints += kBombBonus;
  }
}

// Counts selectable entries, 3 for saveItems and 2 for roundEndLines, so the inventory panel gets
// one link per item even when a table changes.
template <size_t N>
constexpr i32 itemCount(const std::array<front_end_line, N>& lines) {
  i32 n = 0;
  for (const front_end_line& line : lines) n += line.item ? 1 : 0;
  return n;
}

// The inventory panel over player record 0, its links the page's first
// `items` items (item n chooses n).
void openInventory(front_end* self, i32 items) {
  world* w = front_end_world(self);
  ZS_slotAs<void(ZS_object*, i32)>(w, world_slotOpenRecordEditor)(w, 0);
  // Read only after the slot call, which is what opens the panel. If there is none, the loop adds
  // no links.
  ZS_object* panel = w->recordEditor;
  for (i32 i = 0; i < items && panel; ++i)
    ZS_slotAs<void(ZS_object*, i32, i32)>(panel, grid_select_slotAddMenuLink)(panel, i, i);
}

// Takes the figure's score and the arena's time as the level ends and sets up the counters that
// tickBonus runs down. Without an arena or a figure the values concerned start at 0.
void showLevelBonus(front_end* self) {
  front_end_worldCall(self, world_slotEnsureCamera2d);
  front_end_worldCall(self, world_slotBrightenLight);
  world* w = front_end_world(self);
  auto* a = static_cast<arena*>(w->arena);
  ZS_object* figure = front_end_playerFigure(self);
  // The blocks that are gone: with 40 placed, 5 waiting and 10 still standing, 35. A player who
  // laid 20 bombs gets a bonus for 15, worth 75 points; one who laid 35 or more gets none.
  const i32 targets = a ? a->placedBlocks + a->waitingCount - remainingBlocks() : 0;
  const i32 laid = figureInt(figure, player_figure_slotBombsLaid);
  self->bonusBombs = laid < targets ? targets - laid : 0;
  self->bonusSeconds = a ? static_cast<i32>(a->roundTimeLeft) : 0;
  // The count starts at the present score, not at 0, so the result is the complete new score and
  // levelBonus can set it as it stands.
  self->bonusPoints = figureInt(figure, player_figure_slotScore);
  self->bonusWaitClock = 0.0f;
  menu_page* page = menu_page_create(menu_page_class());
  // The world and the front end both refer to the page, so both references are set together.
  ZS_objref_assign(&w->menu, page);
  ZS_objref_assign(&self->menu, page);
  for (i32 i = 0; i < 8; ++i) menu_list_addLabel(page, front_end_text(""));
  menu_list_addItem(page, front_end_text(""));
  // Filled before the state starts, so the page does not open blank.
  fillBonusLines(self);
  ZS_state_set_by_id(self, front_end_lookupState, front_end_stateLevelBonus);
}

// Leaves through ZS_state_leave and does not return, so levelBonus has to finish its own work
// before calling it.
[[noreturn]] void showSaveChoice(front_end* self) {
  world* w = front_end_world(self);
  menu_page* page = menu_page_create(menu_page_class());
  ZS_objref_assign(&w->menu, page);
  ZS_objref_assign(&self->menu, page);
  for (i32 i = 0; i < 4; ++i) menu_list_addLabel(page, front_end_text(""));
  // The same label in both languages.
  menu_list_addLabel(page, ZS_str_concat(front_end_text("N\xe4" "chster Level:"), ZS_str_from_int(w->levelIndex + 1)));
  menu_list_addLabel(page, front_end_text(""));
  front_end_addLines(self, page, saveItems);
  // No item is highlighted at first, as the choice is offered through the links of the inventory
  // panel.
  menu_list_setHighlight(page, -1);
  openInventory(self, itemCount(saveItems));
  ZS_state_set_by_id(self, front_end_lookupState, front_end_stateSaveChoice);
  ZS_state_leave();
}

// Counts, redraws, and takes input only when the whole bonus has been counted, so a key press
// cannot cut the tally short.
void levelBonus(front_end* self) {
  tickBonus(self);
  fillBonusLines(self);
  if (self->bonusSeconds > 0 || self->bonusBombs > 0) return;
  if (self->timeInState < kScreenGuardSeconds) return;
  self->bonusWaitClock += ZS_frame_dt;
  i32 c = front_end_chosen(self);
  // The wait clock starts after the tally. Past three seconds any number from 0 up would do here,
  // since the code below asks only whether something was chosen.
  if (self->bonusWaitClock > kAutoContinueSeconds) c = 1;
  if (!front_end_backPressed(self) && c < 0) return;
  if (ZS_object* figure = front_end_playerFigure(self)) {
    // The score is set before the round points are stored, so that the bonus is part of them;
    // saveProgress later reads the round points from the player record.
    ZS_slotAs<void(ZS_object*, i32)>(figure, player_figure_slotSetScore)(figure, self->bonusPoints);
    ZS_slotAs<void(ZS_object*)>(figure, player_figure_slotStoreRoundPoints)(figure);
  }
  // Keys typed during the tally are thrown away and do not carry over to the save choice.
  ZXkeyClear();
  front_end_deleteMenu(self);
  showSaveChoice(self);
}

// The first half second of a choice screen takes no choice. The panel
// chooses its menu link as soon as it runs while "Bombe" is held (the key
// the player pressed as the level ended or the life was lost), so a value
// chosen during the wait is dropped, and a key still held keeps the wait
// from running out: it counts from the key's release, and only a press after
// it chooses.
bool choiceGuarded(front_end* self) {
  // Once half a second has passed the guard stays open: a later press no longer reaches the line
  // that resets the time.
  if (self->timeInState >= kScreenGuardSeconds) return false;
  if (inputFire() > 0.0f) self->timeInState = 0.0f;
  if (self->menu) menu_list_setChosen(pageOf(self), -1);
  return true;
}

// The profile's saved-game flag goes to options.txt at once: a game killed
// afterwards finds the profile as the flag says at the next start.
void markProfileSaved(front_end* self, i32 saved) {
  settings* st = front_end_settings(self);
  // Without settings or with no valid profile chosen there is nothing to mark.
  if (st == nullptr || self->profileIndex < 0 || self->profileIndex >= settings_profileCount) return;
  st->pl_saved[self->profileIndex] = saved;
  ZS_slotAs<void(ZS_object*)>(st, settings_slotSave)(st);
}

// Copies the level position and player record 0 into the world's saved game. It needs the record,
// so it has to run before the players are removed, and with no player it changes nothing.
void saveProgress(front_end* self) {
  world* w = front_end_world(self);
  if (ZS_vec_count(w->players) == 0) return;
  saved_game& g = w->savedGame;
  g.world = w->worldIndex;
  g.level = w->levelIndex;
  const player_record& r = ZS_vec_at<player_record>(w->players, 0);
  g.lives = r.lives;
  g.points = r.roundPoints;
  g.figureModel = r.figureModel;
  g.kills = r.roundKills;
  g.deaths = r.roundDeaths;
  g.bombs = r.roundBombs;
  ZS_str_assign(g.name, r.name);
  for (i32 i = 0; i < player_itemCount; ++i) g.items[i] = r.items[i];
  for (i32 i = 0; i < player_stockCount; ++i) g.stock[i] = r.stock[i];
  // Without a valid profile the saved game is still filled in memory, but no profile record is
  // written.
  if (self->profileIndex < 0 || self->profileIndex >= settings_profileCount) return;
  profileRecordSave(self->profileIndex);
  // The flag follows the record, so a game ended between the two does not claim a save that was
  // never written.
  markProfileSaved(self, 1);
}

void saveChoice(front_end* self) {
  if (choiceGuarded(self)) return;
  i32 c = front_end_chosen(self);
  // Leaving with back counts as the exit without saving, whatever item was chosen.
  if (front_end_backPressed(self)) c = exitWithoutSaving;
  if (c < 0) return;
  front_end_deleteMenu(self);
  front_end_worldCall(self, world_slotDeleteMenuBackdrop);
  front_end_worldCall(self, world_slotNormalLight);
  // The panel's record goes back into player record 0 before the save, so
  // that the player's rearrangements are part of the saved game.
  front_end_closeRecordEditor(self);
  if (c != exitWithoutSaving) saveProgress(self);
  front_end_worldCall(self, world_slotEndLevel);
  if (c == saveAndContinue) startWorldIntro(self, world_intro_returnToNextLevel);
  front_end_removePlayers(self);
  front_end_setWorldState(self, world_stateMainMenu);
  ZS_state_set_by_id(self, front_end_lookupState, ZS_mainStateId);
}

// Lets the world's load state bring in the level while the front end itself goes back to its main
// state.
void nextLevel(front_end* self) {
  front_end_setWorldState(self, world_stateLoadLevel);
  ZS_state_set_by_id(self, front_end_lookupState, ZS_mainStateId);
}

void showAllLevelsSolved(front_end* self) {
  // The campaign is over: the profile's saved game (the last level) is done
  // with, so choosing the profile again starts afresh.
  markProfileSaved(self, 0);
  front_end_worldCall(self, world_slotEnsureCamera2d);
  front_end_worldCall(self, world_slotBrightenLight);
  world* w = front_end_world(self);
  menu_page* page = menu_page_create(menu_page_class());
  ZS_objref_assign(&w->menu, page);
  ZS_objref_assign(&self->menu, page);
  front_end_addLines(self, page, allSolvedLines);
  ZS_state_set_by_id(self, front_end_lookupState, front_end_stateAllLevelsSolved);
}

void allLevelsSolved(front_end* self) {
  if (self->timeInState < kScreenGuardSeconds) return;
  if (front_end_chosen(self) < 0 && !front_end_backPressed(self)) return;
  front_end_deleteMenu(self);
  front_end_worldCall(self, world_slotDeleteMenuBackdrop);
  // Submitted while the player is still there; removePlayers comes later. The high-score page must
  // wait for the world scene, so only a flag is set here and resumeOrMainMenu acts on it.
  if (front_end_submitSinglePlayer(self)) self->newHighScorePending = 1;
  front_end_worldCall(self, world_slotNormalLight);
  front_end_worldCall(self, world_slotEndLevel);
  front_end_removePlayers(self);
  front_end_closeRecordEditor(self);
  ZS_state_set_by_id(self, front_end_lookupState, ZS_mainStateId);
  // Last on purpose: the level is ended and the state reset before the scene takes over.
  startWorldIntro(self, world_intro_returnToResume);
}

void showRoundEndChoice(front_end* self) {
  front_end_worldCall(self, world_slotBrightenLight);
  front_end_worldCall(self, world_slotEnsureCamera2d);
  world* w = front_end_world(self);
  menu_page* page = menu_page_create(menu_page_class());
  ZS_objref_assign(&w->menu, page);
  ZS_objref_assign(&self->menu, page);
  front_end_addLines(self, page, roundEndLines);
  menu_list_setHighlight(page, -1);
  openInventory(self, itemCount(roundEndLines));
  ZS_state_set_by_id(self, front_end_lookupState, front_end_stateRoundEndChoice);
}

void roundEndChoice(front_end* self) {
  if (choiceGuarded(self)) return;
  // Back means giving up. Neither way out of this screen saves the progress.
  const i32 c = front_end_backPressed(self) ? giveUp : front_end_chosen(self);
  if (c < 0) return;
  front_end_deleteMenu(self);
  front_end_worldCall(self, world_slotDeleteMenuBackdrop);
  front_end_worldCall(self, world_slotNormalLight);
  ZS_state_set_by_id(self, front_end_lookupState, ZS_mainStateId);
  if (c == continueLevel) {
    // The panel is closed before the restart, so the level begins with the items as the player has
    // arranged them.
    front_end_closeRecordEditor(self);
    front_end_worldCall(self, world_slotRestartLevel);
    return;
  }
  front_end_worldCall(self, world_slotEndLevel);
  front_end_removePlayers(self);
  front_end_closeRecordEditor(self);
  front_end_setWorldState(self, world_stateMainMenu);
}

void resumeOrMainMenu(front_end* self) {
  if (self->newHighScorePending) {
    // Cleared before the page is shown, so the next pass through here leads to the main menu and
    // the score is not announced twice.
    self->newHighScorePending = 0;
    front_end_call(self, front_end_slotShowNewHighScore);
    return;
  }
  front_end_setWorldState(self, world_stateMainMenu);
}

}  // namespace

// The figure in the arena's first player place, or null when there is no arena. That place may
// itself be empty, so callers test the result.
ZS_object* front_end_playerFigure(front_end* self) {
  auto* a = static_cast<arena*>(front_end_world(self)->arena);
  return a ? static_cast<ZS_object*>(a->players[0]) : nullptr;
}

// Binds the slots by which states and calls reach these screens. The table is static and stays
// valid for whoever holds the span.
std::span<const ZS_slotDef> front_end_levelEndSlots() {
  static const ZS_slotDef slots[] = {
      {front_end_slotShowLevelBonus, ZS_fn<showLevelBonus>()},
      {front_end_slotFillBonusLines, ZS_fn<fillBonusLines>()},
      {front_end_slotTickBonus, ZS_fn<tickBonus>()},
      {front_end_slotShowSaveChoice, ZS_fn<showSaveChoice>()},
      {front_end_slotShowAllLevelsSolved, ZS_fn<showAllLevelsSolved>()},
      {front_end_slotResumeOrMainMenu, ZS_fn<resumeOrMainMenu>()},
      {front_end_slotSaveProgress, ZS_fn<saveProgress>()},
      {front_end_slotShowRoundEndChoice, ZS_fn<showRoundEndChoice>()},
      {front_end_slotLevelBonus, ZS_fn<levelBonus>()},
      {front_end_slotSaveChoice, ZS_fn<saveChoice>()},
      {front_end_slotNextLevel, ZS_fn<nextLevel>()},
      {front_end_slotAllLevelsSolved, ZS_fn<allLevelsSolved>()},
      {front_end_slotRoundEndChoice, ZS_fn<roundEndChoice>()},
  };
  return slots;
}
