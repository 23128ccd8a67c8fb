// The multiplayer set-up and result screens of the front end, stepped frame
// by frame: the rule check, the match options with their warnings, the
// set-up grids, the local Name/Team screen, the results table and the
// high-score tables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/key_queue.h"
#include "frontend/screens/front_end_screens.h"
#include "frontend/widgets/highlight_frame.h"
#include "frontend/widgets/lan_setup_grid.h"
#include "frontend/widgets/local_setup_grid.h"
#include "frontend/widgets/menu_table.h"
#include "frontend/widgets/net_setup_grid.h"
#include "frontend/widgets/setup_bar_sprite.h"
#include "game/world/high_scores.h"
#include "game/world/input_actions.h"
#include "game/world/player_record.h"
#include "game/world/settings.h"
#include "tests/support/front_end_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using Names = ZS_stringOf<settings_nameCapacity>[settings_slotCount8];

class MpScreens : public FrontEndFixture {
 protected:
  kftest::TempFolder dir;
  // Must stay below dir: it is built from that folder's path, and members are destroyed in reverse
  // order, so it goes before the folder does.
  kftest::ScopedCurrentFolder here{dir.path()};

  void SetUp() override {
    FrontEndFixture::SetUp();
    // Language 1 gives the English texts that the tests compare with. The names are emptied as
    // well, because the screens choose their first cell by whether a name is set.
    st->language = 1;
    for (auto& n : st->mpl_name) n.init();
  }
  // One frame of the front end's state, its time in state running on.
  void frame() {
    // 1/32 s is exact in binary, so the times add up without drift and frame counts can be worked
    // out: 17 frames are 0.53125 s, the first count past the half second that the screens wait
    // before they take input.
    fe->timeInState += 1.0f / 32;
    frameOf(fe);
  }
  void name(i32 slot, const char* text) { ZS_str_set(st->mpl_name[slot], text); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Grid frames without input until its highlight frame stands on its cell.
  static void arrive(setup_grid* g) {
    clearInput();
    // 100 frames are a little over 3 s. Only the grid is stepped here; the front end's own state
    // does not advance, just as frame() does not step the grid itself.
    for (int i = 0; i < 100; ++i) {
      g->timeInState += 1.0f / 32;
      frameOf(g);
    }
  }
  // at() throws on an index outside the page, so a missing line fails the test instead of reading
  // past the end.
  std::string line(i32 index) { return lines(fe->menu).at(static_cast<size_t>(index)); }
  static void key(u32 c) { ZXkeyPush(c, 0); }
  // Runs the init slot by hand after creating the object and hands it to the world, whose
  // reference the screens read. The pointer returned is for filling and checking the tables.
  high_scores* store() {
    ZS_object* hs = ZS_obj_create(high_scores_class());
    ZS_slotAs<ZS_object*(ZS_object*)>(hs, ZS_slotInit)(hs);
    ZS_objref_assign(&w->highScores, hs);
    return static_cast<high_scores*>(hs);
  }
};

// The result is -1 when no rule is broken, otherwise the number of the rule. In the team modes 2
// and 4, three players give 1 and four players split three to one give 2, while two against two
// and one against one pass; mode 5 gives 3 for only two players.
TEST_F(MpScreens, TheRuleCheckReportsTheFirstBrokenRule) {
  struct Case {
    i32 mode;
    std::vector<const char*> names;
    std::vector<i32> teams;
    i32 kind;
  };
  const Case cases[] = {
      {1, {"A"}, {0}, 0},
      {5, {"A"}, {0}, 0},                       // fewer than two first
      {5, {"A", "B"}, {0, 0}, 3},
      {5, {"A", "B", "C"}, {0, 0, 0}, -1},
      {2, {"A", "B", "C"}, {0, 1, 0}, 1},
      {4, {"A", "B", "C", "D"}, {0, 0, 0, 1}, 2},
      {2, {"A", "B", "C", "D"}, {0, 1, 1, 0}, -1},
      {2, {"A", "", "B"}, {0, 0, 1}, -1},       // an empty slot's team counts for nothing
      {1, {"A", "B", "C"}, {0, 0, 0}, -1},      // teams matter only in team modes
      {3, {"A", "B"}, {1, 1}, -1},
  };
  for (const Case& c : cases) {
    Names names;
    // Teams start at 0 and names empty, so the slots beyond a case's list count as free.
    i32 teams[settings_slotCount8] = {};
    for (auto& n : names) n.init();
    for (size_t i = 0; i < c.names.size(); ++i) {
      ZS_str_set(names[i], c.names[i]);
      teams[i] = c.teams[i];
    }
    EXPECT_EQ(front_end_brokenRule(c.mode, names, teams), c.kind) << "mode " << c.mode << ", " << c.names.size();
  }
}

TEST_F(MpScreens, ABrokenRuleShowsItsMessageAndLeadsBackToTheMatchOptions) {
  name(0, "ANNA");
  st->mlMode = 7;  // hand-edited: taken as Match
  call(front_end_slotShowMpPlayerSetup);
  ASSERT_EQ(fe->stateId, front_end_stateMpPlayerSetup);
  EXPECT_EQ(st->mlMode, 1);
  // A choice made earlier would not be taken: the screen ignores input for its first half second.
  frames(17);  // past the half second
  choose(0);
  frame();
  ASSERT_EQ(fe->stateId, front_end_stateRuleMessage);
  EXPECT_EQ(fe->setupGrid, nullptr);
  EXPECT_EQ(lines(fe->menu), (std::vector<std::string>{"PLEASE CHOOSE", "AT LEAST 2 PLAYERS", "", "OK"}));
  EXPECT_EQ(fe->ruleReturn, 0);
  choose(0);
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateMatchOptions);
  EXPECT_EQ(st->mpl_name[0].length, 4) << "the names stay in the settings";
}

