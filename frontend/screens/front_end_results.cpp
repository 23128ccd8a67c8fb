// The round and final results of a multiplayer match: the ranked table, the
// round bookkeeping, and the end of the match with its high-score entries.
#include <array>

#include "engine/script/shared_ops.h"
#include "frontend/screens/front_end_screens.h"
#include "frontend/widgets/menu_list.h"
#include "game/world/high_scores.h"
#include "game/world/player_record.h"
#include "game/world/settings.h"
#include "game/world/world.h"

namespace {

// Choices made in this first stretch of the results state are dropped by results, so a confirm
// left over from the round does not skip the table.
constexpr f32 kSettleSeconds = 0.5f;
constexpr f32 kTableDepth = 40.0f;
constexpr i32 kRows = player_maxRecords;
constexpr int kScoresTakeSlot = 11;  // netevent_scores: i32 (receiver), the received flag, cleared

world* worldOf(front_end* self) { return static_cast<world*>(self->world); }

i32 worldCall(front_end* self, int slot) {
  world* w = worldOf(self);
  return ZS_slotAs<i32(ZS_object*)>(w, slot)(w);
}

// The cells have x values of their own in fillResultsTable (the Bombs heading is at -140, its
// numbers at -80), so moving a column means changing both places.
constexpr std::array<front_end_line, 5> headerLines = {{
    {false, "Name", "Name", -380, -170, true},
    {false, "Bombs", "Bomben", -140, -170, true},
    {false, "Points", "Punkte", 10, -170, true},
    {false, "Kills", "Kills", 160, -170, true},
    {false, "Deaths", "Deaths", 270, -170, true},
}};

// Decides which page is being built. results sets finalPending when the last round's table is
// confirmed; the flag is used up here and turned into finalShown for this page.
void countRound(front_end* self) {
  self->finalShown = 0;
  if (self->finalPending) {
    self->finalPending = 0;
    self->finalShown = 1;
  }
  // The final page follows the last round's table without a round in between, so the world's round
  // count must not move on again; matchOver keeps its value from that table.
  if (self->finalShown == 0) self->matchOver = worldCall(self, world_slotNextRound);
  front_end_newPage(self, menu_page_class());
}

// Moves the round values into the totals and zeroes them, so a second call adds nothing. With 3
// round points and a total of 7, the record ends at 10 and 0.
void accumulateRound(front_end*) {
  const i32 n = player_count() < player_maxRecords ? player_count() : player_maxRecords;
  for (i32 i = 0; i < n; ++i) {
    player_record& r = player_at(i);
    r.totalPoints += r.roundPoints;
    r.totalKills += r.roundKills;
    r.totalDeaths += r.roundDeaths;
    r.totalBombs += r.roundBombs;
    r.roundPoints = r.roundKills = r.roundDeaths = r.roundBombs = 0;
  }
}

// The defaults describe an unused row: -1 points sort it below players with 0 or more, and the
// empty name keeps it out of the table.
struct Row {
  i32 record = 0;
  i32 points = -1;
  i32 kills = 0;
  i32 deaths = 0;
  i32 bombs = 0;
  ZS_stringOf<player_nameCapacity> name;
};

// Points decide first, then more kills, then fewer deaths. A full tie is false in both directions,
// which the sort in fillResultsTable needs: equal rows that counted as higher would be swapped
// forever.
bool ranksHigher(const Row& a, const Row& b) {
  if (a.points != b.points) return a.points > b.points;
  if (a.kills != b.kills) return a.kills > b.kills;
  return a.deaths < b.deaths;
}

// Besides building the table, this leaves winnerIndex, loserName and loserPoints behind. On the
// final page it also enters the loser into the high scores; the winner follows later in
// finishMatch.
void fillResultsTable(front_end* self) {
  auto* table = menu_page_create(menu_page_class());
  table->position[2] = kTableDepth;
  ZS_objref_assign(&self->resultsTable, table);
  front_end_addLines(self, table, headerLines);
  const bool final = self->matchOver && self->finalShown;
  std::array<Row, kRows> rows;
  for (i32 i = 0; i < kRows; ++i) {
    Row& row = rows[i];
    // Done for unused rows too, because the sort moves all rows and the output loop tests their
    // name length.
    row.name.init();
    if (i >= player_count()) continue;
    const player_record& r = player_at(i);
    row.record = i;
    ZS_str_assign(row.name, r.name);
    // On the final page accumulateRound has already run, so the round part is 0 and the sum is the
    // total: 0 + 10 shows 10, not 13 after a last round of 3 points.
    row.points = r.roundPoints + (final ? r.totalPoints : 0);
    row.kills = r.roundKills + (final ? r.totalKills : 0);
    row.deaths = r.roundDeaths + (final ? r.totalDeaths : 0);
    row.bombs = r.roundBombs + (final ? r.totalBombs : 0);
  }
  // Bubble sort over neighbours until a pass makes no swap. Tied players keep the order of their
  // records.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (i32 j = 1; j < kRows; ++j)
      if (ranksHigher(rows[j], rows[j - 1])) {
        std::swap(rows[j], rows[j - 1]);
        swapped = true;
      }
  }
  ZS_stringOf<254> points;
  points.init();
  for (i32 i = 0; i < kRows; ++i) {
    const Row& row = rows[i];
    // Keeps the record index, not the rank, since front_end_submitWinner looks the player up again
    // in the unsorted records.
    if (i == 0) self->winnerIndex = row.record;
    if (row.name.length == 0) continue;
    // The first row is at (0 + 2) * 30 - 170 = -110, two steps of 30 past the headings at -170;
    // the fourth is at -20.
    const f32 y = static_cast<f32>((i + 2) * 30 - 170);
    front_end_paddedScore(row.points, points);
    // A null text means that the cell shows the entry of numbers with the same index. The zeros in
    // numbers belong to the name and points cells and are not used.
    const std::pair<const ZS_string*, f32> cells[] = {{row.name.str(), -380.0f},
                                                      {nullptr, -80.0f},
                                                      {points.str(), 20.0f},
                                                      {nullptr, 195.0f},
                                                      {nullptr, 315.0f}};
    const i32 numbers[] = {0, row.bombs, 0, row.kills, row.deaths};
    for (i32 k = 0; k < 5; ++k) {
      const ZS_string* text = cells[k].first != nullptr ? cells[k].first : ZS_str_from_int(numbers[k]);
      menu_page_addTextAt(table, text, cells[k].second, y);
      menu_page_markLine(table, menu_list_lineCount(table) - 1);
    }
    // Overwritten for each named row, so after the loop it holds the lowest-ranked player.
    ZS_str_assign(self->loserName, row.name);
    self->loserPoints = row.points;
  }
  if (!final) return;
  world* w = worldOf(self);
  auto* hs = static_cast<high_scores*>(w->highScores);
  if (hs == nullptr) return;
  ZS_stringOf<player_nameCapacity> names[4];
  for (auto& n : names) n.init();
  ZS_str_assign(names[0], self->loserName);
  const i32 entered = high_scores_submitMultiplayer(hs, high_scores_looser, self->loserPoints,
                                                   worldCall(self, world_slotTotalRounds), 1, 0, names[0], names[1],
                                                   names[2], names[3]);
  // The loser's place is taken now: the winner's entry moves the store's
  // last insert position on.
  self->loserRank = entered ? ZS_slotAs<i32(ZS_object*)>(hs, high_scores_slotLastInsertPosition)(hs) + 1 : 0;
}

