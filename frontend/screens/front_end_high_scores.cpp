// The high-score screens: the choice of table, the single-player table, the
// list of the six multiplayer tables, one multiplayer table (with a team bar
// per named row of a team table) and the announcement of the match's loser.
#include <array>

#include "engine/script/shared_ops.h"
#include "frontend/screens/front_end_screens.h"
#include "frontend/widgets/menu_list.h"
#include "frontend/widgets/menu_table.h"
#include "frontend/widgets/setup_bar_sprite.h"
#include "game/world/high_scores.h"
#include "game/world/world.h"

namespace {

constexpr f32 kTableDepth = 40.0f;
constexpr f32 kApplauseStepSeconds = 0.5f;
// Six tables take the choices 0 to 5 in modeLines, so Back is 6. It also serves as the upper bound
// for a valid table index.
constexpr i32 kModesBack = 6;
constexpr i32 kLooserIndex = 5;

constexpr std::array<front_end_line, 5> choiceLines = {{
    {false, "High Scores", "High Scores"},
    {false, "", ""},
    {true, "Single Player", "Single Player"},
    {true, "Multiplayer", "Multiplayer"},
    {true, "Back", "Zur\xfc" "ck"},
}};
// Positions among the selectable lines of choiceLines; the two labels before them do not count.
constexpr i32 kChoiceSingle = 0, kChoiceMulti = 1, kChoiceBack = 2;

constexpr std::array<front_end_line, 3> spLines = {{
    {false, "High Scores", "High Scores", -500, -210},
    {false, "Single Player", "Single Player", -500, -180},
    {true, "Back", "Zur\xfc" "ck", -500, 180},
}};
constexpr std::array<front_end_line, 3> spHeader = {{
    {false, "Place", "Platz", -330, -160, true},
    {false, "Name", "Name", -200, -160, true},
    {false, "Points", "Punkte", 110, -160, true},
}};

constexpr std::array<front_end_line, 13> modeLines = {{
    {false, "High Scores", "High Scores"},
    {false, "Multi Player", "Multi Player"},
    {false, "", ""},
    {false, "", ""},
    {true, "Match", "Match"},
    {true, "Team-Match", "Team-Match"},
    {true, "Kill The King", "Kill The King"},
    {true, "Kill The King-Match", "Kill The King-Match"},
    {true, "Hero of the day", "Held des Tages"},
    {true, "Looser of the day", "Verlierer des Tages"},
    {false, "", ""},
    {true, "Back", "Zur\xfc" "ck"},
    {false, "", ""},
}};

struct TableTitle {
  const char* german;
  const char* english;
};
// Indexed by the item chosen in modeLines, so both lists must keep the same order. The table's
// mode number is this index plus one.
constexpr TableTitle tableTitles[6] = {
    {"Match", "Match"},
    {"Team-Match", "Team-Match"},
    {"Kill The King", "Kill The King"},
    {"Kill The King-Team", "Kill The King-Team"},
    {"Held des Tages", "Hero of the day"},
    {"Verlierer des Tages", "Looser of the day"},
};

world* worldOf(front_end* self) { return static_cast<world*>(self->world); }
high_scores* store(front_end* self) { return static_cast<high_scores*>(worldOf(self)->highScores); }
bool knownLanguage(front_end* self) {
  const i32 l = front_end_language(self);
  return l == 0 || l == 1;
}
// Language 0 takes the German text and any other number the English one. Callers that want no text
// in an unknown language check knownLanguage first.
const char* pick(front_end* self, const char* german, const char* english) {
  return front_end_language(self) == 0 ? german : english;
}

// The choice of a wait state: the page's chosen item, Back as backValue, -1 while none.
i32 choice(front_end* self, i32 backValue) {
  return front_end_backPressed(self) ? backValue : front_end_chosen(self);
}

void closePage(front_end* self) {
  front_end_deleteMenu(self);
  world* w = worldOf(self);
  ZS_slotAs<void(ZS_object*)>(w, world_slotDeleteMenuBackdrop)(w);
}

// The table is a second page next to the menu, held in scoreTable, so deleting the menu alone
// would leave it behind.
void closeTable(front_end* self) {
  closePage(self);
  if (self->scoreTable != nullptr) ZS_obj_delete(self->scoreTable);
}

// Two states have to change together: the front end returns to its main state and the world is
// sent to the main menu.
void toMainMenu(front_end* self) {
  ZS_state_set_by_id(self, front_end_lookupState, ZS_mainStateId);
  front_end_setWorldState(self, world_stateMainMenu);
}

void addMarked(menu_page* page, const ZS_string* text, f32 x, f32 y) {
  menu_page_addTextAt(page, text, x, y);
  // Marks the last line, so this works only directly after the text was added.
  menu_page_markLine(page, menu_list_lineCount(page) - 1);
}

// Row i of a score table: its place, the name and the zero-padded value at
// the table's three columns.
void addScoreRow(menu_table* table, i32 i, const ZS_string* name, i32 points, const f32 (&x)[3]) {
  // Rows are 30 apart and start at -110: row 0 is at -110, row 1 at -80, row 2 at -50. The column
  // headings sit above them at -160.
  const f32 y = static_cast<f32>(30 * i - 110);
  // Each row adds exactly three lines, for place, name and value. newTable relies on that number
  // to find the marked row.
  addMarked(table, ZS_str_from_int(i + 1), x[0], y);
  addMarked(table, name, x[1], y);
  ZS_stringOf<254> value;
  value.init();
  front_end_paddedScore(points, value);
  addMarked(table, value, x[2], y);
}

// Reads scoreHighlightRow when the table is created, so a caller that wants a row marked must set
// it beforehand.
menu_table* newTable(front_end* self) {
  auto* table = static_cast<menu_table*>(menu_page_create(menu_table_class()));
  table->position[2] = kTableDepth;
  table->markedRowStart = (self->scoreHighlightRow + 1) * 3;
  ZS_objref_assign(&self->scoreTable, table);
  return table;
}

void showHighScoreChoice(front_end* self) {
  front_end_addLines(self, front_end_newPage(self, menu_page_class()), choiceLines);
  front_end_enterWait(self, front_end_slotHighScoreChoice, front_end_stateHighScoreChoice);
}

void showSpHighScores(front_end* self) {
  front_end_addLines(self, front_end_newPage(self, menu_page_class()), spLines);
  menu_table* table = newTable(self);
  front_end_addLines(self, table, spHeader);
  ZS_stringOf<254> name;
  name.init();
  for (i32 i = 0; i < high_scores_tableSize; ++i) {
    // Points, team and name are cleared for each row, so nothing from the row before can carry
    // over.
    i32 points = 0, team = 0;
    ZS_str_set(name, "");
    high_scores_entry(store(self), high_scores_single, i, name, &points, &team);
    // An entry without a name still gets a row, so the table keeps its full height.
    if (name.length == 0) ZS_str_set(name, "leer");
    addScoreRow(table, i, name, points, {-300, -190, 110});
  }
  front_end_enterWait(self, front_end_slotSpHighScores, front_end_stateSpHighScores);
}

void showMpHighScoreModes(front_end* self) {
  menu_page* page = front_end_newPage(self, menu_page_class());
  front_end_addLines(self, page, modeLines);
  menu_list_addLabel(page, front_end_text(""));
  menu_list_addLabel(page, front_end_text(""));
  front_end_enterWait(self, front_end_slotMpHighScoreModes, front_end_stateMpHighScoreModes);
}

void showMpHighScores(front_end* self, const ZS_string* title, i32 mode) {
  menu_page* page = front_end_newPage(self, menu_page_class());
  if (knownLanguage(self)) {
    menu_page_addTextAt(page, front_end_text("High Scores"), -500, -210);
    menu_page_addTextAt(page, title, -500, -180);
    menu_page_addItemAt(page, front_end_text(pick(self, "Zur\xfc" "ck", "Back")), -500, 180);
  }
  world* w = worldOf(self);
  ZS_slotAs<void(ZS_object*)>(w, world_slotEnsureCamera2d)(w);
  menu_table* table = newTable(self);
  // Only these two modes use the team value read with each entry; the other tables ignore it.
  const bool teamTable = mode == high_scores_matchTeam || mode == high_scores_kingTeam;
  if (knownLanguage(self)) {
    addMarked(table, front_end_text(pick(self, "Platz", "Place")), -370, -160);
    addMarked(table, front_end_text("Name"), -225, -160);
    addMarked(table, front_end_text(pick(self, "Punkte/Runde", "Points/Round")), 140, -160);
  }
  ZS_stringOf<254> name;
  name.init();
  for (i32 i = 0; i < high_scores_tableSize; ++i) {
    i32 points = 0, team = 0;
    ZS_str_set(name, "");
    high_scores_entry(store(self), mode, i, name, &points, &team);
    if (name.length == 0) {
      ZS_str_assign(name, front_end_text(pick(self, "leer", "empty")));
    } else if (teamTable) {
      // The bar is placed in other units than the text: a step of 2.25 per row goes with the
      // text's step of 30. Row 0 is at -7.25 and row 3 at -0.5.
      setup_bar_sprite* bar = setup_bar_sprite_create(i);
      setup_bar_sprite_setImage(bar, team);
      bar->position[0] = -18.5f;
      bar->position[1] = 2.25f * static_cast<f32>(i) - 7.25f;
      bar->position[2] = 30.0f;
      bar->scale[0] = 5.0f;
      bar->scale[1] = 3.5f;
      // The table holds the bar under its row's index, so the bar is reached through the table and
      // not through the front end.
      ZS_objref_assign(&table->rowObjects[i], bar);
    }
    addScoreRow(table, i, name, points, {-330, -220, 200});
  }
  front_end_enterWait(self, front_end_slotMpHighScores, front_end_stateMpHighScores);
}

// Turns a table index into a title and a mode. Back, and any index outside 0 to 5, leads to the
// first choice screen instead, so callers can pass their choice on unchecked.
void selectMpHighScoreTable(front_end* self, i32 index) {
  if (index < 0 || index >= kModesBack) {
    showHighScoreChoice(self);
    return;
  }
  const TableTitle& t = tableTitles[index];
  ZS_stringOf<254> title;
  title.init();
  // The two translated titles are empty in any other language.
  const bool translated = index == 4 || index == kLooserIndex;
  if (!translated || knownLanguage(self)) ZS_str_assign(title, front_end_text(pick(self, t.german, t.english)));
  // Modes start at 1: index 0 opens mode 1, and kLooserIndex opens mode 6.
  showMpHighScores(self, title, index + 1);
}

void showLoserAnnouncement(front_end* self) {
  self->applauseStep = 0;
  self->applauseLine = 0;
  menu_page* page = front_end_newPage(self, menu_page_class());
  if (knownLanguage(self)) {
    menu_list_addLabel(page, front_end_text(pick(self, "Nun zum Verlierer", "And not the looser")));
    menu_list_addLabel(page, front_end_text(pick(self, "des Tages....", "of the day....")));
    self->applauseLine = 2;
  }
  menu_list_addLabel(page, front_end_text(""));
  // The first line that applause writes to, just below the separating blank.
  self->applauseLine = 3;
  for (i32 k = 0; k < 5; ++k) menu_list_addLabel(page, front_end_text(""));
  menu_list_addItem(page, front_end_text(""));
  front_end_enterWait(self, front_end_slotApplause, front_end_stateApplause);
}

void highScoreChoice(front_end* self) {
  const i32 c = choice(self, kChoiceBack);
  if (c < 0) return;
  closePage(self);
  switch (c) {
    // Browsing from the menu marks no row, so a position left from an earlier game is cleared
    // before the table is built.
    case kChoiceSingle: self->scoreHighlightRow = -1; showSpHighScores(self); break;
    case kChoiceMulti: showMpHighScoreModes(self); break;
    default: toMainMenu(self); break;
  }
}

void spHighScores(front_end* self) {
  // The page has Back as its one item, so any choice at all means leaving.
  if (choice(self, 0) < 0) return;
  closeTable(self);
  // This flag sends the player to the main menu after a game instead of the choice screen. It
  // holds for one visit and is cleared here, so later browsing returns to the choice screen.
  if (self->scoresReturnToMain) {
    self->scoresReturnToMain = 0;
    toMainMenu(self);
    return;
  }
  showHighScoreChoice(self);
}

void mpHighScoreModes(front_end* self) {
  const i32 c = choice(self, kModesBack);
  if (c < 0) return;
  closePage(self);
  // Back needs no case of its own: its value 6 lies outside the table range and leads to the first
  // choice screen.
  selectMpHighScoreTable(self, c);
}

void mpHighScores(front_end* self) {
  if (choice(self, 0) < 0) return;
  closeTable(self);
  // The loser comes first: leaving the winner's table opens the announcement, which leads to the
  // losers' table. Since scoresReturnToMain is left untouched here, it still applies when that
  // second table is closed.
  if (self->loserRank) {
    // The losers' table marks the loser's row, not the winner's.
    self->scoreHighlightRow = self->loserRank - 1;
    // Cleared so that closing the losers' table does not start the announcement again.
    self->loserRank = 0;
    showLoserAnnouncement(self);
  } else if (self->scoresReturnToMain) {
    self->scoresReturnToMain = 0;
    toMainMenu(self);
  } else {
    showMpHighScoreModes(self);
  }
}

void applause(front_end* self) {
  if (self->timeInState < kApplauseStepSeconds) return;
  auto* page = static_cast<menu_list*>(self->menu);
  if (page == nullptr) return;
  const i32 step = self->applauseStep;
  const ZS_string* text = nullptr;
  i32 advance = 0;
  switch (step) {
    case 0: text = front_end_text("Applaus"); advance = 1; break;
    case 1: text = front_end_text("f\xfcr"); advance = 2; break;
    case 3: text = self->loserName; advance = 2; break;
    case 4: text = front_end_text("weiter"); advance = 1; break;
    default: break;
  }
  // The line index is checked against the page, so a text that would land past its end is dropped.
  if (text != nullptr && self->applauseLine < menu_list_lineCount(page)) menu_list_setLine(page, text, self->applauseLine);
  self->applauseLine += advance;
  // Restarts the half-second wait for the steps up to 4. After that the time runs on, so the
  // choice is checked on every pass.
  if (step <= 4) self->timeInState = 0.0f;
  ++self->applauseStep;
  if (self->applauseStep < 5) {
    // A choice made before the item has its text is dropped, so the announcement cannot be
    // skipped.
    menu_list_setChosen(page, -1);
    return;
  }
  if (front_end_backPressed(self) == 0 && front_end_chosen(self) < 0) return;
  closePage(self);
  selectMpHighScoreTable(self, kLooserIndex);
}

}  // namespace

std::span<const ZS_slotDef> front_end_highScoreSlots() {
  static const ZS_slotDef slots[] = {
      {front_end_slotShowHighScoreChoice, ZS_fn<showHighScoreChoice>()},
      {front_end_slotShowSpHighScores, ZS_fn<showSpHighScores>()},
      {front_end_slotShowMpHighScoreModes, ZS_fn<showMpHighScoreModes>()},
      {front_end_slotSelectMpHighScoreTable, ZS_fn<selectMpHighScoreTable>()},
      {front_end_slotShowMpHighScores, ZS_fn<showMpHighScores>()},
      {front_end_slotShowLoserAnnouncement, ZS_fn<showLoserAnnouncement>()},
      {front_end_slotHighScoreChoice, ZS_fn<highScoreChoice>()},
      {front_end_slotSpHighScores, ZS_fn<spHighScores>()},
      {front_end_slotMpHighScoreModes, ZS_fn<mpHighScoreModes>()},
      {front_end_slotMpHighScores, ZS_fn<mpHighScores>()},
      {front_end_slotApplause, ZS_fn<applause>()},
  };
  return slots;
}