TEST_F(MpScreens, AnEmptiedRoundsFieldWarnsForTwoPointFourSeconds) {
  st->round_limit = 1;
  st->point_limit = 250;
  call(front_end_slotShowMatchOptionsLocal);
  ASSERT_EQ(fe->stateId, front_end_stateMatchOptions);
  const size_t plain = lines(fe->menu).size();
  // The page's lines are 0 for the world, 1 for the rounds, 2 for the points and 3 for going on.
  // The highlight decides which field the typed key reaches.
  menu_list_setHighlight(page(), 1);
  // Character 8 is backspace: it deletes the only digit, and the empty field is stored as 0
  // rounds.
  key(8);
  frame();
  EXPECT_EQ(st->round_limit, 0);
  EXPECT_EQ(line(1).substr(0, 0), "");
  menu_list_setHighlight(page(), 3);
  choose(3);
  frame();
  ASSERT_EQ(lines(fe->menu).size(), plain + 2);
  EXPECT_EQ(line(static_cast<i32>(plain)), "PLEASE INSERT AT LEAST");
  EXPECT_EQ(line(static_cast<i32>(plain) + 1), "ONE ROUND");
  // 2.4 s at 1/32 s a frame: 76 frames keep the lines, the 77th removes them.
  for (int i = 0; i < 76; ++i) {
    // A choice is made anew in every frame and must be swallowed each time, which the -1 below
    // shows. The frame after the loop makes none, so the page is simply back to its old length.
    choose(3);
    frame();
    ASSERT_EQ(lines(fe->menu).size(), plain + 2) << "frame " << i;
    EXPECT_EQ(menu_list_getChosen(page()), -1) << "no input while the warning shows";
  }
  frame();
  EXPECT_EQ(lines(fe->menu).size(), plain);
  EXPECT_EQ(fe->stateId, front_end_stateMatchOptions);
}

