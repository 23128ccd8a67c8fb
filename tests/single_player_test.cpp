// The single-player game: the profile records in the option store, the
// world's level sequence, the profile chooser and the figure picker, the
// world intro's skip, the bonus tally, the save choice, the life-lost
// choice and the game-over count, stepped as the frame loop steps them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/options/option_store.h"
#include "engine/options/record_buffer.h"
#include "engine/script/key_queue.h"
#include "frontend/widgets/figure_picker.h"
#include "frontend/widgets/figure_preview.h"
#include "frontend/widgets/grid_cell.h"
#include "frontend/widgets/grid_cursor.h"
#include "frontend/widgets/grid_select.h"
#include "frontend/widgets/profile_chooser.h"
#include "game/arena/level_setup.h"
#include "game/bombs/destructible_block.h"
#include "game/figures/player_figure.h"
#include "game/world/high_scores.h"
#include "game/world/input_actions.h"
#include "game/world/profile_record.h"
#include "game/world/world_intro.h"
#include "tests/support/front_end_fixture.h"
#include "tests/support/game_world.h"
#include "tests/support/temp_folder.h"

using namespace kftest;

namespace {

// A fixture that plays the single-player flow by hand, with no frame loop running. The inherited
// w, fe and st are the world, the front end and the settings; a test puts one of them into a
// state, feeds it an input axis, a key or a menu choice, and then runs single state functions
// through frame, worldFrame or step. The option store lies in a temporary folder, so profile
// records written by one test are not seen by the next.
class SinglePlayer : public FrontEndFixture {
 protected:
  // The order of these members matters: here needs tmp's path when it is built, and since members
  // are destroyed in reverse, the current folder is left before the temporary folder goes.
  TempFolder tmp;
  ScopedEnv options{"ZXOPTIONS", nullptr};
  ScopedCurrentFolder here{tmp.path()};

  void SetUp() override {
    FrontEndFixture::SetUp();
    // The store opens after the base set-up and closes after the base tear-down, so it is still
    // open while the base takes its objects down.
    ZXregOpen("Knallfix", 1, true);
    // These strings need init() before ZS_str_set writes to them; the saved game and the profile
    // names are prepared here so that the tests can set them directly.
    w->savedGame.name.init();
    for (auto& name : st->pl_name) name.init();
    // The texts compared below, such as LEER for an empty profile, are the ones shown with
    // language 1.
    st->language = 1;
  }
  void TearDown() override {
    FrontEndFixture::TearDown();
    ZXregClose();
  }
  // Reads a record from disk past the load code. Profile 3 is the file kf_player_3.regdat, and the
  // store puts its own data in front of the record, so callers look at the end of the result.
  std::string stored(i32 profile) {
    return readFile(tmp / ("Knallfix/Config.regdir/kf_player_" + std::to_string(profile) + ".regdat"));
  }
  void name(i32 profile, const char* text) { ZS_str_set(st->pl_name[profile], text); }
  // The world's state function once, as the frame loop runs it.
  void worldFrame() { frameOf(w); }
  // Sets the state and runs one world frame, so the entered state has already done its work on
  // return and may have moved on: StartSingle is at PrepareLevel by then.
  void enterWorld(int slot, u32 id) {
    ZS_state_set(w, slot, id);
    worldFrame();
  }
  // A figure object for the services that find the player's record through it.
  ZS_object* figureOfPlayer0() {
    // Only playerIndex is filled in, which is enough for the lives services to reach record 0. A
    // caller that needs bombs or a score sets them itself.
    auto* f = static_cast<player_figure*>(ZS_obj_create(player_figure_class()));
    f->playerIndex = 0;
    return f;
  }
  // The reference points into the players vector, so fetch it again after records have been
  // appended or dropped.
  player_record& record0() { return ZS_vec_at<player_record>(w->players, 0); }
  // Creates the score tables, runs their init slot and hangs them on the world, where the game
  // code looks for them. The returned pointer is the same object, for checking the entries.
  high_scores* store() {
    ZS_object* hs = ZS_obj_create(high_scores_class());
    ZS_slotAs<ZS_object*(ZS_object*)>(hs, ZS_slotInit)(hs);
    ZS_objref_assign(&w->highScores, hs);
    return static_cast<high_scores*>(hs);
  }
  static std::string str(const ZS_string* s) { return std::string(s->chars(), ZS_str_len(s)); }
  // A player record as a game makes it: a figure of the roster.
  static player_record& rosterPlayer() {
    player_record& r = player_append();
    // Loading refuses a figure outside 0xa000f000 to 0xa000f007. Tests that save this player and
    // load the profile back depend on a valid model here.
    r.figureModel = static_cast<i32>(0xa000f001);
    return r;
  }
  // Advances one object and nothing else. The time is added before the state function runs, so a
  // step of 0.6 from a fresh state already sees 0.6 s and passes a wait of 0.5 s.
  static void step(ZS_object* obj, f32 dt) {
    ZS_frame_dt = dt;
    obj->timeInState += dt;
    ZS_jump_mark([&] { obj->state(obj); });
  }
};

// ---------------------------------------------------------------- records

TEST_F(SinglePlayer, RecordHoldsTheSavedGameInOrder) {
  saved_game& g = w->savedGame;
  g.level = 2, g.world = 1, g.lives = 4, g.points = 1257, g.figureModel = static_cast<i32>(0xa000f003);
  g.kills = 5, g.deaths = 1, g.bombs = 30;
  // Item kinds 0..14 (-1 empty): every slot a kind of its own where they suffice.
  for (i32 i = 0; i < player_itemCount; ++i) g.items[i] = i;
  // Counts down through the kinds and includes the empty slot: i = 0 gives 14, i = 14 gives 0, i =
  // 15 gives -1, and i = 19 wraps round to 11. The last two are checked after the load.
  for (i32 i = 0; i < player_stockCount; ++i) g.stock[i] = 14 - i % 16;
  EXPECT_EQ(profileRecordSave(3), 0);
  const std::string bytes = stored(3);
  // Eight fixed fields of 4 bytes make 32, the empty name is 1 length byte, 8 items make 32 and 20
  // stock slots make 80, 145 in total.
  ASSERT_GE(bytes.size(), 145u);
  // The record is the tail of the file. Counting back 145 bytes is right only while the name is
  // empty, as each letter adds a byte.
  const std::string record = bytes.substr(bytes.size() - 145);
  // The length 8 is given explicitly because the text holds zero bytes and would otherwise end
  // after the first one. Each number is stored with its low byte first.
  EXPECT_EQ(record.substr(0, 8), std::string("\2\0\0\0\1\0\0\0", 8)) << "level, then world";
  EXPECT_EQ(record[32], '\0') << "the empty name's length byte after the eight fixed fields";

  // A second save replaces the first; a load fills the copy back.
  g.points = 99;
  profileRecordSave(3);
  saved_game before = g;
  // Changed in memory after the save, so the values checked next can only come from the store: 99
  // points, item 0 of kind 0 and stock slot 19 of kind 11.
  g.points = 0, g.stock[19] = 0, g.items[0] = 7;
  EXPECT_EQ(profileRecordLoad(3), 1);
  EXPECT_EQ(g.points, 99);
  EXPECT_EQ(g.items[0], before.items[0]);
  EXPECT_EQ(g.stock[19], 11);
  EXPECT_EQ(g.stock[15], -1);

  profileRecordDelete(3);
  // A value that differs from the stored 99, which shows that a failed load writes nothing into
  // the saved game.
  g.points = 5;
  EXPECT_EQ(profileRecordLoad(3), 0);
  EXPECT_EQ(g.points, 5) << "a missing record leaves the copy";
  EXPECT_FALSE(std::filesystem::exists(tmp / "Knallfix/Config.regdir/kf_player_3.regdat"));
}

TEST_F(SinglePlayer, ALongStoredNameLoadsAsTwelveWithTheRestInPlace) {
  // The record buffer is filled by hand here: reset first, then put the fields in the exact order
  // in which the load takes them, then save the buffer under the profile's record name.
  ZS_record_reset();
  // Level 1, world 0, three lives, 400 points and the figure, followed by three zero counters.
  for (i32 v : {1, 0, 3, 400, static_cast<i32>(0xa000f002), 0, 0, 0}) ZS_record_putfixed(v);
  // This string has room for all 15 letters, so the stored name is longer than the 12 the saved
  // game keeps.
  ZS_stringOf<20> longName;
  longName.init();
  ZS_str_set(longName, "ABCDEFGHIJKLMNO");
  ZS_record_putstring(longName);
  // Items run from 7 to 14 and stock from 1 to 14, then 0 to 5, which keeps them inside the
  // accepted kinds. A value above 14 would make the load refuse the record before the name
  // matters.
  for (i32 i = 0; i < player_itemCount; ++i) ZS_record_putfixed(7 + i);
  for (i32 i = 0; i < player_stockCount; ++i) ZS_record_putfixed((i + 1) % 15);
  ZS_stringOf<20> recordName;
  recordName.init();
  profileRecordName(7, recordName);
  ASSERT_TRUE(ZS_config_save(recordName));
  ASSERT_EQ(profileRecordLoad(7), 1);
  const saved_game& g = w->savedGame;
  // The name is cut to 12 letters, yet the load has to pass all 15 stored ones. Stopping after 12
  // would take the last three letters as part of the first item, and the items and stock below
  // would all be shifted.
  EXPECT_EQ(std::string(g.name.text, g.name.length), "ABCDEFGHIJKL");
  EXPECT_EQ(g.points, 400);
  EXPECT_EQ(g.items[0], 7);
  EXPECT_EQ(g.items[7], 14);
  EXPECT_EQ(g.stock[0], 1);
  EXPECT_EQ(g.stock[19], 5);
}

// A profile record's bytes as the store holds them: the eight fixed fields,
// the name, the items and the stock.
struct StoredRecord {
  // The defaults sit on the edges that a load accepts: level 4, world 3 and figure 0xa000f007 are
  // the highest values, one life is the lowest. A record left unchanged therefore tests these
  // limits too.
  i32 level = 4, world = 3, lives = 1, points = 10, figure = static_cast<i32>(0xa000f007);
  std::string name = "EVA";
  // Holds the highest kind, 14, the lowest, 0, and -1 for an empty slot. Keep 8 entries, since
  // bytes() writes the list as it is and a shorter one would make the record too short.
  std::vector<i32> items = {14, -1, 0, -1, -1, -1, -1, -1};
  std::vector<i32> stock = std::vector<i32>(player_stockCount, -1);