void fillResultsOrWait(front_end* self) {
  world* w = worldOf(self);
  if (w->netClient && (w->gameType == world_gameInternet || w->gameType == world_gameLan)) {
    // showResults has already set the results state, so this is what gets saved. scoresWait
    // restores it, and results goes on with its time as if there had been no wait.
    self->savedState = self->state;
    self->savedTimeInState = self->timeInState;
    self->savedStateId = self->stateId;
    ZS_state_set(self, front_end_slotScoresWait, front_end_stateScoresWait);
    return;
  }
  fillResultsTable(self);
}

// Writes the fields directly, so that timeInState continues from the saved value.
void restoreSavedState(front_end* self) {
  self->state = self->savedState;
  self->timeInState = self->savedTimeInState;
  self->stateId = self->savedStateId;
}

void scoresWait(front_end* self) {
  ZS_object* receiver = nullptr;
  for (i32 i = 0; ZS_object* obj = ZS_obj_by_index(i); ++i)
    if (ZS_obj_isa_name(obj, "netevent_scores")) {
      receiver = obj;
      break;
    }
  // Waits while a receiver exists and has no scores yet. Without a receiver there is nothing to
  // wait for, and the table is filled from the records as they are.
  if (receiver != nullptr && ZS_slotAs<i32(ZS_object*)>(receiver, kScoresTakeSlot)(receiver) == 0) return;
  fillResultsTable(self);
  restoreSavedState(self);
}