TEST_F(MpScreens, ThePointsFieldRefillsAndItsWarningComesFirst) {
  st->round_limit = 1;
  st->point_limit = 100;
  call(front_end_slotShowMatchOptionsLocal);
  const size_t plain = lines(fe->menu).size();
  menu_list_setHighlight(page(), 2);
  // One backspace for each digit of 100. The value is then 0, and the field is filled from it in
  // the following frame.
  for (int i = 0; i < 3; ++i) {
    key(8);
    frame();
  }
  EXPECT_EQ(st->point_limit, 0);
  frame();
  EXPECT_EQ(line(2).substr(0, 1), "0") << "refilled from the value";
  // Now both limits are 0, so both warnings would apply; the points text below shows which is
  // tested first.
  menu_list_setHighlight(page(), 1);
  key(8);
  frame();
  EXPECT_EQ(st->round_limit, 0);
  choose(3);
  frame();
  ASSERT_EQ(lines(fe->menu).size(), plain + 2);
  EXPECT_EQ(line(static_cast<i32>(plain)), "PLEASE INPUT AT LEAST");
  EXPECT_EQ(line(static_cast<i32>(plain) + 1), "100 POINTS");
}

TEST_F(MpScreens, TheWorldCycleAndTheStoredBasicWorld) {
  st->mpWorld = 5;
  call(front_end_slotShowMatchOptionsLocal);
  frame();
  EXPECT_EQ(line(0), "BASIC");
  // The stored value 5 shows as BASIC, but choosing never comes back to it: the cycle has five
  // entries, and the second FOREST proves that it wraps after RANDOM.
  const char* cycle[] = {"FOREST", "PACMAN", "ICE", "TOYS", "RANDOM", "FOREST"};
  for (const char* world : cycle) {
    choose(0);
    frame();  // the choice
    frame();  // the line
    EXPECT_EQ(line(0), world);
  }
  // The line is written from the settings again in each frame, so a change of language shows
  // without opening the screen anew.
  st->language = 0;
  frame();
  EXPECT_EQ(line(0), "WALD");
}

// The grid's cell after one move from each start cell, local and network.
TEST_F(MpScreens, TheGridsMoveByTheirTables) {
  struct Move {
    i32 action;
    f32 value;
    i32 from, local, network;
  };
  // On inputMenuY a value of 1 goes up, as from 4 to 3, and -1 goes down, as from 6 to 7. Where
  // the result equals the start there is no neighbour in that direction. Cell 10 belongs to the
  // local grid: going right from 3 reaches it there, while the network grids stay on 3.
  const Move moves[] = {
      {inputMenuX, 1, 3, 10, 3},  {inputMenuX, 1, 8, 9, 9},   {inputMenuX, -1, 9, 8, 8},
      {inputMenuX, -1, 10, 5, 10}, {inputMenuX, -1, 2, 2, 2},  {inputMenuY, 1, 0, 0, 0},
      {inputMenuY, 1, 4, 3, 3},   {inputMenuY, 1, 8, 7, 7},   {inputMenuY, 1, 9, 10, 9},
      {inputMenuY, -1, 6, 7, 7},  {inputMenuY, -1, 7, 8, 8},  {inputMenuY, -1, 10, 9, 10},
      {inputMenuY, -1, 9, 9, 9},  {inputMenuY, -1, 8, 8, 8},
  };
  // The grids are created here without their screen, so the world's menu page has to be supplied
  // by hand.
  menu_page* p = menu_page_create(menu_page_class());
  ZS_objref_assign(&w->menu, p);
  for (const ZS_class* cls : {&local_setup_grid_class(), &net_setup_grid_class(), &lan_setup_grid_class()}) {
    const bool local = cls == &local_setup_grid_class();
    for (const Move& m : moves) {
      setup_grid* g = setup_grid_create(*cls, m.from);
      frameOf(g);
      EXPECT_EQ(setup_grid_getSelection(g), m.from) << "no move while the frame flies in";
      // A move counts only once the frame has arrived. The axis is then set for a single frame and
      // cleared at once, since the axes are shared and would otherwise move the next grid too.
      arrive(g);
      ZXinputAxes()[m.action] = m.value;
      frameOf(g);
      clearInput();
      EXPECT_EQ(setup_grid_getSelection(g), local ? m.local : m.network)
          << cls->name() << " from " << m.from << " action " << m.action << " " << m.value;
      ZS_obj_delete(g);
    }
  }
}