  std::string bytes() const {
    std::string out;
    auto put = [&](i32 v) {
      // Writes the low byte first whatever the machine's own order: 0xa000f007 becomes 07 f0 00
      // a0. The cast to unsigned keeps the sign of negative values such as -1 out of the shift.
      for (int i = 0; i < 4; ++i) out += static_cast<char>(static_cast<u32>(v) >> (8 * i));
    };
    for (i32 v : {level, world, lives, points, figure, 0, 0, 0}) put(v);
    // The length takes a single byte, so a name here must stay below 256 letters. EVA adds 4 bytes
    // to the 144 of numbers, which makes the default record 148 bytes long.
    out += static_cast<char>(name.size());
    out += name;
    for (i32 v : items) put(v);
    for (i32 v : stock) put(v);
    return out;
  }
};

// Writes the bytes straight into the store, past profileRecordSave, so that records which the game
// would not write can be tried. A failed ASSERT leaves this helper but not the calling test.
void storeRecord(i32 profile, const std::string& bytes) {
  ASSERT_TRUE(ZXregWrite("Config", ("kf_player_" + std::to_string(profile)).c_str(), bytes.data(),
                         static_cast<u32>(bytes.size()), ZXregTypeBinary));
}

TEST_F(SinglePlayer, HostileRecordsAreNoSavedGame) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;
  };
  // Starts from a record that loads and applies one change, so that the refusal comes from that
  // change and not from some other field.
  auto with = [](auto change) {
    StoredRecord r;
    change(r);
    return r.bytes();
  };
  const std::string whole = StoredRecord{}.bytes();
  // The texts in the last column must match the trace line word for word. With both world 9 and
  // level 9 the world is the one reported, so it is checked before the level. In the long-name
  // case the length byte is a literal of its own, because the letters ABC are hex digits and would
  // be read into the escape.
  const Case cases[] = {
      {"world 9, level 9", with([](StoredRecord& r) { r.world = 9, r.level = 9; }), "world out of range"},
      {"world -1", with([](StoredRecord& r) { r.world = -1; }), "world out of range"},
      {"level 5", with([](StoredRecord& r) { r.level = 5; }), "level out of range"},
      {"figure 8", with([](StoredRecord& r) { r.figure = static_cast<i32>(0xa000f008); }), "no figure of the roster"},
      {"figure 0", with([](StoredRecord& r) { r.figure = 0; }), "no figure of the roster"},
      {"figure below the roster", with([](StoredRecord& r) { r.figure = static_cast<i32>(0xa000efff); }),
       "no figure of the roster"},
      {"no lives", with([](StoredRecord& r) { r.lives = 0; }), "no lives left"},
      {"negative lives", with([](StoredRecord& r) { r.lives = -3; }), "no lives left"},
      {"item kind 15", with([](StoredRecord& r) { r.items[7] = 15; }), "an unknown item kind"},
      {"item kind -2", with([](StoredRecord& r) { r.items[0] = -2; }), "an unknown item kind"},
      {"stock kind 99", with([](StoredRecord& r) { r.stock[19] = 99; }), "an unknown item kind"},
      {"one byte short", whole.substr(0, whole.size() - 1), "cut short"},
      {"only the fixed fields", whole.substr(0, 32), "cut short"},
      {"a name longer than the record", whole.substr(0, 32) + std::string("\xff", 1) + "ABC", "cut short"},
      {"empty", "", "cut short"},
  };
  saved_game& g = w->savedGame;
  for (const Case& c : cases) {
    // A capture for each case, so a trace line from an earlier record cannot satisfy the check of
    // a later one.
    TraceCapture trace;
    // None of these values equals the ones in the stored record, so even a partial write before
    // the refusal would show. The load has to check the whole record before it touches the saved
    // game.
    g.level = 1, g.world = 2, g.lives = 7, g.points = 55;
    storeRecord(4, c.bytes);
    EXPECT_EQ(profileRecordLoad(4), 0) << c.what;
    EXPECT_EQ(g.world, 2) << c.what << ": the saved game stays as it was";
    EXPECT_EQ(g.level, 1) << c.what;
    EXPECT_EQ(g.lives, 7) << c.what;
    EXPECT_EQ(g.points, 55) << c.what;
    EXPECT_TRUE(trace.has(std::string("$$$ profile 4: saved game not used (") + c.why + "), a new game starts\n"))
        << c.what << (trace.lines().empty() ? "" : ": " + trace.lines().back());
  }
  // The edges of every range, a longer record and an empty name load.
  const std::string accepted[] = {whole, whole + "more", with([](StoredRecord& r) {
                                    r.world = 0, r.level = 0, r.figure = static_cast<i32>(0xa000f000);
                                    r.name = "";
                                    r.items.assign(player_itemCount, 0);
                                  })};
  for (const std::string& bytes : accepted) {
    storeRecord(4, bytes);
    EXPECT_EQ(profileRecordLoad(4), 1);
  }
  // The third record is the last one loaded, so its zeros are what the saved game holds now.
  EXPECT_EQ(g.world, 0);
  EXPECT_EQ(g.items[7], 0);
}

TEST_F(SinglePlayer, ADamagedProfileStartsAfreshFromTheFirstLevel) {
  TraceCapture trace;
  name(4, "EVA");
  // The flag claims a saved game, so choosing this profile leads to the load, which then refuses
  // world 9. The new game is the fallback for that refusal.
  st->pl_saved[4] = 1;
  StoredRecord r;
  r.world = 9, r.level = 9;
  storeRecord(4, r.bytes());
  fe->profileIndex = 4;
  // Indices left over from an earlier game. Without them the zeros below would prove nothing about
  // the reset.
  w->worldIndex = 3, w->levelIndex = 3;
  call(front_end_slotShowProfileChoice);
  // The choice is only noted here; the screen acts on it in the frame that follows.
  choose(profile_chooser_chosenProfile);
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateWorldIntroWait) << "the first world's scene, not the saved game";
  EXPECT_EQ(w->worldIndex, 0);
  EXPECT_EQ(w->levelIndex, 0);
  EXPECT_NE(w->stateId, world_stateContinueSingle);
  EXPECT_TRUE(trace.has("$$$ profile 4: saved game not used (world out of range), a new game starts\n"));
}

// ---------------------------------------------------------------- sequence

