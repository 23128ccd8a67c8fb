// The single player's end screens: game over with its ten-second "continue ?"
// count, and the announcement of a new high score that leads to the
// single-player table.
#include <array>

#include "engine/script/script_helpers.h"
#include "frontend/screens/front_end_screens.h"
#include "frontend/screens/front_end_single.h"
#include "game/figures/player_figure.h"
#include "game/world/high_scores.h"

namespace {

constexpr i32 kCountSeconds = 10;
// Index of the "10" in gameOverLines, labels included; it has to move when a line is added above
// it.
constexpr i32 kCountLine = 2;

// The values follow the order of the selectable lines in gameOverLines, where labels are not
// counted: yes is 0, no is 1.
enum GameOverChoice : i32 { playAgain, stop };

constexpr std::array<front_end_line, 7> gameOverLines = {{
    {false, "GAME OVER", "GAME OVER"},
    {false, "", ""},
    {false, "10", "10"},
    {false, "", ""},
    {false, "CONTINUE ?", "CONTINUE ?"},
    {true, "yes", "Ja"},
    {true, "no", "Nein"},
}};

constexpr std::array<front_end_line, 7> newHighScoreLines = {{
    {false, "", ""},
    {false, "", ""},
    {false, "you reached a new", "Sie erreichten einen"},
    {false, "High Score !!!", "High Score !!!"},
    {false, "", ""},
    {false, "", ""},
    {true, "continue", "Weiter"},
}};

// Creates the page without front_end_newPage, so it has to store the reference itself, in the
// world as well as in the front end.
menu_page* newPageWithoutBackdrop(front_end* self) {
  world* w = front_end_world(self);
  menu_page* page = menu_page_create(menu_page_class());
  ZS_objref_assign(&w->menu, page);
  ZS_objref_assign(&self->menu, page);
  return page;
}

void showGameOver(front_end* self) {
  menu_page* page = newPageWithoutBackdrop(self);
  front_end_addLines(self, page, gameOverLines);
  front_end_worldCall(self, world_slotEnsureCamera2d);
  // gameOverWait derives the whole count from this clock, so it starts at zero for each new
  // screen.
  self->gameOverClock = 0.0f;
  ZS_state_set_by_id(self, front_end_lookupState, front_end_stateGameOverWait);
}

void showNewHighScore(front_end* self) {
  menu_page* page = front_end_newPage(self, menu_page_class());
  front_end_addLines(self, page, newHighScoreLines);
  front_end_enterWait(self, front_end_slotNewHighScore, front_end_stateNewHighScore);
}

void gameOverWait(front_end* self) {
  // Truncated toward zero: 0 shows from 9 s to 11 s, -1 (the automatic no) from 11 s.
  const i32 shown = static_cast<i32>(static_cast<f32>(kCountSeconds) - self->gameOverClock);
  // The click sounds when the whole second changes: a step from 2.99 to 3.01 turns 2 into 3. The
  // number shown was computed before the clock advances, so it follows one pass later.
  const i32 oldSeconds = static_cast<i32>(self->gameOverClock);
  self->gameOverClock += ZS_frame_dt;
  if (static_cast<i32>(self->gameOverClock) != oldSeconds) menuClickSound();
  if (self->menu) menu_list_setLine(static_cast<menu_list*>(self->menu), ZS_str_from_int(shown), kCountLine);
  i32 c = front_end_backPressed(self) ? stop : front_end_chosen(self);
  if (c < 0) {
    // Without a choice the screen stays up while the count is 0 or more; below that, the player is
    // taken to have answered no.
    if (shown >= 0) return;
    c = stop;
  }
  front_end_deleteMenu(self);
  ZS_state_set_by_id(self, front_end_lookupState, ZS_mainStateId);
  // Continuing discards the finished game: the level and players are removed and a new
  // single-player start is requested, with no score submitted.
  if (c == playAgain) {
    front_end_worldCall(self, world_slotEndLevel);
    front_end_removePlayers(self);
    front_end_worldCall(self, world_slotDeleteMenuBackdrop);
    front_end_setWorldState(self, world_stateStartSingle);
    return;
  }
  // The round's points and bombs are stored while the figure is still there, before the level ends
  // and the score is submitted.
  if (ZS_object* figure = front_end_playerFigure(self)) {
    ZS_slotAs<void(ZS_object*)>(figure, player_figure_slotStoreRoundPoints)(figure);
    ZS_slotAs<void(ZS_object*)>(figure, player_figure_slotStoreRoundBombs)(figure);
  }
  front_end_worldCall(self, world_slotEndLevel);
  // The submission comes before the players are removed; a nonzero result means the score entered
  // the table.
  const i32 entered = front_end_submitSinglePlayer(self);
  front_end_removePlayers(self);
  front_end_closeRecordEditor(self);
  // The front end was already put in its main state above, so the wait state set by
  // showNewHighScore is the one that remains. Without an entry it stays in the main state.
  if (entered) showNewHighScore(self);
  front_end_setWorldState(self, world_stateMainMenu);
}

void newHighScore(front_end* self) {
  if (front_end_chosen(self) < 0 && !front_end_backPressed(self)) return;
  front_end_deleteMenu(self);
  ZS_object* hs = front_end_world(self)->highScores;
  self->scoresReturnToMain = 1;
  // Lets the table mark the row just inserted; -1 stands for no row when there is no score store.
  self->scoreHighlightRow = hs ? ZS_slotAs<i32(ZS_object*)>(hs, high_scores_slotLastInsertPosition)(hs) : -1;
  // Set before the table is opened, because showSpHighScores enters its own wait state, which this
  // line would otherwise overwrite.
  ZS_state_set_by_id(self, front_end_lookupState, ZS_mainStateId);
  front_end_call(self, front_end_slotShowSpHighScores);
}

}  // namespace

// A missing score store gives 0, which gameOverWait treats as no new high score.
i32 front_end_submitSinglePlayer(front_end* self) {
  ZS_object* hs = front_end_world(self)->highScores;
  return hs ? ZS_slotAs<i32(ZS_object*)>(hs, high_scores_slotSubmitSinglePlayer)(hs) : 0;
}

std::span<const ZS_slotDef> front_end_gameOverSlots() {
  static const ZS_slotDef slots[] = {
      {front_end_slotShowGameOver, ZS_fn<showGameOver>()},
      {front_end_slotShowNewHighScore, ZS_fn<showNewHighScore>()},
      {front_end_slotGameOverWait, ZS_fn<gameOverWait>()},
      {front_end_slotNewHighScore, ZS_fn<newHighScore>()},
  };
  return slots;
}