// The frame's box on each cell once it has arrived: every player line's box
// at one x (the frame only moves up and down between lines), between the
// portraits (which end at x -20.4) and the team bars (from 1.5 to 8.5), and
// the MODE box right of the team bars.
TEST_F(MpScreens, TheSetupFrameBoxesKeepApart) {
  menu_page* p = menu_page_create(menu_page_class());
  ZS_objref_assign(&w->menu, p);
  struct Box {
    f32 left, right, top, bottom;
  };
  auto boxOf = [&](i32 cell) {
    setup_grid* g = setup_grid_create(local_setup_grid_class(), cell);
    frameOf(g);
    arrive(g);
    for (int i = 0; i < 64; ++i) frameOf(g->setupFrame);  // the size eases too
    const auto* f = static_cast<const highlight_frame*>(static_cast<ZS_object*>(g->setupFrame));
    // The position is the centre of the frame, so half the size goes to each side. y grows
    // downwards, which makes the top the smaller value.
    const Box b = {f->position[0] - f->scale[0] / 2, f->position[0] + f->scale[0] / 2, f->position[1] - f->scale[1] / 2,
                   f->position[1] + f->scale[1] / 2};
    ZS_obj_delete(g);
    return b;
  };
  // Two boxes are apart when one lies wholly beside, above or below the other; edges that just
  // touch still count as apart.
  auto apart = [](const Box& a, const Box& b) {
    return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
  };
  const Box mode = boxOf(setup_grid_mode);
  EXPECT_GT(mode.left, 8.5f) << "the MODE frame is clear of the team bars";
  const Box first = boxOf(0);
  for (i32 line = 0; line < setup_grid_lines; ++line) {
    const Box b = boxOf(line);
    EXPECT_FLOAT_EQ(b.left, first.left) << line;
    EXPECT_GT(b.left, -20.4f) << "clear of line " << line << "'s portrait";
    EXPECT_LT(b.right, 1.5f) << "clear of line " << line << "'s team bar";
    EXPECT_TRUE(apart(b, mode)) << line;
  }
}