TEST_F(SinglePlayer, LevelExitSelectsTheNextLevel) {
  struct Case {
    i32 world, level;
    i32 nextWorld, nextLevel;
    u32 state;
  };
  // Worlds run from 0 to 3 with levels 0 to 4. Past level 4 the next world starts at level 0, and
  // past 3/4 the world index becomes 4, which is no playable world and goes with AllLevelsWon.
  const Case cases[] = {
      {0, 0, 0, 1, world_stateLevelWon},
      {0, 4, 1, 0, world_stateLevelWon},
      {2, 3, 2, 4, world_stateLevelWon},
      {3, 4, 4, 0, world_stateAllLevelsWon},
  };
  w->gameType = world_gameSingle;
  for (const Case& c : cases) {
    w->worldIndex = c.world;
    w->levelIndex = c.level;
    ZS_slotAs<void(ZS_object*, ZS_object*)>(w, world_slotHandleLevelExit)(w, nullptr);
    EXPECT_EQ(w->worldIndex, c.nextWorld) << c.world << "/" << c.level;
    EXPECT_EQ(w->levelIndex, c.nextLevel) << c.world << "/" << c.level;
    EXPECT_EQ(w->stateId, c.state) << c.world << "/" << c.level;
  }
}

TEST_F(SinglePlayer, NewGameHasThreeLivesAndTheThirdLostLifeEndsIt) {
  name(2, "ANNA");
  // The profile's figure number is added to the first roster model, so 5 becomes 0xa000f005.
  st->pl_bit[2] = 5;
  fe->profileIndex = 2;
  enterWorld(world_slotStartSingle, world_stateStartSingle);
  ASSERT_EQ(ZS_vec_count(w->players), 1);
  EXPECT_EQ(std::string(record0().name.text, record0().name.length), "ANNA");
  EXPECT_EQ(record0().figureModel, static_cast<i32>(0xa000f005));
  // A new game sets reserved to -1, while a continued one sets it to 0.
  EXPECT_EQ(record0().reserved, -1);
  EXPECT_EQ(record0().items[3], -1);
  EXPECT_EQ(record0().stock[19], -1);
  EXPECT_EQ(w->stateId, world_statePrepareLevel);

  ZS_object* figure = figureOfPlayer0();
  w->gameType = world_gameSingle;
  auto lives = [&] { return ZS_slotAs<i32(ZS_object*, ZS_object*)>(w, world_slotLivesOf)(w, figure); };
  EXPECT_EQ(lives(), 3);
  // One life more than the three at the start, so four losses are needed: they leave 3, 2 and 1
  // with LifeLost, and the one that leaves 0 gives GameOver.
  ZS_slotAs<void(ZS_object*, ZS_object*)>(w, world_slotAddLife)(w, figure);
  const u32 expected[] = {world_stateLifeLost, world_stateLifeLost, world_stateLifeLost, world_stateGameOver};
  for (u32 state : expected) {
    ZS_slotAs<void(ZS_object*, ZS_object*)>(w, world_slotLoseLife)(w, figure);
    EXPECT_EQ(w->stateId, state) << "lives left: " << lives();
  }
}

TEST_F(SinglePlayer, AFigureOutsideThePickersEightPlaysTheFirst) {
  name(0, "X");
  // The picker offers figures 0 to 7. A stored 11 would give the model 0xa000f00b, which is not in
  // the roster, so the game takes figure 0 instead.
  st->pl_bit[0] = 11;
  enterWorld(world_slotStartSingle, world_stateStartSingle);
  EXPECT_EQ(record0().figureModel, static_cast<i32>(0xa000f000));
}

TEST_F(SinglePlayer, ContinuedGameCopiesEverySavedField) {
  saved_game& g = w->savedGame;
  g.level = 3, g.world = 2, g.lives = 5, g.points = 777, g.figureModel = static_cast<i32>(0xa000f006);
  g.kills = 8, g.deaths = 2, g.bombs = 41;
  ZS_str_set(g.name, "BERT");
  // Each slot gets a number of its own, so a mixed-up copy would show: item 7 is 37 and stock slot
  // 19 is 69. These are no real item kinds, but the kinds are checked when a record is loaded, not
  // when this state copies the saved game.
  for (i32 i = 0; i < player_itemCount; ++i) g.items[i] = 30 + i;
  for (i32 i = 0; i < player_stockCount; ++i) g.stock[i] = 50 + i;
  enterWorld(world_slotContinueSingle, world_stateContinueSingle);
  EXPECT_EQ(w->worldIndex, 2);
  EXPECT_EQ(w->levelIndex, 3);
  const player_record& r = record0();
  EXPECT_EQ(r.lives, 5);
  // The saved points come back as round points, not as total points.
  EXPECT_EQ(r.roundPoints, 777);
  EXPECT_EQ(r.figureModel, static_cast<i32>(0xa000f006));
  EXPECT_EQ(r.roundKills, 8);
  EXPECT_EQ(r.roundDeaths, 2);
  EXPECT_EQ(r.roundBombs, 41);
  EXPECT_EQ(r.reserved, 0);
  EXPECT_EQ(std::string(r.name.text, r.name.length), "BERT");
  EXPECT_EQ(r.items[7], 37);
  EXPECT_EQ(r.stock[0], 50);
  EXPECT_EQ(r.stock[19], 69);
}

// ---------------------------------------------------------------- profile screen

TEST(ProfileChooser, MoveTable) {
  struct Case {
    i32 from;
    f32 x, y;
    i32 to;
  };
  // Profiles stand in two columns, 0 to 5 and 6 to 11, with the buttons 12 to 14 in a row below.
  // Positive x is right and positive y is up. In the last case 5 goes right to 11 and then down to
  // 14; the other order would go down to 12 and right to 13.
  const Case cases[] = {
      {0, 1, 0, 6},   {5, 1, 0, 11},  {12, 1, 0, 13}, {13, 1, 0, 14}, {14, 1, 0, 14},
      {14, -1, 0, 13}, {13, -1, 0, 12}, {12, -1, 0, 6}, {7, -1, 0, 1},  {0, -1, 0, 0},
      {0, 0, 1, 0},   {6, 0, 1, 6},   {3, 0, 1, 2},   {14, 0, 1, 11}, {13, 0, 1, 5}, {12, 0, 1, 5},
      {4, 0, -1, 5},  {5, 0, -1, 12}, {11, 0, -1, 14}, {12, 0, -1, 12}, {13, 0, -1, 13},
      {5, 1, -1, 14},  // right first, then down
  };
  for (const Case& c : cases)
    EXPECT_EQ(profile_chooser_move(c.from, c.x, c.y), c.to) << c.from << " " << c.x << "," << c.y;
}