void showResults(front_end* self) {
  // Must come first: it creates the page and sets finalShown and matchOver, which select the texts
  // below.
  countRound(self);
  const bool german = front_end_language(self) == 0;
  const char* button;
  const char* title;
  if (self->finalShown) {
    button = "OK";
    title = german ? "Gesamt-Ergebnisse" : "entire results";
  } else {
    // The German text is split after \xe4 because the following "c" is a hex digit and would be
    // read as part of the escape.
    button = self->matchOver ? (german ? "Endauswertung" : "to entire results")
                             : (german ? "N\xe4" "chste Runde" : "next round");
    title = german ? "Runden-Ergebnisse" : "round results";
  }
  auto* page = static_cast<menu_page*>(self->menu);
  const i32 language = front_end_language(self);
  if (language == 0 || language == 1) {
    menu_page_addItemAt(page, front_end_text(button), -500, 170);
    menu_page_addTextAt(page, front_end_text(title), -500, -200);
  }
  // The round's camera is gone: the menu camera shows the backdrop behind the table.
  world* w = worldOf(self);
  ZS_slotAs<void(ZS_object*)>(w, world_slotEnsureCamera2d)(w);
  // Set before the table is filled, because fillResultsOrWait may save this state and replace it
  // with the wait for scores.
  ZS_state_set(self, front_end_slotResults, front_end_stateResults);
  fillResultsOrWait(self);
}

void deleteTableAndPage(front_end* self) {
  if (self->resultsTable != nullptr) ZS_obj_delete(self->resultsTable);
  front_end_deleteMenu(self);
}

void finishMatch(front_end* self) {
  world* w = worldOf(self);
  auto* hs = static_cast<high_scores*>(w->highScores);
  const i32 mode = worldCall(self, world_slotMpMode);
  // Has to run before the players vector is emptied below, since it reads the winner's record and
  // the team's names.
  const i32 entered = front_end_submitWinner(self);
  self->finalPending = 0;
  self->matchOver = 0;
  deleteTableAndPage(self);
  ZS_slotAs<void(ZS_object*)>(w, world_slotDeleteMenuBackdrop)(w);
  ZS_vec_shrink(&w->players, player_record_desc(), ZS_vec_count(w->players));
  // An entry implies that the store exists: front_end_submitWinner returns 0 without one, so hs
  // can be used here.
  if (entered) {
    self->scoresReturnToMain = 1;
    self->scoreHighlightRow = ZS_slotAs<i32(ZS_object*)>(hs, high_scores_slotLastInsertPosition)(hs);
    // Modes count from 1 and tables from 0: mode 1 selects table 0.
    ZS_slotAs<void(ZS_object*, i32)>(self, front_end_slotSelectMpHighScoreTable)(self, mode - 1);
    return;
  }
  ZS_state_set_by_id(self, front_end_lookupState, ZS_mainStateId);
  front_end_setWorldState(self, world_stateMainMenu);
}