TEST_F(MpScreens, TheLocalScreenTypesNamesAndTogglesTeams) {
  call(front_end_slotShowMpPlayerSetup);
  auto* grid = static_cast<setup_grid*>(fe->setupGrid);
  ASSERT_NE(grid, nullptr);
  ZXinputAxes()[inputEnter] = 1;  // the key that chose the previous screen's item
  frameOf(grid);
  EXPECT_EQ(st->mpl_team[0], 0) << "no confirm in the grid's first frame";
  arrive(grid);
  EXPECT_EQ(setup_grid_getSelection(grid), 0) << "all names empty: the first line";
  EXPECT_EQ(line(fe->firstNameLine), "EMPTY");
  // Player line 0 stands beside the first icon and marker, line 7 beside the last.
  EXPECT_EQ(menu_list_line(page(), fe->firstNameLine).y, -120.0f);
  // From -120 to 125 there are seven steps, which makes 35 units a line if they are evenly spaced.
  EXPECT_EQ(menu_list_line(page(), fe->firstNameLine + 7).y, 125.0f);
  frames(17);
  for (char c : std::string("ABCDEFGHI")) key(static_cast<u32>(c));
  // Nine frames for nine keys, enough even if a field takes only one key per frame. Only the first
  // eight letters may be kept.
  frames(9);
  EXPECT_EQ(std::string(st->mpl_name[0].text, st->mpl_name[0].length), "ABCDEFGH") << "a ninth character is ignored";
  // Only the first eight characters are compared, because the line being edited can carry a cursor
  // after the name.
  EXPECT_EQ(line(fe->firstNameLine).substr(0, 8), "ABCDEFGH");
  // Confirm toggles the team; with an axis read in the same frame it does nothing.
  auto* bar = static_cast<setup_bar_sprite*>(grid->setupTeamSprites[0]);
  // The bar's model follows the team: 0xa0006060 for team 0 and the next number for team 1.
  EXPECT_EQ(bar->model, 0xa0006060u);
  ZXinputAxes()[inputEnter] = 1;
  frameOf(grid);
  frame();
  EXPECT_EQ(st->mpl_team[0], 1);
  EXPECT_EQ(bar->model, 0xa0006061u);
  ZXinputAxes()[inputMenuY] = -1;
  frameOf(grid);
  clearInput();
  EXPECT_EQ(setup_grid_getSelection(grid), 1);
  arrive(grid);
  EXPECT_EQ(st->mpl_team[0], 1);
  EXPECT_EQ(st->mpl_team[1], 0) << "a confirm with an axis not 0 does nothing";
  // A held confirm acts in every frame, not just when it is pressed: two frames take the team from
  // 0 to 1 and back to 0.
  ZXinputAxes()[inputEnter] = 1;
  frameOf(grid);
  frameOf(grid);
  clearInput();
  frame();
  EXPECT_EQ(st->mpl_team[1], 0) << "toggled twice";
  EXPECT_NE(line(fe->firstNameLine + 1), "EMPTY") << "the cursor after the empty name";
  EXPECT_EQ(line(fe->firstNameLine + 2), "EMPTY");

  // getActivePlayer skips the free slots.
  name(3, "CARL");
  st->mplControl[3] = 6;
  st->mpl_team[3] = 1;
  ZS_stringOf<254> who;
  who.init();
  i32 figure = -1, team = -1;
  // The filled slots are 0 and 3, so the second active player, index 1, is the one in slot 3.
  ZS_slotAs<void(ZS_object*, i32, ZS_string*, i32*, i32*)>(fe, front_end_slotGetActivePlayer)(fe, 1, who, &figure,
                                                                                              &team);
  EXPECT_EQ(std::string(who.text, who.length), "CARL");
  EXPECT_EQ(figure, 6);
  EXPECT_EQ(team, 1);
  // Put back to -1 so that an untouched output can be recognised; index 2 asks for a third player
  // and only two slots are filled.
  figure = -1;
  ZS_slotAs<void(ZS_object*, i32, ZS_string*, i32*, i32*)>(fe, front_end_slotGetActivePlayer)(fe, 2, who, &figure,
                                                                                              &team);
  EXPECT_EQ(figure, -1) << "fewer filled slots: untouched";

  // Back: the main menu, grid and page gone.
  ZXinputAxes()[inputEsc] = 1;
  frame();
  EXPECT_EQ(fe->setupGrid, nullptr);
  EXPECT_EQ(fe->menu, nullptr);
  EXPECT_EQ(w->stateId, world_stateMainMenu);
}

TEST_F(MpScreens, WithANameSetTheScreenStartsOnContinue) {
  // One name in any slot is enough; here the first line is still empty, and the selection
  // nevertheless starts on cell 9.
  name(2, "X");
  call(front_end_slotShowMpPlayerSetup);
  EXPECT_EQ(setup_grid_getSelection(static_cast<setup_grid*>(fe->setupGrid)), 9);
}

TEST_F(MpScreens, PaddedScores) {
  // The sign comes before the zeros and is not counted among the six digits, and longer numbers
  // are not cut. The last value is written as a subtraction because 2147483648 does not fit an
  // int; its positive counterpart does not fit an i32 either, so simply negating the value would
  // overflow.
  const std::pair<i32, const char*> cases[] = {
      {0, "000000"}, {7, "000007"}, {1234, "001234"}, {999999, "999999"}, {1234567, "1234567"},
      {-5, "-000005"},  {-1234, "-001234"}, {-1234567, "-1234567"}, {-2147483647 - 1, "-2147483648"}};
  for (const auto& [value, text] : cases) {
    ZS_stringOf<254> out;
    out.init();
    front_end_paddedScore(value, out);
    EXPECT_EQ(std::string(out.text, out.length), text) << value;
  }
}