TEST(FigurePicker, MoveTable) {
  struct Case {
    i32 from;
    f32 x, y;
    i32 to;
  };
  // Two columns of four, 0 to 3 and 4 to 7, stand above the pair 8 and 9. Down from the foot of a
  // column leads to the button below it, 3 to 8 and 7 to 9, and up leads back.
  const Case cases[] = {
      {0, 1, 0, 4}, {3, 1, 0, 7}, {8, 1, 0, 9}, {9, 1, 0, 9}, {9, -1, 0, 8}, {8, -1, 0, 4}, {5, -1, 0, 1},
      {3, 0, -1, 8}, {7, 0, -1, 9}, {8, 0, 1, 3}, {9, 0, 1, 7}, {0, 0, 1, 0}, {4, 0, 1, 4}, {2, 0, -1, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(figure_picker_move(c.from, c.x, c.y), c.to) << c.from << " " << c.x << "," << c.y;
}

TEST_F(SinglePlayer, ChooserStartsAtTheFirstUsedProfileAndConfirmsTwice) {
  name(4, "EVA");
  call(front_end_slotShowProfileChoice);
  auto* chooser = static_cast<profile_chooser*>(fe->profileChooser);
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->index, 4) << "the leading empty profiles are passed";
  EXPECT_EQ(lines(fe->menu).at(6), "LEER");
  EXPECT_EQ(lines(fe->menu).at(10), "EVA");
  EXPECT_EQ(menu_list_getHighlight(page()), -1) << "nothing marked: the chooser's frame is the one mark";

  // Enter stays held over the three steps. The chooser is at 0.2 s after the first and refuses, at
  // 0.5 s after the second and marks the profile, and in the third it chooses the marked one.
  ZXinputAxes()[inputEnter] = 1;
  step(chooser, 0.2f);
  EXPECT_NE(menu_list_getHighlight(page()), 7) << "no confirm within the first 0.4 s";
  step(chooser, 0.3f);
  EXPECT_EQ(menu_list_getHighlight(page()), 7) << "the first confirm marks";
  EXPECT_LT(menu_list_getChosen(page()), 0);
  step(chooser, 0.03f);
  EXPECT_EQ(menu_list_getChosen(page()), profile_chooser_chosenProfile) << "the second chooses";
  // Released before the screen runs, so the next frame acts on the choice alone and not on a held
  // key.
  ZXinputAxes()[inputEnter] = 0;

  frame();  // the screen takes the choice: no saved game, so the first world's intro
  EXPECT_EQ(fe->profileIndex, 4);
  EXPECT_EQ(fe->profileChooser, nullptr);
  EXPECT_EQ(fe->stateId, front_end_stateWorldIntroWait);
  EXPECT_EQ(w->worldIndex, 0);
  EXPECT_EQ(w->levelIndex, 0);
}

TEST_F(SinglePlayer, ConfirmOnAnEmptyProfileGoesToNewAndNewTakesAFreeProfile) {
  name(0, "A");
  name(1, "B");
  fe->profileIndex = 3;
  call(front_end_slotShowProfileChoice);
  auto* chooser = static_cast<profile_chooser*>(fe->profileChooser);
  EXPECT_EQ(chooser->index, 3) << "the last chosen profile";
  ZXinputAxes()[inputEnter] = 1;
  // 0.5 s is past the chooser's wait of 0.4 s, so this one step already counts as a confirm. With
  // no name in profile 3 there is nothing to play, and the cursor jumps to New.
  step(chooser, 0.5f);
  EXPECT_EQ(chooser->index, profile_chooser_new);
  EXPECT_EQ(menu_list_getHighlight(page()), 6);
  ZXinputAxes()[inputEnter] = 0;

  // New with no profile marked: the first profile without a name, never a
  // named one (its saved game would be replaced).
  menu_list_setHighlight(page(), 0);
  choose(0);
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateNewPlayer);
  // Profiles 0 and 1 have names, so 2 is the first free one. Profile 3, where the screen had
  // opened, is not used.
  EXPECT_EQ(fe->profileIndex, 2);
}

TEST_F(SinglePlayer, NewWithEveryProfileNamedAndNoneMarkedDoesNothing) {
  for (i32 i = 0; i < settings_profileCount; ++i) name(i, "P");
  call(front_end_slotShowProfileChoice);
  // As the screen opens (no mark), and with the mark on New.
  for (i32 highlight : {-1, 0}) {
    menu_list_setHighlight(page(), highlight);
    choose(0);
    frame();
    EXPECT_EQ(fe->stateId, front_end_stateProfileChoice);
    // Delete does nothing either.
    choose(2);
    frame();
    EXPECT_EQ(fe->stateId, front_end_stateProfileChoice);
  }
  // The names still have their one letter, so neither New nor Delete has touched a profile.
  for (i32 i = 0; i < settings_profileCount; ++i) EXPECT_EQ(st->pl_name[i].length, 1);
}

TEST_F(SinglePlayer, NewPlayerTakesTheNameAndTheConfirmedFigure) {
  // The name entry works on these two strings, so they have to be ready before the screen opens.
  fe->textBuffer.init();
  fe->cursorText.init();
  // This slot takes the profile number as an argument, so it is called with its full signature
  // instead of through call.
  ZS_jump_mark([&] { ZS_slotAs<void(ZS_object*, i32)>(fe, front_end_slotShowNewPlayer)(fe, 0); });
  ASSERT_EQ(fe->stateId, front_end_stateNewPlayer);
  auto* picker = static_cast<figure_picker*>(fe->figurePicker);
  // The keys wait in the queue until the frame below lets the screen take them. They arrive as
  // small letters and end up in the name as KA.
  ZXkeyPush('k', 0);
  ZXkeyPush('a', 0);
  frame();
  // Moving onto a figure does not change the preview; confirming does.
  ZXinputAxes()[inputMenuX] = 1;
  // The axis is held for 0.15 s and the picker still moves just one place, from 0 to its right
  // neighbour 4.
  for (int i = 0; i < 3; ++i) step(picker, 0.05f);
  ZXinputAxes()[inputMenuX] = 0;
  EXPECT_EQ(picker->selection, 4);
  EXPECT_EQ(figure_picker_getFigure(picker), 0);
  ZXinputAxes()[inputEnter] = 1;
  step(picker, 0.05f);
  ZXinputAxes()[inputEnter] = 0;
  EXPECT_EQ(figure_picker_getFigure(picker), 4);
  // The first choice accepts the player: name and confirmed figure go into profile 0 and the
  // profile screen comes back.
  choose(0);
  frame();
  EXPECT_EQ(std::string(st->pl_name[0].text, st->pl_name[0].length), "KA");
  EXPECT_EQ(st->pl_bit[0], 4);
  EXPECT_EQ(fe->stateId, front_end_stateProfileChoice);
}

// ---------------------------------------------------------------- world intro

TEST_F(SinglePlayer, IntroOnlyBeforeTheFirstLevelOfAWorld) {
  for (i32 level = 1; level <= 4; ++level) {
    world_intro* intro = world_intro_create(1, level, world_intro_returnToNextLevel);
    EXPECT_EQ(intro->skip, 1);
    EXPECT_EQ(intro->sceneBackdrop, nullptr);
    // Put back to the main state for each level, so the state checked below has been set by this
    // intro's frame and not by the one before.
    ZS_state_set(fe, ZS_slotMain, ZS_mainStateId);
    frameOf(intro);
    EXPECT_EQ(fe->stateId, front_end_stateNextLevel) << "returns in its first frame";
  }
  world_intro* intro = world_intro_create(2, 0, world_intro_returnToProfile);
  ASSERT_NE(intro->sceneBackdrop, nullptr);
  EXPECT_EQ(static_cast<base*>(intro->sceneBackdrop)->model, 0xa000fc43u);
  ZS_state_set(fe, ZS_slotMain, ZS_mainStateId);
  frameOf(intro);
  EXPECT_EQ(fe->stateId, ZS_mainStateId) << "the scene runs";
  // One key is enough to skip the scene. The second shows that the rest of the queue is thrown
  // away as well, so it cannot reach the next screen as input.
  ZXkeyPush('x', 0);
  ZXkeyPush('y', 0);
  frameOf(intro);
  EXPECT_EQ(fe->stateId, front_end_stateStartProfile);
  EXPECT_EQ(ZXkeyGet(), 0u) << "the key queue is emptied";
  EXPECT_NE(w->currentCamera, nullptr) << "the menus' camera is back";
}

// ---------------------------------------------------------------- level end

struct TallyCase {
  i32 seconds, bombs, points;
  f32 dt;
  i32 finalPoints;
  f32 minSeconds;  // the tally is not done before
};

TEST_F(SinglePlayer, BonusTally) {
  // A second is worth 1 point and a bomb 5, so 1200 + 37 + 4 * 5 = 1257. The least time for it is
  // 0.3 s at the start, 27 seconds at one a frame, the last ten at 0.1 s each and four bombs at
  // 0.3 s each, less 0.05 s of slack: 2.72 s. The third case has nothing to count and tests the
  // wait alone.
  const TallyCase cases[] = {
      {37, 4, 1200, 0.01f, 1257, 0.3f + 27 * 0.01f + 10 * 0.1f + 4 * 0.3f - 0.05f},
      {250, 0, 0, 0.01f, 250, 0.3f},
      {0, 0, 0, 1.0f / 32, 0, 0.0f},
  };
  for (const TallyCase& c : cases) {
    call(front_end_slotShowLevelBonus);
    ASSERT_EQ(fe->stateId, front_end_stateLevelBonus);
    // Opening the screen fills in its own numbers, so the case's values and both clocks are set
    // after it and before the first step.
    fe->bonusSeconds = c.seconds;
    fe->bonusBombs = c.bombs;
    fe->bonusPoints = c.points;
    fe->bonusStepClock = 0;
    fe->timeInState = 0;
    f32 t = 0;
    while (fe->bonusSeconds > 0 || fe->bonusBombs > 0) {
      const i32 before = fe->bonusSeconds;
      step(fe, c.dt);
      t += c.dt;
      // Looks just at the steps that start above 100 in the 250 case: 250, 240 and so on down to
      // 110, each of which must take off ten.
      if (c.seconds == 250 && before > 100 && fe->bonusSeconds != before) {
        EXPECT_EQ(before - fe->bonusSeconds, 10) << "ten seconds a step down to 100";
      }
      // Ends the test if the tally never finishes, where the loop would otherwise run for ever.
      ASSERT_LT(t, 60.0f);
    }
    EXPECT_EQ(fe->bonusPoints, c.finalPoints);
    EXPECT_GE(t, c.minSeconds);
    EXPECT_EQ(lines(fe->menu).at(3), "") << "the factor line empties";
    // Without a confirm the screen goes on 3 s after the tally and 0.5 s.
    while (fe->stateId == front_end_stateLevelBonus) {
      step(fe, 1.0f / 32);
      t += 1.0f / 32;
      ASSERT_LT(t, 60.0f);
    }
    EXPECT_EQ(fe->stateId, front_end_stateSaveChoice);
    if (c.seconds == 0) {
      // With nothing to count the wait starts at once: 0.5 s + 3 s. Frames of 1/32 s add up
      // without rounding, so the tolerance covers about two frames.
      EXPECT_NEAR(t, 3.5f, 0.07f);
    }
    // The menu is removed by hand, so the next case opens its screen without the menu of this one.
    front_end_deleteMenu(fe);
  }
}