void results(front_end* self) {
  if (self->timeInState < kSettleSeconds) {
    if (self->menu != nullptr) menu_list_setChosen(static_cast<menu_list*>(self->menu), -1);
    return;
  }
  if (front_end_chosen(self) < 0) return;
  if (self->matchOver && self->finalShown) {
    finishMatch(self);
    return;
  }
  // The final page has returned above, so this runs for round tables and the totals are complete
  // before the final page is built.
  accumulateRound(self);
  if (self->matchOver && !self->finalShown) {
    deleteTableAndPage(self);
    // Must be set before showResults, whose countRound reads it. Leaving the state afterwards
    // keeps the next-round steps below from running.
    self->finalPending = 1;
    showResults(self);
    ZS_state_leave();
  }
  self->finalPending = 0;
  deleteTableAndPage(self);
  world* w = worldOf(self);
  ZS_slotAs<void(ZS_object*)>(w, world_slotDeleteMenuBackdrop)(w);
  front_end_setWorldState(self, world_stateNextRound);
  ZS_state_set_by_id(self, front_end_lookupState, ZS_mainStateId);
}

}  // namespace

i32 front_end_submitWinner(front_end* self) {
  world* w = worldOf(self);
  const player_record& winner = player_at(self->winnerIndex);
  const i32 score = winner.totalPoints + winner.roundPoints;
  const i32 rounds = worldCall(self, world_slotTotalRounds);
  const i32 mode = worldCall(self, world_slotMpMode);
  ZS_stringOf<player_nameCapacity> names[4];
  for (auto& n : names) n.init();
  i32 count = 0, team = 0;
  // In team modes up to four names of the winner's team are taken in record order, while the score
  // stays the winner's own. Otherwise one name is entered with team 0.
  if (mode == high_scores_matchTeam || mode == high_scores_kingTeam) {
    team = winner.team;
    for (i32 i = 0; i < player_count() && count < 4; ++i)
      if (player_at(i).team == team) ZS_str_assign(names[count++], player_at(i).name);
  } else {
    ZS_str_assign(names[count++], winner.name);
  }
  auto* hs = static_cast<high_scores*>(w->highScores);
  return hs == nullptr ? 0
                       : high_scores_submitMultiplayer(hs, mode, score, rounds, count, team, names[0], names[1],
                                                       names[2], names[3]);
}

void front_end_paddedScore(i32 value, ZS_string* out) {
  const ZS_string* digits = ZS_str_from_int(value);
  // Widened to 64 bits because the smallest i32 has no positive counterpart in 32 bits.
  const i64 magnitude = value < 0 ? -static_cast<i64>(value) : value;
  // A negative value keeps its sign in front of the zeros.
  ZS_str_set(out, value < 0 ? "-" : "");
  // 42 is below 100000, 10000, 1000 and 100 but not 10, so it gets four zeros and shows as
  // "000042"; 0 becomes "000000". From 100000 on nothing is added, and longer numbers keep all
  // their digits.
  for (i32 limit : {100000, 10000, 1000, 100, 10})
    if (magnitude < limit) ZS_str_append(out, ZS_str_temp("0", 1));
  // For a negative value the sign is already in front of the zeros, so the digits are added
  // without their own.
  ZS_str_append(out, value < 0 ? ZS_str_temp(digits->chars() + 1, ZS_str_len(digits) - 1u) : digits);
}

std::span<const ZS_slotDef> front_end_resultsSlots() {
  static const ZS_slotDef slots[] = {
      {front_end_slotShowResults, ZS_fn<showResults>()},
      {front_end_slotFillResultsOrWait, ZS_fn<fillResultsOrWait>()},
      {front_end_slotFillResultsTable, ZS_fn<fillResultsTable>()},
      {front_end_slotCountRound, ZS_fn<countRound>()},
      {front_end_slotAccumulateRound, ZS_fn<accumulateRound>()},
      {front_end_slotFinishMatch, ZS_fn<finishMatch>()},
      {front_end_slotScoresWait, ZS_fn<scoresWait>()},
      {front_end_slotResults, ZS_fn<results>()},
  };
  return slots;
}