struct Player {
  const char* name;
  i32 points, kills, deaths, team;
};

class MpResults : public MpScreens {
 protected:
  // Records are appended in list order, so a player's place in the list is the index that
  // winnerIndex and player_at use, provided the records were empty before.
  void players(std::initializer_list<Player> list) {
    for (const Player& p : list) {
      player_record& r = player_append();
      ZS_str_set(r.name, p.name);
      r.roundPoints = p.points;
      r.roundKills = p.kills;
      r.roundDeaths = p.deaths;
      r.team = p.team;
    }
  }
  // The names of the table's rows, in the order shown.
  std::vector<std::string> shownNames() {
    std::vector<std::string> out;
    const auto all = lines(fe->resultsTable);
    // The table is one flat list of cells, five to a row. The first five are the header, so the
    // names stand at 5, 10, 15 and so on.
    for (size_t i = 5; i < all.size(); i += 5) out.push_back(all[i]);
    return out;
  }
};

// Worked through: B leads the named players with 20. Of the four with 10, C and D have two kills
// and D comes first with 3 deaths against 9; A and E are equal in everything and keep their order,
// which makes E the loser.
TEST_F(MpResults, TheTableRanksByPointsKillsAndFewerDeaths) {
  players({{"A", 10, 1, 5, 0},
           {"B", 20, 0, 0, 0},
           {"C", 10, 2, 9, 0},
           {"D", 10, 2, 3, 0},
           {"", 50, 0, 0, 0},
           {"E", 10, 1, 5, 0}});
  w->roundsLeft = 3;
  call(front_end_slotShowResults);
  EXPECT_EQ(fe->stateId, front_end_stateResults);
  EXPECT_EQ(fe->matchOver, 0);
  EXPECT_EQ(shownNames(), (std::vector<std::string>{"B", "D", "C", "A", "E"})) << "the empty name is not shown";
  EXPECT_EQ(fe->winnerIndex, 4) << "but it is ranked";
  EXPECT_EQ(std::string(fe->loserName.text, fe->loserName.length), "E");
  EXPECT_EQ(lines(fe->menu).at(0), "NEXT ROUND");
  // Esc does nothing; the button goes to the next round.
  ZXinputAxes()[inputEsc] = 1;
  frames(20);
  EXPECT_EQ(fe->stateId, front_end_stateResults);
  clearInput();
  choose(0);
  frame();
  EXPECT_EQ(w->stateId, world_stateNextRound);
  // Going on to the next round adds the round's points to the total and clears them for the round
  // to come.
  EXPECT_EQ(player_at(1).totalPoints, 20);
  EXPECT_EQ(player_at(1).roundPoints, 0);
}