TEST_F(SinglePlayer, SaveChoices) {
  struct Case {
    i32 choice;
    bool back;
    bool saved;
    u32 worldState;
  };
  // Choice 0 saves and plays on, 1 saves and leaves, 2 leaves without saving, and Esc acts like 2.
  // The world state of the first case is not compared, as that game goes on through the world
  // intro.
  const Case cases[] = {
      {0, false, true, 0},
      {1, false, true, world_stateMainMenu},
      {2, false, false, world_stateMainMenu},
      {-1, true, false, world_stateMainMenu},
  };
  name(5, "SAVE");
  for (const Case& c : cases) {
    // Record and flag are both cleared for each case; otherwise the two cases that must not save
    // would find the game saved by the case before.
    profileRecordDelete(5);
    st->pl_saved[5] = 0;
    fe->profileIndex = 5;
    w->worldIndex = 0, w->levelIndex = 2;
    // Shrinking by the full count empties the vector, so the player added next is record 0.
    ZS_vec_shrink(&w->players, player_record_desc(), ZS_vec_count(w->players));
    rosterPlayer().lives = 4;
    ZS_state_set(w, world_slotIdle, world_stateIdle);
    ZS_jump_mark([&] { ZS_slotAs<void(ZS_object*)>(fe, front_end_slotShowSaveChoice)(fe); });
    ASSERT_EQ(fe->stateId, front_end_stateSaveChoice);
    // Level index 2 is shown as 3. The literal is split because the C after the umlaut's byte is a
    // hex digit and would be read as part of the escape.
    EXPECT_EQ(lines(fe->menu).at(4), "N\xc4" "CHSTER LEVEL:3");
    // Gets past the first 0.5 s, in which the screen drops choices.
    step(fe, 0.6f);
    if (c.back) ZXinputAxes()[inputEsc] = 1;
    else choose(c.choice);
    step(fe, 1.0f / 32);
    ZXinputAxes()[inputEsc] = 0;
    EXPECT_EQ(st->pl_saved[5], c.saved ? 1 : 0) << c.choice;
    EXPECT_EQ(profileRecordLoad(5), c.saved ? 1 : 0) << c.choice;
    // The load just above filled the saved game from the store, so these lives come from the
    // record that was written.
    if (c.saved) {
      EXPECT_EQ(w->savedGame.lives, 4);
    }
    if (c.choice == 0) {
      EXPECT_EQ(fe->stateId, front_end_stateWorldIntroWait);
      EXPECT_EQ(ZS_vec_count(w->players), 1) << "the game goes on";
    } else {
      EXPECT_EQ(w->stateId, c.worldState) << c.choice;
      EXPECT_EQ(ZS_vec_count(w->players), 0) << c.choice;
    }
  }
}

TEST_F(SinglePlayer, LifeLostChoice) {
  for (bool back : {false, true}) {
    ZS_vec_shrink(&w->players, player_record_desc(), ZS_vec_count(w->players));
    player_append().lives = 2;
    call(front_end_slotShowRoundEndChoice);
    ASSERT_EQ(fe->stateId, front_end_stateRoundEndChoice);
    // The steps bring the screen to 0.2, 0.4, 0.6 and 0.8 s. The first choice is made at 0.2 s and
    // must have no effect at 0.4 s nor, once the wait is over, at 0.6 s; the second is taken at
    // 0.8 s. Esc stays held instead and counts at 0.6 s.
    step(fe, 0.2f);
    if (back) ZXinputAxes()[inputEsc] = 1;
    else choose(0);
    step(fe, 0.2f);
    EXPECT_EQ(fe->stateId, front_end_stateRoundEndChoice) << "nothing in the first 0.5 s";
    if (!back) {
      step(fe, 0.2f);
      EXPECT_EQ(fe->stateId, front_end_stateRoundEndChoice) << "a choice made in the wait is dropped";
      choose(0);
    }
    step(fe, 0.2f);
    ZXinputAxes()[inputEsc] = 0;
    if (back) {
      EXPECT_EQ(w->stateId, world_stateMainMenu) << "Esc gives up";
      EXPECT_EQ(ZS_vec_count(w->players), 0);
    } else {
      EXPECT_EQ(w->stateId, world_statePlayLevel) << "the level goes on";
      EXPECT_EQ(ZS_vec_count(w->players), 1);
    }
  }
}

TEST_F(SinglePlayer, GameOverCountsTenSecondsThenSaysNo) {
  player_append().lives = 0;
  call(front_end_slotShowGameOver);
  ASSERT_EQ(fe->stateId, front_end_stateGameOverWait);
  std::string shown;
  f32 t = 0;
  int zeroFrames = 0;
  while (fe->stateId == front_end_stateGameOverWait) {
    // The time at which the frame begins. Sixteenths of a second add up exactly, so comparing
    // these times is reliable: the frame checked for 5 begins at 4.9375 s.
    const f32 started = t;
    step(fe, 1.0f / 16);
    t += 1.0f / 16;
    // The frame that gives the answer can take the menu away, and then there is no text to read.
    // Its time has already been added, so t is complete.
    if (fe->menu == nullptr) break;
    shown = lines(fe->menu).at(2);
    if (shown == "0") ++zeroFrames;
    if (started < 1.0f / 32) {
      EXPECT_EQ(shown, "10");
    }
    if (started > 4.9f && started < 5.0f) {
      EXPECT_EQ(shown, "5");
    }
    ASSERT_LT(t, 20.0f);
  }
  EXPECT_NEAR(t, 11.0f + 1.0f / 16, 0.01f) << "the automatic no on the first frame from 11 s";
  // With 16 frames a second these begin at 9.0625 s, then every 0.0625 s up to 10.9375 s, which
  // makes 31. The frame that begins at 11 s gives the answer.
  EXPECT_EQ(zeroFrames, 31) << "0 stays for two seconds (the frames starting after 9 s and before 11 s)";
  EXPECT_EQ(w->stateId, world_stateMainMenu);
  EXPECT_EQ(ZS_vec_count(w->players), 0);
}

TEST_F(SinglePlayer, GameOverYesStartsAfreshWithThreeLives) {
  high_scores* hs = store();
  name(0, "NEU");
  player_record& lost = rosterPlayer();
  // No lives but 800 points: a score that would enter the table if the game ended here.
  lost.lives = 0;
  lost.totalPoints = 800;
  call(front_end_slotShowGameOver);
  step(fe, 1.0f / 16);
  choose(0);
  step(fe, 1.0f / 16);
  EXPECT_EQ(w->stateId, world_stateStartSingle);
  EXPECT_EQ(hs->lastInsert, -1) << "playing on enters no high score";
  EXPECT_EQ(hs->tables[high_scores_single][0].value, 0);
  // Yes has only set the state; this frame makes the new record. The reference to the lost player
  // is not used again after it, and record0 fetches the new one.
  worldFrame();
  ASSERT_EQ(ZS_vec_count(w->players), 1);
  EXPECT_EQ(record0().lives, 3);
  EXPECT_EQ(record0().totalPoints, 0) << "the points start afresh too";
}

// ---------------------------------------------------------------- inventory panel

void emptySlots(player_record& r) {
  // An empty slot is -1, because 0 is an item kind. A record that is merely zeroed would hold kind
  // 0 in each slot.
  for (i32& k : r.items) k = -1;
  for (i32& k : r.stock) k = -1;
}

player_record emptyRecord() {
  player_record r{};
  r.name.init();
  emptySlots(r);
  return r;
}

TEST(InventoryPanel, TakeAndPut) {
  struct Case {
    const char* what;
    std::vector<i32> items, stock;  // the slots filled (slot, kind pairs)
    i32 cell;
    std::vector<i32> itemsAfter, stockAfter;
  };
  // Pairs of slot and kind: slot 0 holds kind 1, slot 1 kind 2, and so on up to slot 7 with kind
  // 11.
  const std::vector<i32> fullItems = {0, 1, 1, 2, 2, 4, 3, 6, 4, 8, 5, 9, 6, 10, 7, 11};
  std::vector<i32> fullStock;
  for (i32 i = 0; i < player_stockCount; ++i) fullStock.insert(fullStock.end(), {i, 1});
  // Cells 0 to 19 are the stock, 20 is the way to the menu, and 21 to 28 are the item slots, so
  // cell 24 is item slot 3. In the swap case kind 13 leaves stock cell 9 for item slot 7, and the
  // 11 that was there goes to the first empty stock cell, 0, not to the freed cell 9.
  const Case cases[] = {
      {"an ordinary item goes to the last empty slot", {}, {4, 2}, 4, {7, 2}, {}},
      {"a special item to the first empty slot", {0, 5}, {4, 12}, 4, {0, 5, 1, 12}, {}},
      {"every special kind", {}, {0, 3}, 0, {0, 3}, {}},
      {"kind 7 is special", {}, {0, 7}, 0, {0, 7}, {}},
      {"the last empty slot counting from 7", {7, 1, 6, 1}, {1, 4}, 1, {5, 4, 6, 1, 7, 1}, {}},
      {"a full item row swaps with slot 7", fullItems, {2, 0, 9, 13}, 9,
       {0, 1, 1, 2, 2, 4, 3, 6, 4, 8, 5, 9, 6, 10, 7, 13}, {0, 11, 2, 0}},
      {"an item back into the first empty stock cell", {3, 6}, {0, 1}, 24, {}, {0, 1, 1, 6}},
      {"with every stock cell full the item stays", {3, 6}, fullStock, 24, {3, 6}, fullStock},
      {"an empty stock cell: nothing", {3, 6}, {}, 5, {3, 6}, {}},
      {"an empty item cell: nothing", {}, {1, 2}, 21, {}, {1, 2}},
      {"the menu cell: nothing", {0, 3}, {0, 2}, 20, {0, 3}, {0, 2}},
  };
  // Slots that are not listed keep the -1 from emptyRecord, so an empty list means that nothing is
  // held.
  auto fill = [](i32* slots, const std::vector<i32>& pairs) {
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) slots[pairs[i]] = pairs[i + 1];
  };
  for (const Case& c : cases) {
    player_record r = emptyRecord(), expected = emptyRecord();
    fill(r.items, c.items);
    fill(r.stock, c.stock);
    fill(expected.items, c.itemsAfter);
    fill(expected.stock, c.stockAfter);
    grid_select_takeOrPut(&r, c.cell);
    // Compares the slots a case does not name as well, so an item that is doubled or put in a
    // wrong place is found.
    for (i32 i = 0; i < player_itemCount; ++i) EXPECT_EQ(r.items[i], expected.items[i]) << c.what << ", item " << i;
    for (i32 i = 0; i < player_stockCount; ++i) EXPECT_EQ(r.stock[i], expected.stock[i]) << c.what << ", stock " << i;
  }
}

TEST(InventoryPanel, CursorMoves) {
  struct Case {
    i32 from;
    f32 x, y;
    i32 to;
  };
  // The stock is two rows of ten, 0 to 9 and 10 to 19, above the eight item cells 21 to 28. These
  // are centred under the stock, so 15 leads down to 25 and 25 up to 15, while the outer cells 10
  // and 19 go to the nearest ends, 21 and 28. Left from 10 goes on to 9, but right from 9 stays.
  const Case cases[] = {
      {0, 1, 0, 1},    {8, 1, 0, 9},    {9, 1, 0, 9},    {10, 1, 0, 11},  {19, 1, 0, 19},  {21, 1, 0, 22},
      {28, 1, 0, 28},  {20, 1, 0, 20},  {0, -1, 0, 0},   {9, -1, 0, 8},   {10, -1, 0, 9},  {19, -1, 0, 18},
      {21, -1, 0, 21}, {28, -1, 0, 27}, {20, -1, 0, 20}, {3, 0, -1, 13},  {10, 0, -1, 21}, {11, 0, -1, 21},
      {15, 0, -1, 25}, {18, 0, -1, 28}, {19, 0, -1, 28}, {20, 0, -1, 20}, {13, 0, 1, 3},   {25, 0, 1, 15},
      {21, 0, 1, 11},  {28, 0, 1, 18},  {3, 0, 1, 3},    {20, 0, 1, 20},
  };
  for (const Case& c : cases) {
    i32 remembered = 0;
    EXPECT_EQ(grid_cursor_move(c.from, c.x, c.y, &remembered), c.to) << c.from << " " << c.x << "," << c.y;
    // None of the moves in the table goes from an item cell to the menu, so the remembered cell
    // stays as it was.
    EXPECT_EQ(remembered, 0) << c.from;
  }
  i32 remembered = 0;
  EXPECT_EQ(grid_cursor_move(26, 0, -1, &remembered), grid_cursor_menuCell);
  EXPECT_EQ(remembered, 26) << "down from an item cell remembers it";
}

// The panel and its cursor, each frame in creation order as the frame loop
// runs them, at a frame time of 1/50 s.
void panelFrames(grid_select* panel, int n, i32 action = -1, f32 value = 0) {
  if (action >= 0) ZXinputAxes()[action] = value;
  for (int i = 0; i < n; ++i) {
    ZS_frame_dt = 1.0f / 50;
    ZS_jump_mark([&] { panel->state(panel); });
    // Read after the panel has run, because the panel makes its cursor in its own state function
    // and the pointer is null until then.
    if (ZS_object* cursor = panel->cursor) ZS_jump_mark([&] { cursor->state(cursor); });
    if (action >= 0) ZXinputAxes()[action] = 0;
  }
}