TEST_F(MpResults, AOneRoundTeamMatchEntersTheWinnersTeamAndTheLoser) {
  high_scores* hs = store();
  players({{"KAI", 30, 0, 0, 1}, {"LEA", 10, 0, 0, 0}, {"MIA", 5, 0, 0, 1}, {"NOA", 0, 0, 0, 0}});
  // Two better losers already in the losers' table: this one lands in its third row.
  for (i32 i = 0; i < 2; ++i) {
    ZS_str_set(hs->tables[6][i].name, "OLD");
    // The values 9 and 8 are both better than NOA's 0, so NOA gets rank 3, counted from 1, which
    // is row index 2 of table 6.
    hs->tables[6][i].value = 9 - i;
  }
  // One round left means that this result ends the match, so the button leads to the final table
  // instead of the next round.
  w->roundsLeft = 1;
  w->totalRounds = 1;
  w->mpMode = 2;
  call(front_end_slotShowResults);
  EXPECT_EQ(fe->matchOver, 1);
  EXPECT_EQ(lines(fe->menu).at(0), "TO ENTIRE RESULTS");
  frames(17);
  choose(0);
  frame();
  ASSERT_EQ(fe->stateId, front_end_stateResults);
  EXPECT_EQ(fe->finalShown, 1);
  EXPECT_EQ(lines(fe->menu).at(0), "OK");
  EXPECT_EQ(lines(fe->resultsTable).at(7), "000030") << "the final table shows the totals";
  EXPECT_EQ(fe->loserRank, 3);
  EXPECT_EQ(std::string(hs->tables[6][2].name.text, hs->tables[6][2].name.length), "NOA");
  frames(17);
  choose(0);
  frame();
  EXPECT_EQ(std::string(hs->tables[2][0].name.text, hs->tables[2][0].name.length), "KAI+MIA");
  EXPECT_EQ(hs->tables[2][0].team, 1);
  // The winner's own 30 points are entered, not the 35 that the team has together.
  EXPECT_EQ(hs->tables[2][0].value, 30);
  EXPECT_EQ(player_count(), 0) << "the records are removed";
  ASSERT_EQ(fe->stateId, front_end_stateMpHighScores);
  EXPECT_EQ(fe->scoreHighlightRow, 0);
  auto* table = static_cast<menu_table*>(fe->scoreTable);
  // The mark is a cell index, not a row number. This table has three cells to a row with the
  // header first, so row 0 starts at 3 and the loser's row 2 at 9, as checked further down.
  EXPECT_EQ(table->markedRowStart, 3) << "the new entry's row";
  ASSERT_NE(table->rowObjects[0], nullptr) << "a bar for the named row";
  EXPECT_EQ(static_cast<setup_bar_sprite*>(table->rowObjects[0])->model, 0xa0006061u);
  EXPECT_EQ(table->rowObjects[1], nullptr) << "no bar for a free row";
  // Back: the announcement first (the loser entered the losers' table).
  choose(0);
  frame();
  ASSERT_EQ(fe->stateId, front_end_stateApplause);
  EXPECT_EQ(fe->loserRank, 0);
  frames(17);
  EXPECT_EQ(line(3), "APPLAUS");
  // Confirms every frame: taken only in the frame that writes "weiter" (2.5 s).
  int confirms = 0;
  for (; confirms < 200 && fe->stateId == front_end_stateApplause; ++confirms) {
    if (fe->applauseStep == 4) EXPECT_EQ(line(6), "NOA");
    choose(0);
    frame();
  }
  // 2.5 s are 80 frames, and 17 have already run, so the 63rd confirm is the one that is taken.
  // The bound of 200 in the loop only keeps a stuck screen from hanging the test.
  EXPECT_EQ(confirms, 80 - 17);
  EXPECT_EQ(lines(fe->menu).at(1), "LOOSER OF THE DAY");
  ASSERT_EQ(fe->stateId, front_end_stateMpHighScores);
  EXPECT_EQ(static_cast<menu_table*>(fe->scoreTable)->markedRowStart, 9) << "the loser's row, not the winner's";
  choose(0);
  frame();
  EXPECT_EQ(w->stateId, world_stateMainMenu) << "back to the main menu after a match";
}

TEST_F(MpScreens, TheSinglePlayerTableFromTheMainMenuHighlightsTheHeader) {
  store();
  // A row left over from an earlier match, which must not be marked when the table is opened from
  // the menu: the mark belongs on cell 0, the header.
  fe->scoreHighlightRow = 4;
  call(front_end_slotShowHighScoreChoice);
  choose(0);
  frame();
  ASSERT_EQ(fe->stateId, front_end_stateSpHighScores);
  EXPECT_EQ(static_cast<menu_table*>(fe->scoreTable)->markedRowStart, 0);
  EXPECT_EQ(lines(fe->scoreTable).at(4), "LEER");
  choose(0);
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateHighScoreChoice) << "Back to the list";
}

}  // namespace