TEST_F(SinglePlayer, InventoryPanelMenuModeAndGrid) {
  player_record& r = player_append();
  r.lives = 3;
  emptySlots(r);
  // Item slot 5 is cell 26 for the cursor and holds kind 4. The steps below move to that cell and
  // put the item into the stock.
  r.items[5] = 4;
  call(front_end_slotShowSaveChoice);
  auto* panel = static_cast<grid_select*>(w->recordEditor);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->linkCount, 3);
  EXPECT_EQ(panel->record.items[5], 4) << "a copy of player record 0";
  EXPECT_EQ(menu_list_getHighlight(page()), -1);
  // The cursor and the cells do not exist yet when the screen opens; the panel's first frames make
  // them.
  panelFrames(panel, 2);
  auto* cursor = static_cast<grid_cursor*>(panel->cursor);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(ZS_vec_count(panel->cells), 28);
  EXPECT_TRUE(menu_list_isLocked(page()));
  EXPECT_EQ(cursor->hidden, 1) << "the panel starts in the menu mode";
  EXPECT_EQ(menu_list_getHighlight(page()), 0) << "on the first menu line";
  // The cell list has no entry for the menu cell, so an item slot's index here is one less than
  // its cursor number: 20 is slot 0 and 25 is slot 5, which shows the sprite of kind 4.
  auto cellSprite = [&](i32 cell) { return static_cast<base_nocam*>(ZS_vec_at<ZS_objref>(panel->cells, cell))->model; };
  EXPECT_EQ(cellSprite(0), grid_cell_emptyStockSprite);
  EXPECT_EQ(cellSprite(20), grid_cell_emptySpecialSprite);
  EXPECT_EQ(cellSprite(21), grid_cell_emptyItemSprite);
  EXPECT_EQ(cellSprite(25), grid_cell_firstItemSprite + 4);

  // These are the vertical and horizontal axes of player 0. A value of 1 on the axis called up
  // moves up, and -1 moves down.
  const i32 up = inputAction(0, inputOffsetY), right = inputAction(0, inputOffsetX),
            bomb = inputAction(0, inputOffsetBomb);
  panelFrames(panel, 1, up, -1);
  EXPECT_EQ(menu_list_getHighlight(page()), 0) << "0.25 s before the first step";
  // 15 frames of 1/50 s are 0.3 s, just over the 0.25 s that must pass between steps. The 5 frames
  // further down are 0.1 s and too few.
  panelFrames(panel, 15);
  panelFrames(panel, 1, up, -1);
  EXPECT_EQ(menu_list_getHighlight(page()), 1) << "down steps to the next line";
  panelFrames(panel, 5);
  panelFrames(panel, 1, up, -1);
  EXPECT_EQ(menu_list_getHighlight(page()), 1) << "0.25 s between two steps";
  panelFrames(panel, 15);
  panelFrames(panel, 1, up, 1);
  EXPECT_EQ(menu_list_getHighlight(page()), 0);
  panelFrames(panel, 15);
  panelFrames(panel, 1, up, 1);
  EXPECT_EQ(cursor->hidden, 0) << "up from the first line enters the grid";
  EXPECT_EQ(cursor->index, grid_cursor_returnCell) << "on item cell 4";
  EXPECT_EQ(menu_list_getHighlight(page()), -1);
  panelFrames(panel, 1, right, 1);
  panelFrames(panel, 1, right, 1);
  EXPECT_EQ(cursor->index, grid_cursor_returnCell) << "no input in the first 0.25 s";
  // With the two frames of refused presses this makes 14 frames, 0.28 s, so the next press counts.
  panelFrames(panel, 12);
  panelFrames(panel, 1, right, 1);
  EXPECT_EQ(cursor->index, 26);
  panelFrames(panel, 1, bomb, 1);
  EXPECT_EQ(panel->record.items[5], -1);
  EXPECT_EQ(panel->record.stock[0], 4) << "the item went into the stock";
  EXPECT_EQ(cellSprite(0), grid_cell_firstItemSprite + 4);
  EXPECT_EQ(r.stock[0], -1) << "player record 0 is unchanged until the panel closes";
  panelFrames(panel, 15);
  panelFrames(panel, 1, up, -1);
  // The panel runs before its cursor, so a move of the cursor to the menu cell reaches the panel
  // one frame later, and the first line is marked then.
  panelFrames(panel, 1);
  EXPECT_EQ(cursor->index, grid_cursor_menuCell);
  EXPECT_EQ(menu_list_getHighlight(page()), 0);
  panelFrames(panel, 15);
  panelFrames(panel, 1, up, 1);
  // The remembered cell is used here, not cell 25, where the first entry from the menu had landed.
  EXPECT_EQ(cursor->index, 26) << "back on the item cell it came down from";
  panelFrames(panel, 15);
  panelFrames(panel, 1, up, -1);
  panelFrames(panel, 15);
  panelFrames(panel, 1, up, -1);
  panelFrames(panel, 1, bomb, 1);
  EXPECT_EQ(menu_list_getChosen(page()), 1) << "Bombe chooses the link's value";
  ZS_obj_delete(panel);
  // Walks through the live objects until the index finds none.
  for (i32 i = 0; ZS_object* obj = ZS_obj_by_index(i); ++i) {
    EXPECT_FALSE(ZS_obj_isa(obj, grid_cell_class().id())) << "the cells go with the panel";
    EXPECT_FALSE(ZS_obj_isa(obj, grid_cursor_class().id())) << "and the cursor";
  }
}

TEST_F(SinglePlayer, BombHeldAsAChoiceScreenOpensChoosesNothingUnseen) {
  name(1, "BOMB");
  const i32 bomb = inputAction(0, inputOffsetBomb);
  const std::pair<int, u32> screens[] = {{front_end_slotShowRoundEndChoice, front_end_stateRoundEndChoice},
                                         {front_end_slotShowSaveChoice, front_end_stateSaveChoice}};
  for (const auto& [slot, screen] : screens) {
    fe->profileIndex = 1;
    ZS_vec_shrink(&w->players, player_record_desc(), ZS_vec_count(w->players));
    rosterPlayer().lives = 2;
    ZS_state_set(w, world_slotIdle, world_stateIdle);
    call(slot);
    auto* panel = static_cast<grid_select*>(w->recordEditor);
    ASSERT_NE(panel, nullptr);
    // The panel and the screen each frame; "Bombe" held for the first 2 s
    // (the key that laid the last bomb), then let go.
    auto frames = [&](int n, f32 bombValue) {
      // The axis stays set for all n frames, since panelFrames is called without an action and so
      // does not clear it.
      ZXinputAxes()[bomb] = bombValue;
      // Stops as soon as the screen is left, because closing the screen deletes the panel, and the
      // pointer must not be used after that.
      for (int i = 0; i < n && fe->stateId == screen; ++i) {
        panelFrames(panel, 1);
        step(fe, 1.0f / 50);
      }
      ZXinputAxes()[bomb] = 0;
    };
    frames(100, 1);
    EXPECT_EQ(fe->stateId, screen) << slot << ": the held key chooses nothing";
    // 20 frames are 0.4 s since the release, so the press that follows still falls into the wait
    // of 0.5 s. The 30 frames after it are 0.6 s, enough even if that press started the wait anew.
    frames(20, 0);
    EXPECT_EQ(fe->stateId, screen) << slot << ": the wait counts from the release";
    frames(1, 1);
    EXPECT_EQ(fe->stateId, screen) << slot << ": a press within 0.5 s of the release is dropped";
    frames(30, 0);
    EXPECT_EQ(w->recordEditor, panel);
    frames(1, 1);
    EXPECT_NE(fe->stateId, screen) << slot << ": a press after the wait chooses";
  }
}

TEST_F(SinglePlayer, AfterTheLastLevelTheEndSceneTheNewHighScoreAndAFreshStart) {
  high_scores* hs = store();
  name(2, "ZOE");
  st->pl_bit[2] = 3;
  fe->profileIndex = 2;
  // The profile was saved before the last level (sp-4-5).
  saved_game& g = w->savedGame;
  g.world = 3, g.level = 4, g.lives = 2, g.points = 900, g.figureModel = static_cast<i32>(0xa000f003);
  for (i32& k : g.items) k = -1;
  for (i32& k : g.stock) k = -1;
  profileRecordSave(2);
  st->pl_saved[2] = 1;
  // Writes the set flag to the file first, so the 0 read back further down proves that the end of
  // the campaign saved the settings again.
  settings_save(st);
  player_record& r = rosterPlayer();
  ZS_str_set(r.name, "ZOE");
  r.lives = 2;
  // The high score is the total plus the round just played: 1000 + 234 = 1234.
  r.totalPoints = 1000;
  r.roundPoints = 234;
  w->gameType = world_gameSingle;
  w->worldIndex = 3, w->levelIndex = 4;
  ZS_slotAs<void(ZS_object*, ZS_object*)>(w, world_slotHandleLevelExit)(w, nullptr);
  ASSERT_EQ(w->stateId, world_stateAllLevelsWon);
  EXPECT_EQ(w->worldIndex, 4);
  worldFrame();
  ASSERT_EQ(fe->stateId, front_end_stateAllLevelsSolved);
  EXPECT_EQ(lines(fe->menu).at(1), "YOU HAVE SOLVED ALL");
  EXPECT_EQ(st->pl_saved[2], 0) << "the finished campaign is no saved game";
  {
    // A second settings object whose init slot reads the file, which shows what is on disk and not
    // what st holds in memory.
    ZS_object* fresh = ZS_obj_create(settings_class());
    auto* reread = static_cast<settings*>(ZS_slotAs<ZS_object*(ZS_object*)>(fresh, ZS_slotInit)(fresh));
    EXPECT_EQ(reread->pl_saved[2], 0) << "options.txt says so at once, before the program ends";
    ZS_obj_delete(reread);
  }

  step(fe, 0.6f);
  choose(0);
  step(fe, 1.0f / 32);
  EXPECT_EQ(str(hs->tables[high_scores_single][0].name), "ZOE");
  EXPECT_EQ(hs->tables[high_scores_single][0].value, 1234);
  EXPECT_EQ(ZS_vec_count(w->players), 0);
  ASSERT_EQ(fe->stateId, front_end_stateWorldIntroWait);
  world_intro* scene = nullptr;
  // Searches the live objects for the scene, which the front end has made itself.
  for (i32 i = 0; ZS_object* obj = ZS_obj_by_index(i); ++i)
    if (ZS_obj_isa(obj, world_intro_class().id())) scene = static_cast<world_intro*>(obj);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->skip, 0) << "the end scene plays";
  ASSERT_NE(scene->sceneBackdrop, nullptr);
  // The world index 4, one past the last world, picks the backdrop of the end scene.
  EXPECT_EQ(static_cast<base*>(scene->sceneBackdrop)->model, world_intro_backdropModel + 4);
  ZXkeyPush('x', 0);
  frameOf(scene);
  ASSERT_EQ(fe->stateId, front_end_stateNewHighScore);
  for (i32 i = 0; ZS_object* obj = ZS_obj_by_index(i); ++i)
    EXPECT_FALSE(ZS_obj_isa(obj, world_intro_class().id())) << "the scene is gone, so a key returns no second time";
  EXPECT_NE(w->stateId, world_stateMainMenu) << "the main menu waits for the table";
  // Each confirm leads one screen on: from the new entry to the table, and from the table to the
  // main menu.
  choose(0);
  frame();
  ASSERT_EQ(fe->stateId, front_end_stateSpHighScores);
  EXPECT_EQ(fe->scoreHighlightRow, 0) << "the new entry is marked";
  choose(0);
  frame();
  EXPECT_EQ(w->stateId, world_stateMainMenu);

  // Chosen again, the profile starts afresh from the first level.
  call(front_end_slotShowProfileChoice);
  choose(profile_chooser_chosenProfile);
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateWorldIntroWait);
  EXPECT_NE(w->stateId, world_stateContinueSingle);
  EXPECT_EQ(w->worldIndex, 0);
  EXPECT_EQ(w->levelIndex, 0);
}

TEST_F(SinglePlayer, LevelBonusCountsTheBlocksLeftOverFromTheArena) {
  struct Case {
    i32 blocks, blownUp, laid, bombs;
  };
  // One bomb of bonus for each blown-up block beyond the bombs laid.
  const Case cases[] = {{6, 2, 1, 1}, {6, 2, 2, 0}, {6, 2, 9, 0}, {6, 0, 0, 0}, {6, 6, 2, 4}};
  for (const Case& c : cases) {
    // The inside has 5 by 3 free fields, which leaves room for the six blocks.
    arena* a = fixtureArena({"#######", "#.....#", "#.....#", "#.....#", "#######"});
    a->blockCount = c.blocks;
    arena_placeBlocks(a);
    // The bonus takes whole seconds, so 42.7 counts as 42.
    a->roundTimeLeft = 42.7f;
    std::vector<ZS_object*> blocks;
    for (i32 i = 0; ZS_object* obj = ZS_obj_by_index(i); ++i)
      if (ZS_obj_isa(obj, destructible_block_class().id())) blocks.push_back(obj);
    ASSERT_EQ(static_cast<i32>(blocks.size()), c.blocks);
    // Deleting a block stands for blowing it up. The arena's blockCount stays at 6, and the
    // difference to the blocks still there is the number blown up.
    for (i32 i = 0; i < c.blownUp; ++i) ZS_obj_delete(blocks[static_cast<size_t>(i)]);
    auto* figure = static_cast<player_figure*>(figureOfPlayer0());
    figure->bombsLaid = c.laid;
    figure->score = 300;
    // The bonus finds the figure, and with it the bombs laid and the score, through the arena's
    // player list.
    ZS_objref_assign(&a->players[0], figure);
    call(front_end_slotShowLevelBonus);
    ASSERT_EQ(fe->stateId, front_end_stateLevelBonus);
    EXPECT_EQ(fe->bonusBombs, c.bombs) << c.blownUp << " blown up, " << c.laid << " laid";
    EXPECT_EQ(fe->bonusSeconds, 42);
    EXPECT_EQ(fe->bonusPoints, 300);
    front_end_deleteMenu(fe);
    ZS_obj_delete(figure);
    // The first blocks are gone already, so the clean-up starts after them. Blocks left behind
    // would be counted by the search of the next case.
    for (size_t i = static_cast<size_t>(c.blownUp); i < blocks.size(); ++i) ZS_obj_delete(blocks[i]);
    ZS_obj_delete(a);
  }
}

TEST_F(SinglePlayer, PanelChangesReachThePlayerRecordOnlyThroughTheClose) {
  name(1, "INV");
  struct Case {
    int slot;  // the screen
    i32 choice;
    bool back;
    bool kept;  // the change is in player record 0 (and, saved, in the profile)
  };
  // Save choices 0 and 1 both keep the change, in the profile too. After a lost life it is kept
  // when the level goes on, and dropped with the records on giving up by choice 1 or by Esc.
  const Case cases[] = {
      {front_end_slotShowSaveChoice, 0, false, true},
      {front_end_slotShowSaveChoice, 1, false, true},
      {front_end_slotShowRoundEndChoice, 0, false, true},
      {front_end_slotShowRoundEndChoice, 1, false, false},
      {front_end_slotShowRoundEndChoice, -1, true, false},
  };
  for (const Case& c : cases) {
    profileRecordDelete(1);
    fe->profileIndex = 1;
    ZS_vec_shrink(&w->players, player_record_desc(), ZS_vec_count(w->players));
    player_record& r = rosterPlayer();
    r.lives = 2;
    emptySlots(r);
    r.stock[2] = 9;
    ZS_state_set(w, world_slotIdle, world_stateIdle);
    call(c.slot);
    auto* panel = static_cast<grid_select*>(w->recordEditor);
    ASSERT_NE(panel, nullptr);
    // Changes the panel's own copy: kind 9 leaves stock cell 2 and, as an ordinary item, goes to
    // the last empty item slot, 7. Player record 0 must get this when the screen closes the panel.
    grid_select_takeOrPut(&panel->record, 2);
    ASSERT_EQ(panel->record.items[7], 9);
    step(fe, 0.6f);
    if (c.back) ZXinputAxes()[inputEsc] = 1;
    else choose(c.choice);
    step(fe, 1.0f / 32);
    ZXinputAxes()[inputEsc] = 0;
    EXPECT_EQ(w->recordEditor, nullptr) << "the screen closes the panel";
    // Saving and leaving empties the players vector, so in that case the change can be checked
    // only in the profile, as is done below.
    if (c.kept && ZS_vec_count(w->players) > 0) {
      EXPECT_EQ(record0().items[7], 9) << c.slot << " " << c.choice;
      EXPECT_EQ(record0().stock[2], -1);
    }
    if (c.slot == front_end_slotShowSaveChoice) {
      ASSERT_EQ(profileRecordLoad(1), 1) << c.choice;
      EXPECT_EQ(w->savedGame.items[7], 9) << "the saved game holds the change";
      EXPECT_EQ(w->savedGame.stock[2], -1);
    }
    if (!c.kept) {
      EXPECT_EQ(ZS_vec_count(w->players), 0) << "giving up drops the records and the change";
    }
    if (c.slot == front_end_slotShowSaveChoice) front_end_deleteMenu(fe);
  }
}

TEST_F(SinglePlayer, RecordEditorOpensOnceAndClosesPastTheRecordsWithoutCopying) {
  player_append().lives = 5;
  ZS_slotAs<void(ZS_object*, i32)>(w, world_slotOpenRecordEditor)(w, 0);
  ZS_object* first = w->recordEditor;
  ASSERT_NE(first, nullptr);
  ZS_slotAs<void(ZS_object*, i32)>(w, world_slotOpenRecordEditor)(w, 0);
  EXPECT_EQ(w->recordEditor, first) << "only one panel at a time";
  // A change in the panel's copy that a copy back would carry into record 0, where it would
  // replace the 5.
  static_cast<grid_select*>(first)->record.lives = 9;
  // With one player the only valid index is 0. Index 1 still closes the panel but has no record to
  // write to.
  ZS_slotAs<void(ZS_object*, i32)>(w, world_slotCloseRecordEditor)(w, 1);
  EXPECT_EQ(w->recordEditor, nullptr);
  EXPECT_EQ(record0().lives, 5) << "index 1 is past the records: nothing copied";
  ZS_slotAs<void(ZS_object*, i32)>(w, world_slotCloseRecordEditor)(w, 0);  // none open: nothing
}

}  // namespace
