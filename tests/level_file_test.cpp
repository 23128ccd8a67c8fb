// Level and arena files: the reader's options, grid characters and broken
// files, the set-up's placement rules, and every shipped file set up in
// every mode with everything on it within reach.

#include <gtest/gtest.h>

#include <filesystem>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/resources/archives.h"
#include "engine/script/shared_ops.h"
#include "game/arena/arena.h"
#include "game/arena/fixed_decoration.h"
#include "game/arena/keep_free_marker.h"
#include "game/arena/level_exit.h"
#include "game/arena/level_setup.h"
#include "game/arena/model_ids.h"
#include "game/arena/rotating_barrier.h"
#include "game/arena/teleporter.h"
#include "game/bombs/destructible_block.h"
#include "game/figures/path_search.h"
#include "game/world/settings.h"
#include "game/world/world.h"
#include "tests/game_frames.h"
#include "tests/support/crash_box.h"
#include "tests/support/game_world.h"
#include "tests/support/resource_test_env.h"
#include "tests/support/temp_folder.h"

namespace {

// Writes level texts into a temporary current folder, lets arena_create read them and examines the
// arena's grids. A test calls start first, which fills the world plan and begins a game world, and
// then loads; where one world gets several arenas, the old one is cleared and deleted before the
// next. Texts that must be refused end the process, so start and load run inside a death test for
// them. The shipped files are set up with fixed seeds and checked for reach, walls and monster
// paths, partly against readLayout, which reads the same text by itself.
constexpr const char* kOpenRow17 = "#...............#";
constexpr const char* kWallRow17 = "#################";

// A level file: header (world, size), option lines, an empty line, rows.
std::string levelText(i32 worldNumber, i32 size, const std::vector<std::string>& options,
                      const std::vector<std::string>& rows) {
  std::string s = "test\n" + std::to_string(worldNumber) + "\nName\nBeschreibung\n" + std::to_string(size) + "\n";
  for (const std::string& o : options) s += o + "\n";
  s += "\n";
  for (const std::string& r : rows) s += r + "\n";
  return s;
}

// The text with header line `index` (from 0) replaced.
std::string withHeaderLine(const std::string& text, int index, const std::string& line) {
  // Moves behind `index` line ends and keeps everything from the next one on. Index 1 is the world
  // number and index 4 the size.
  size_t begin = 0;
  for (int i = 0; i < index; ++i) begin = text.find('\n', begin) + 1;
  return text.substr(0, begin) + line + text.substr(text.find('\n', begin));
}

// An open 17 x 17 field with walls around it; the top row's middle is free.
std::vector<std::string> openRows17(std::vector<std::pair<int, std::string>> replaced = {}) {
  std::vector<std::string> rows(17, kOpenRow17);
  // The gap in column 8 is the place of the single-player exit.
  rows[0] = "########.########";
  rows[16] = kWallRow17;
  // The replacements come last, so they can change the border rows too; the walled-up exit is made
  // that way.
  for (auto& [r, text] : replaced) rows[static_cast<size_t>(r)] = text;
  return rows;
}

// The game's archive is there (the reader refuses a decoration whose model
// it lacks); the set-up's preload is switched off.
class LevelFiles : public ::testing::Test {
 protected:
  kftest::TempFolder dir;
  // Declared after dir, so it is destroyed first and the current folder is restored before the
  // temporary one is removed.
  kftest::ScopedCurrentFolder here{dir.path()};
  kftest::ScopedEnv noPreload{"ZXOPTIONS", "nopreload"};
  world* w = nullptr;

  void SetUp() override {
    kftest::resetResources();
    ZXbitScan(KF_BINARY_DIR "/knallfix.bit");
  }

  void start(i32 players, i32 gameType, i32 mode = 1) {
    // Starts from a fresh plan, so nothing of an earlier test's plan remains. The plan must be
    // complete before gameWorldBegin, and the mode must be set before an arena is loaded.
    g_gameWorldPlan = GameWorldPlan{};
    g_gameWorldPlan.players = players;
    g_gameWorldPlan.gameType = gameType;
    w = gameWorldBegin();
    w->mpMode = mode;
    // The German texts of the reader's messages, whatever the machine's locale.
    static_cast<settings*>(static_cast<ZS_object*>(w->settings))->language = 0;
  }
  void TearDown() override {
    // This also runs after tests that have already ended their world, and after those whose worlds
    // began only inside a death test.
    gameWorldEnd();
    ZXbitReset();
  }
  arena* load(const std::string& name) { return static_cast<arena*>(arena_create(name.c_str())); }
  arena* loadText(const std::string& text) {
    // Overwrites the same file on each call, so a text must be loaded before the next one is
    // written.
    kftest::writeFile(dir / "level.txt", text);
    return load("level.txt");
  }
};

// ---------------------------------------------------------------- broken files

struct Broken {
  const char* what;
  std::string file;  // empty: no file
  bool single;
  // A dot stands for the one character of an umlaut, so the pattern needs no encoding of its own.
  const char* message;  // a regular expression over the crash text
};

TEST_F(LevelFiles, BrokenFilesEndTheProgramWithTheirMessage) {
  std::vector<std::string> shortRow = openRows17({{5, "#....."}});
  // The row has 16 characters, so the line end falls into column 17 and is reported as the illegal
  // character there.
  std::vector<std::string> oneShort = openRows17({{3, "#..............."}});
  std::vector<std::string> exitWall = openRows17({{0, kWallRow17}});
  // The 3 stands in the grid, but its case gives no model for it or one the archive lacks.
  std::vector<std::string> deco = openRows17({{4, "#...3...........#"}});
  // The large numbers are chosen so that wrapping at 32 bits would make them valid: 4294967313 is
  // 2^32 + 17, a legal size, and 4294967297 is 2^32 + 1, a legal world.
  const Broken cases[] = {
      {"no file", "", true, "Kann level.txt nicht .ffnen"},
      {"world 5", levelText(5, 17, {}, openRows17()), true, "level.txt: ung.ltige Weltnummer"},
      {"size 18", levelText(1, 18, {}, openRows17()), true, "level.txt: ung.ltige Gr..e 18"},
      {"upper-case key", levelText(1, 17, {"G_ameise=1"}, openRows17()), true,
       "level.txt: ung.ltige Option G_ameise=1\n\\[G_ameise/1\n\\]"},
      {"two-digit decoration", levelText(1, 17, {"deko10bit=a0007000"}, openRows17()), true, "ung.ltige Option deko10bit"},
      // Five header lines, one option, the separator: row 5 is line 13 of the file.
      {"short row", levelText(1, 17, {"time=100"}, shortRow), true, "level.txt: Zeile 13 ist zu kurz"},
      {"row of size - 1", levelText(1, 17, {}, oneShort), true,
       "level.txt: Zeile 10 \\[#...............\n\\] enth.lt ung.ltiges Zeichen \\(17\\)"},
      {"exit cell a wall", levelText(1, 17, {}, exitWall), true, "level.txt: Position f.r Levelende mu. frei sein"},
      {"undefined decoration", levelText(1, 17, {"deko3br=2"}, deco), true, "level.txt: kein Deko-Objekt 3 definiert"},
      {"a decoration whose model no archive holds", levelText(1, 17, {"deko3bit=0badc0de"}, deco), true,
       "level.txt: Deko-Objekt 3: Modell 0badc0de nicht vorhanden"},
      // Numbers past the runtime's range are held, not wrapped to a valid one.
      {"size 4294967313", withHeaderLine(levelText(1, 17, {}, openRows17()), 4, "4294967313"), true,
       "level.txt: ung.ltige Gr..e 2147483647"},
      {"world 4294967297", withHeaderLine(levelText(1, 17, {}, openRows17()), 1, "4294967297"), true,
       "level.txt: ung.ltige Weltnummer"},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.file.empty()) kftest::writeFile(dir / "level.txt", c.file);
    // The block runs in a child process, so the world begun there does not exist in this one, and
    // the next case starts without it. Exit code 250 tells the reported error from an ordinary
    // crash.
    EXPECT_EXIT(
        {
          KFcrashBoxToStderr();
          start(0, c.single ? world_gameSingle : world_gameLocal);
          load("level.txt");
        },
        ::testing::ExitedWithCode(250), c.message);
    // Each case starts without a file left by the one before. Removing a file that is not there is
    // no error.
    std::filesystem::remove(dir / "level.txt");
  }
}

TEST_F(LevelFiles, PlacementThatFindsNoCellIsFatal) {
  // Every free cell of this field lacks a free neighbour on one axis.
  std::vector<std::string> corridors(17, "#.#.#.#.#.#.#.#.#");
  corridors[0] = "########.########";
  corridors[16] = kWallRow17;
  // The open field has 15 x 15 = 225 inner cells, too few for 300 blocks. 4294967296 is 2^32 and
  // would wrap to no blocks at all, so the same message shows that it is held instead.
  const Broken cases[] = {
      {"players", levelText(1, 17, {}, corridors), false, "Kann keine Position f.r Spieler 1 ermitteln"},
      {"blocks", levelText(1, 17, {"numexplo=300"}, openRows17()), false, "Kann keine Position f.r zerst.rbaren Block ermitteln"},
      {"blocks past the number range", levelText(1, 17, {"numexplo=4294967296"}, openRows17()), false,
       "Kann keine Position f.r zerst.rbaren Block ermitteln"},
      {"items", levelText(1, 17, {"numexplo=2", "u_plusbombe=5"}, openRows17()), true,
       "Nur 2 Bl.cke vorhanden aber 5 Upgrades zu platzieren\\.\\.\\."},
      {"king without a block", levelText(1, 17, {}, openRows17()), false,
       "Nur 0 Bl.cke vorhanden aber 1 Upgrades zu platzieren"},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.what);
    kftest::writeFile(dir / "level.txt", c.file);
    EXPECT_EXIT(
        {
          KFcrashBoxToStderr();
          start(1, c.single ? world_gameSingle : world_gameLocal, 3);
          load("level.txt");
        },
        ::testing::ExitedWithCode(250), c.message);
  }
}

// ---------------------------------------------------------------- options

TEST_F(LevelFiles, OptionsAreReadAsTheLevelDesignerWroteThem) {
  start(0, world_gameLocal);
  // Blanks around the key's parts and the equals sign are accepted, and so is a 0x prefix. A
  // number is taken from the first digits found: abc12x gives 12 and 90.5 gives 90.
  arena* a = loadText(levelText(2, 17, {"deko3 bit = 0xA000FB40", "deko3br=2", "deko3collide=7", "g_pupsy=4",
                                        "u_krone=1", "numexplo=abc12x", "time=90.5"},
                                openRows17()));
  EXPECT_EQ(a->worldIndex, 1);
  // The options count decorations from 1 and the array from 0, so deko3 is entry 2.
  EXPECT_EQ(a->decorations[2].bit, 0xA000FB40u);
  EXPECT_EQ(a->decorations[2].br, 2);
  EXPECT_EQ(a->decorations[2].ho, 1);
  // Any value but 0 means solid, so 7 is stored as 1.
  EXPECT_EQ(a->decorations[2].collide, 1);
  EXPECT_EQ(a->decorations[0].collide, 1) << "the defaults";
  EXPECT_EQ(a->monsterCounts[9], 4);
  EXPECT_EQ(a->blockCount, 12);
  EXPECT_EQ(a->roundTime, 90.0f + 40.0f) << "90 s and the bonus of difficulty 5";
  // The name keeps the line end that it had in the file.
  EXPECT_EQ(std::string(a->levelName.text, a->levelName.length), "Name\n");
}

TEST_F(LevelFiles, CountsPastTheNumberRangeAreHeldAtTheGridsCells) {
  start(0, world_gameLocal);
  arena* a = loadText(levelText(1, 17, {"g_ameise=4000000000", "g_pupsy=4294967297", "deko1br=99999999999"},
                                openRows17()));
  // 4000000000 would turn negative in 32 bits, and 4294967297 is 2^32 + 1 and would wrap to 1;
  // both are held at the cell count.
  EXPECT_EQ(a->monsterCounts[0], arena_gridCells);
  EXPECT_EQ(a->monsterCounts[9], arena_gridCells);
  EXPECT_EQ(a->decorations[0].br, arena_gridCells);
}

TEST_F(LevelFiles, RoundTimeFromTheFileAndTheDifficulty) {
  struct Case {
    const char* option;
    i32 power;
    f32 seconds;
  };
  // A time of 0, a missing one and one without digits give 300 s, and large ones are held at 5900.
  // Ten seconds are added for each step of difficulty below 9: 120 at difficulty 1 gives 120 + 80
  // = 200, and the held 5900 at difficulty 0 gives 5990. 4294967396 is 2^32 + 100 and must not be
  // read as 100.
  const Case cases[] = {{"time=0", 9, 300},
                        {"numexplo=0", 5, 340},
                        {"time=120", 1, 200},
                        {"time=x", 5, 340},
                        {"time=99999999999", 0, 5990},
                        {"time=4294967396", 9, 5900}};
  start(0, world_gameLocal);
  for (const Case& c : cases) {
    // Set before the load, since the bonus is worked out while the arena is read.
    static_cast<settings*>(w->settings)->game_power = c.power;
    arena* a = loadText(levelText(1, 17, {c.option}, openRows17()));
    EXPECT_EQ(a->roundTime, c.seconds) << c.option;
    EXPECT_EQ(a->roundTimeLeft, c.seconds);
    // The clear takes the arena's objects with it; deleting the arena alone would leave them to
    // the next case in the same world.
    ZS_slotAs<void(ZS_object*)>(a, arena_slotClear)(a);
    ZS_obj_delete(a);
  }
}

TEST_F(LevelFiles, AnEqualsSignAsTheFilesLastCharacterEndsTheOptions) {
  kftest::writeFile(dir / "level.txt", "t\n1\nn\nd\n17\ntime=5\nnumexplo=");
  EXPECT_EXIT(
      {
        KFcrashBoxToStderr();
        start(0, world_gameLocal);
        load("level.txt");
      },
      ::testing::ExitedWithCode(250), "level.txt: Zeile 8 ist zu kurz");
}

// ---------------------------------------------------------------- the grid

TEST_F(LevelFiles, EveryGridCharacterBuildsItsCell) {
  start(0, world_gameLocal);
  // Row r of the file is y = 16 - r.
  arena* a = loadText(levelText(3, 17, {"deko1bit=a0007204", "deko1br=2", "deko1ho=2", "deko2bit=a0007202", "deko2explo=1"},
                                openRows17({{2, "#.##*.+.<>^vAoul#"},
                                            {3, "#.#.~.1.r.......#"},
                                            {6, "#.......-.......#"},
                                            {10, "#.2.....|.......#"}})));
  // The grids are indexed by cell with y counted upward: file row 2 is y = 14, row 3 is 13, row 6
  // is 10 and row 10 is 6.
  auto cell = [&](i32 x, i32 y) { return a->cellFlags[arena_cellIndex(x, y)]; };
  auto overlay = [&](i32 x, i32 y) { return a->overlayGrid[arena_cellIndex(x, y)]; };
  auto object = [&](i32 x, i32 y) { return static_cast<base*>(a->objectGrid[arena_cellIndex(x, y)]); };
  const i32 y = 14;
  EXPECT_EQ(cell(1, y), cellFree);
  EXPECT_EQ(cell(2, y), 3u);
  EXPECT_EQ(overlay(2, y), overlaySolid);
  EXPECT_EQ(cell(4, y), 7u);
  EXPECT_EQ(cell(6, y), 3u);
  EXPECT_TRUE(ZS_obj_isa(object(6, y), keep_free_marker_class().id()));
  // The four arrows share the bit 0x02 and add one for their direction: 0x80 for <, 0x40 for >,
  // 0x10 for ^ and 0x20 for v.
  EXPECT_EQ(cell(8, y), 0x82u);
  EXPECT_EQ(object(8, y)->model, arrowModelId(2));
  EXPECT_EQ(object(8, y)->angle[1], 270.0f);
  EXPECT_EQ(cell(9, y), 0x42u);
  EXPECT_EQ(object(9, y)->angle[1], 90.0f);
  EXPECT_EQ(cell(10, y), 0x12u);
  EXPECT_EQ(cell(11, y), 0x22u);
  EXPECT_EQ(object(11, y)->angle[1], 180.0f);
  EXPECT_EQ(overlay(12, y), overlayTeleporterA);
  EXPECT_TRUE(ZS_obj_isa(object(12, y), teleporter_class().id()));
  // o, u, l and r are the conveyors up, down, left and right; the r stands one row lower, at (8,
  // 13).
  EXPECT_EQ(overlay(13, y), overlayConveyorUp);
  EXPECT_EQ(overlay(14, y), overlayConveyorDown);
  EXPECT_EQ(overlay(15, y), overlayConveyorLeft);
  EXPECT_EQ(overlay(8, 13), overlayConveyorRight);
  EXPECT_EQ(overlay(4, 13), overlayIce);
  EXPECT_EQ(object(8, y)->parent, a->scenery) << "every level object hangs on the scenery";
  // The walls side by side at (2, 14) and (3, 14), the one below at (2, 13).
  u32 left = 0, right = 0, below = 0;
  // Walls are looked up in the object list by the centre of their cell, so cell (2, 14) is at 2.5
  // and 14.5.
  for (i32 i = 0; i < ZS_vec_count(a->objectList); ++i) {
    auto* o = static_cast<base*>(ZS_vec_at<ZS_objref>(a->objectList, i));
    if (o == nullptr || o->model != wallModelId(2)) continue;
    if (o->position[2] == 14.5f && o->position[0] == 2.5f) left = o->flags;
    if (o->position[2] == 14.5f && o->position[0] == 3.5f) right = o->flags;
    if (o->position[2] == 13.5f && o->position[0] == 2.5f) below = o->flags;
  }
  // The mask holds one bit per side: 0x04000000 for +x, 0x08000000 for -z, 0x10000000 for -x and
  // 0x20000000 for +z. The lower wall has a neighbour above it and no other, so it gets the +z bit
  // alone.
  EXPECT_EQ(left & 0x3c000000u, 0x04000000u | 0x08000000u) << "+x to its neighbour, -z to the wall below";
  EXPECT_EQ(right & 0x3c000000u, 0x10000000u | 0x04000000u) << "the * wall beside it counts too";
  EXPECT_EQ(below & 0x3c000000u, 0x20000000u);
  // The igloo's two by two footprint from (6, 13) toward +x and -y.
  for (i32 fx : {6, 7}) {
    for (i32 fy : {13, 12}) {
      EXPECT_EQ(cell(fx, fy), cellBlocked) << fx << "," << fy;
      EXPECT_EQ(overlay(fx, fy), overlaySolid);
      // All four cells refer to the one object that stands at the anchor cell, so whichever cell
      // is asked, the same decoration answers.
      EXPECT_EQ(object(fx, fy), object(6, 13));
    }
  }
  EXPECT_EQ(object(6, 13)->model, 0xa0007204u);
  EXPECT_TRUE(ZS_obj_isa(object(2, 6), destructible_block_class().id())) << "a destructible decoration";
  // The barrier at (8, 10) marks its neighbours; the "." after it keeps flags 1.
  EXPECT_TRUE(ZS_obj_isa(object(8, 10), rotating_barrier_class().id()));
  EXPECT_EQ(cell(9, 10), cellBlocked);
  EXPECT_EQ(cell(9, 9), cellBlocked);
}

// A decoration of width or depth 0 still stands in its own cell, and so the
// arena's clean-up takes it with the rest.
TEST_F(LevelFiles, AFootprintOfNoCellsHoldsTheDecorationsOwnCell) {
  start(0, world_gameLocal);
  for (const char* field : {"deko1br=0", "deko1ho=0"}) {
    SCOPED_TRACE(field);
    arena* a = loadText(levelText(3, 17, {"deko1bit=a0007204", field}, openRows17({{3, "#.....1.........#"}})));
    const ZS_object* deco = a->objectGrid[arena_cellIndex(6, 13)];
    ASSERT_TRUE(ZS_obj_isa(deco, fixed_decoration_class().id()));
    EXPECT_EQ(a->cellFlags[arena_cellIndex(6, 13)], cellBlocked);
    // The cell beside it stays empty: a size of 0 is not widened beyond the decoration's own cell.
    EXPECT_EQ(a->objectGrid[arena_cellIndex(7, 13)], nullptr);
    ZS_slotAs<void(ZS_object*)>(a, arena_slotClear)(a);
    ZS_obj_delete(a);
    // Goes through all living objects and not the grid, because a decoration that was left out of
    // the grid is the one that would survive the clear.
    for (i32 i = 0; i < ZS_obj_count(); ++i)
      EXPECT_FALSE(ZS_obj_isa(ZS_obj_by_index(i), fixed_decoration_class().id())) << "outlives the arena";
  }
}

TEST_F(LevelFiles, TheSinglePlayerExitTakesTheMiddleOfTheTopRow) {
  start(1, world_gameSingle);
  arena* a = loadText(levelText(1, 17, {}, openRows17()));
  // With 17 columns the middle is x = 8, and the top row of the file is y = 16.
  EXPECT_TRUE(ZS_obj_isa(a->objectGrid[arena_cellIndex(8, 16)], level_exit_class().id()));
  // The exit's cell stays plain floor, so a figure can walk onto it.
  EXPECT_EQ(a->cellFlags[arena_cellIndex(8, 16)], cellFree);
}

// ---------------------------------------------------------------- the set-up

TEST_F(LevelFiles, MonstersKeepTheirDistanceFromPlayerZero) {
  start(0, world_gameLocal);
  arena* a = fixtureArena({kWallRow17});
  auto* p = static_cast<base*>(ZS_obj_create(base_class()));
  // The player stands in the middle of cell (8, 8).
  const f32 at[3] = {8.5f, 0.0f, 8.5f};
  base_init(p, 0, at, 0.0f);
  ZS_objref_assign(&a->players[0], p);
  // Straight-line distance does not decide: (8, 0) lies 8.5 away but just 0.5 off in x, and it is
  // too close, while (4, 4) is nearer in a straight line at 4.5 off on both axes and is allowed.
  EXPECT_EQ(arena_tooCloseToPlayer(a, 9.0f, 3.0f), 1);
  EXPECT_EQ(arena_tooCloseToPlayer(a, 6.0f, 2.0f), 0);
  EXPECT_EQ(arena_tooCloseToPlayer(a, 8.0f, 0.0f), 1);
  EXPECT_EQ(arena_tooCloseToPlayer(a, 4.0f, 4.0f), 0);
}

i32 hiddenItems(arena* a, i32 kind) {
  i32 n = 0;
  // Counts blocks that are still in the grid. A block that is blowing up has left it and is not
  // counted, which the crown check below relies on.
  for (i32 c = 0; c < arena_gridCells; ++c) {
    ZS_object* o = a->objectGrid[c];
    if (ZS_obj_isa(o, destructible_block_class().id()))
      n += ZS_slotAs<i32(ZS_object*)>(o, destructible_block_slotHiddenItem)(o) == kind;
  }
  return n;
}

TEST_F(LevelFiles, RandomItemCountsFollowTheBlockCount) {
  start(2, world_gameLocal, 1);
  // Seeded after the world has begun and before the load, so the draws of the set-up are the same
  // in each run.
  ZXrandomSeed(5);
  arena* a = loadText(levelText(1, 17, {"numexplo=20"}, openRows17()));
  // With 20 blocks these kinds get no item at all, while 0, 1, 2 and 4 get at most one each.
  for (i32 k : {3, 5, 7, 8, 10, 11, 12, 13}) EXPECT_EQ(hiddenItems(a, k), 0) << k;
  for (i32 k : {0, 1, 2, 4}) EXPECT_LE(hiddenItems(a, k), 1) << k;
  ZS_slotAs<void(ZS_object*)>(a, arena_slotClear)(a);
  ZS_obj_delete(a);

  // The mode is read when an arena is set up, so changing it in the running world affects the next
  // load.
  w->mpMode = 3;  // Kill The King: the crown's block blows up at once
  a = loadText(levelText(1, 17, {"numexplo=3"}, openRows17()));
  EXPECT_EQ(a->crownPlaced, 1);
  i32 blocks = 0, blowing = 0;
  // Walks all objects until the index runs out, since the crown's block is gone from the grid:
  // three blocks exist, and one of them is blowing up.
  for (i32 i = 0; ZS_object* o = ZS_obj_by_index(i); ++i) {
    if (!ZS_obj_isa(o, destructible_block_class().id())) continue;
    ++blocks;
    blowing += o->stateId == destructible_block_stateBlowUp;
  }
  EXPECT_EQ(blocks, 3);
  EXPECT_EQ(blowing, 1);
  EXPECT_EQ(hiddenItems(a, 14), 0) << "the crown's block left the grid";
}

TEST_F(LevelFiles, OnePlacementWithAFixedSeed) {
  // Writes the figures' places and the blocks with their items as text and compares it with a
  // stored reference. Any change in the number or order of random draws during set-up shows up
  // here.
  start(1, world_gameSingle);
  ZXrandomSeed(1234);
  arena* a = loadText(levelText(1, 17, {"numexplo=4", "g_ameise=1", "g_baer=1", "u_plusbombe=2"}, openRows17()));
  std::ostringstream got;
  for (i32 i = 0; i < ZS_vec_count(a->figures); ++i) {
    auto* f = static_cast<base*>(ZS_vec_at<ZS_objref>(a->figures, i));
    got << "figure " << f->position[0] << "," << f->position[2] << "\n";
  }
  // The cells are walked in a fixed order, so the text depends on the placement and not on the
  // order in which the blocks were made.
  for (i32 x = 0; x < 17; ++x)
    for (i32 y = 0; y < 17; ++y) {
      ZS_object* o = a->objectGrid[arena_cellIndex(x, y)];
      if (!ZS_obj_isa(o, destructible_block_class().id())) continue;
      got << "block " << x << "," << y << " item " << ZS_slotAs<i32(ZS_object*)>(o, destructible_block_slotHiddenItem)(o)
            << "\n";
    }
  const std::string expected = kftest::readFile(KF_SOURCE_DIR "/tests/reference/level_placement.txt");
  // The old reference has been read already, so a run that rewrites it still fails if the
  // placement changed; the next run compares with the new text.
  if (std::getenv("KF_UPDATE_REFERENCES")) kftest::writeFile(KF_SOURCE_DIR "/tests/reference/level_placement.txt", got.str());
  EXPECT_EQ(got.str(), expected);
}

// ---------------------------------------------------------------- the shipped files

// Cells a figure can stand on or open its way to: floor, ramps, conveyors,
// ice, pads (linked by group), destructible blocks, keep-free cells, the
// exit and the eight cells around a barrier (floor from its first frame).
bool passable(const arena* a, i32 x, i32 y) {
  const i32 c = arena_cellIndex(x, y);
  const ZS_object* o = a->objectGrid[c];
  if (ZS_obj_isa(o, destructible_block_class().id()) || ZS_obj_isa(o, keep_free_marker_class().id()) ||
      ZS_obj_isa(o, level_exit_class().id()) || a->refGrid[c])
    return true;
  // Looks for a barrier in the eight cells around this one. They are marked blocked when the file
  // is read, so their flags alone would make them look closed. The barrier's own cell is left out.
  for (i32 dx = -1; dx <= 1; ++dx)
    for (i32 dy = -1; dy <= 1; ++dy)
      if ((dx || dy) && arena_inField(a, x + dx, y + dy) &&
          ZS_obj_isa(a->objectGrid[arena_cellIndex(x + dx, y + dy)], rotating_barrier_class().id()))
        return true;
  // Blocked wins over free, since a wall's cell can carry both flags.
  return (a->cellFlags[c] & cellFree) && !(a->cellFlags[c] & cellBlocked);
}

// Every cell that something is or may be placed on lies in one region.
void expectAllReachable(const arena* a, const std::string& what) {
  // Fills outward from player 0's cell and then asks whether each cell that matters was reached. A
  // figure or item behind walls would make a level that cannot be finished.
  std::vector<int> seen(arena_gridCells, 0);
  std::queue<std::pair<i32, i32>> todo;
  const auto* p0 = static_cast<const base*>(a->players[0]);
  ASSERT_NE(p0, nullptr) << what;
  auto visit = [&](i32 x, i32 y) {
    if (!arena_inField(a, x, y) || seen[arena_cellIndex(x, y)] || !passable(a, x, y)) return;
    // Marked when queued and not when taken out, so a cell enters the queue once and the fill
    // comes to an end.
    seen[arena_cellIndex(x, y)] = 1;
    todo.push({x, y});
  };
  // Cutting off the fraction turns a position into its cell: 8.5 lies in cell 8.
  visit(static_cast<i32>(p0->position[0]), static_cast<i32>(p0->position[2]));
  while (!todo.empty()) {
    auto [x, y] = todo.front();
    todo.pop();
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) visit(x + dx, y + dy);
    // A pad leads to all pads of its group, so the fill goes on from each of them, even across
    // walls.
    const i32 group = a->overlayGrid[arena_cellIndex(x, y)];
    if (group >= overlayTeleporterA && group <= overlayTeleporterD)
      for (i32 c = 0; c < arena_gridCells; ++c)
        if (a->overlayGrid[c] == group) visit(c / arena_gridSide, c % arena_gridSide);
  }
  for (i32 x = 0; x < a->width; ++x)
    for (i32 y = 0; y < a->height; ++y) {
      const i32 c = arena_cellIndex(x, y);
      // Plain floor with nothing laid on it or with a start mark: the cells on which something may
      // be put. The exit is added because it is an object and not an overlay.
      const bool placeable = !(a->cellFlags[c] & cellBlocked) && (a->cellFlags[c] & cellFree) &&
                             (a->overlayGrid[c] == overlayNone || a->overlayGrid[c] == overlayStart);
      const bool exit = ZS_obj_isa(a->objectGrid[c], level_exit_class().id());
      if (!placeable && !exit) continue;
      EXPECT_TRUE(seen[c]) << what << ": cell " << x << "," << y << " out of reach";
    }
  // Figures are checked as well, since one may stand on a cell that is not counted as placeable.
  for (i32 i = 0; i < ZS_vec_count(a->figures); ++i) {
    const auto* f = static_cast<const base*>(ZS_vec_at<ZS_objref>(a->figures, i));
    EXPECT_TRUE(seen[arena_cellIndex(static_cast<i32>(f->position[0]), static_cast<i32>(f->position[2]))])
        << what << ": figure " << i << " out of reach";
  }
}

void copyShipped(const kftest::TempFolder& dir, const std::string& name) {
  // The same file is copied again for the second number of players, and without overwriting that
  // would throw.
  std::filesystem::copy_file(std::string(KF_SOURCE_DIR "/data/levels/") + name, dir / name,
                             std::filesystem::copy_options::overwrite_existing);
}

TEST_F(LevelFiles, EveryCampaignLevelSetsUpWithEverythingInReach) {
  start(1, world_gameSingle);
  std::set<std::string> keys;
  for (i32 wi = 1; wi <= 4; ++wi)
    for (i32 li = 1; li <= 5; ++li) {
      const std::string name = "sp-" + std::to_string(wi) + "-" + std::to_string(li) + ".txt";
      copyShipped(dir, name);
      // Blocks and monsters fall differently with each seed, so three draws check more than one
      // lucky placement, and a failure can be repeated from the seed in its message.
      for (u32 seed : {1u, 77u, 4242u}) {
        ZXrandomSeed(seed);
        arena* a = load(name);
        EXPECT_EQ(a->worldIndex, wi - 1) << name;
        // Levels 1 and 2 of a world are 17 cells wide, 3 and 4 are 19, and 5 is 21.
        EXPECT_EQ(a->width, li <= 2 ? 17 : li <= 4 ? 19 : 21) << name;
        expectAllReachable(a, name + " seed " + std::to_string(seed));
        ZS_slotAs<void(ZS_object*)>(a, arena_slotClear)(a);
        ZS_obj_delete(a);
      }
      const std::string text = kftest::readFile(dir / name);
      // The crown belongs to Kill The King and must not turn up in a campaign level.
      EXPECT_EQ(text.find("u_krone"), std::string::npos) << name;
      // Gathers the monster and item keys of all twenty files for the check after the loops; the
      // counts behind the equals sign are not looked at.
      std::istringstream lines(text);
      for (std::string line; std::getline(lines, line);)
        if ((line.starts_with("g_") || line.starts_with("u_")) && line.find('=') != std::string::npos)
          keys.insert(line.substr(0, line.find('=')));
    }
  // Every monster kind and every item kind but the crown comes somewhere in the campaign.
  for (const char* key : {"g_ameise", "g_baer", "g_geist", "g_kanone", "g_kasper", "g_pac", "g_pengu", "g_pilz_gr",
                          "g_pilz_rt", "g_pupsy", "g_robot", "g_kroete", "g_schneem", "g_ei", "g_wizard",
                          "u_plusbombe", "u_plusexplo", "u_speedup", "u_fernzuender", "u_schild", "u_kick", "u_herz",
                          "u_geist", "u_slowmo", "u_extralive", "u_invert", "u_zeitraffer", "u_bomb", "u_zufall"})
    EXPECT_EQ(keys.count(key), 1u) << key;
}

TEST_F(LevelFiles, EveryArenaSetsUpForTwoAndEightPlayersInEveryMode) {
  for (i32 players : {2, 8}) {
    // A world is begun per number of players and serves all files and modes, so each arena is
    // cleared and deleted before the next load.
    start(players, world_gameLocal);
    for (i32 n = 1; n <= 20; ++n) {
      const std::string name = "mp-" + std::to_string(n) + ".txt";
      copyShipped(dir, name);
      for (i32 mode = 1; mode <= 5; ++mode) {
        w->mpMode = mode;
        // File, mode and players all enter the seed, so the placements vary but repeat from run to
        // run: file 3 in mode 2 with 8 players gets 93 + 14 + 8 = 115.
        ZXrandomSeed(static_cast<u32>(n * 31 + mode * 7 + players));
        arena* a = load(name);
        // Five arenas belong to each world: mp-1 to mp-5 to index 0, mp-6 to mp-10 to index 1.
        EXPECT_EQ(a->worldIndex, (n - 1) / 5) << name;
        expectAllReachable(a, name + " mode " + std::to_string(mode));
        ZS_slotAs<void(ZS_object*)>(a, arena_slotClear)(a);
        ZS_obj_delete(a);
      }
    }
    // The next number of players needs a new world, since the plan is read when the world begins.
    gameWorldEnd();
  }
}

// What a level file's text promises, read apart from the game's reader: the
// grid rows (top row first), the cells that draw a wall or a solid fixed
// decoration, and the faults of its lay-out that show without playing.
struct FileLayout {
  i32 size = 0;
  std::vector<std::string> rows;
  // Cells as (x, y) in the arena's own coordinates, so they can be looked up in its grids without
  // turning the rows round.
  std::set<std::pair<i32, i32>> solid;
  std::vector<std::string> faults;
  // The rows are stored from the top while y counts from the bottom: with size 17, y = 16 is row
  // 0.
  char at(i32 x, i32 y) const { return rows[static_cast<size_t>(size - 1 - y)][static_cast<size_t>(x)]; }
};

FileLayout readLayout(const std::string& text) {
  FileLayout f;
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // getline leaves the carriage return of a file with Windows line ends, and it would count as
    // one more character in a row.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  f.size = std::stoi(lines.at(4));
  struct Deko {
    // The same defaults as in the game's reader: one cell, solid, not destructible.
    i32 br = 1, ho = 1, collide = 1, explo = 0;
  } deko[10];
  size_t i = 5;
  // The first line without an equals sign ends the options; it is the empty line before the grid.
  for (; i < lines.size() && lines[i].find('=') != std::string::npos; ++i) {
    const std::string& l = lines[i];
    if (!l.starts_with("deko")) continue;
    // Skips "deko" and the digit, so deko3br leaves "br". Fields not named below, such as bit,
    // have no effect on the layout.
    const std::string field = l.substr(5, l.find('=') - 5);
    const i32 value = std::atoi(l.c_str() + l.find('=') + 1);
    Deko& d = deko[l[4] - '0'];
    if (field == "br") d.br = value;
    if (field == "ho") d.ho = value;
    if (field == "collide") d.collide = value != 0;
    if (field == "explo") d.explo = value;
  }
  // The extra 1 steps over the empty line.
  f.rows.assign(lines.begin() + static_cast<long>(i) + 1, lines.begin() + static_cast<long>(i) + 1 + f.size);
  std::set<std::pair<i32, i32>> claimed;
  auto where = [](i32 x, i32 y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
  for (i32 y = 0; y < f.size; ++y)
    for (i32 x = 0; x < f.size; ++x) {
      const char c = f.at(x, y);
      if (c == '#' || c == '*') f.solid.insert({x, y});
      // A barrier frees its eight neighbours in its first frame, so anything but floor beside it
      // would be opened up; the file has to keep them plain.
      if (c == '-' || c == '|')
        for (i32 dy = -1; dy <= 1; ++dy)
          for (i32 dx = -1; dx <= 1; ++dx)
            if ((dx || dy) && f.at(x + dx, y + dy) != '.')
              f.faults.push_back("barrier " + where(x, y) + " has '" + f.at(x + dx, y + dy) + "' beside it at " +
                                 where(x + dx, y + dy));
      // Destructible decorations are passed over, because their cells may open during play and so
      // cannot count as lasting walls.
      if (c < '1' || c > '9' || deko[c - '0'].explo) continue;
      const Deko& d = deko[c - '0'];
      for (i32 j = 0; j < d.ho; ++j)
        for (i32 k = 0; k < d.br; ++k) {
          // The footprint grows from the digit toward +x and -y, as in the arena.
          const std::pair cell{x + k, y - j};
          // Two faults are caught: a cell that another footprint has claimed, and one with
          // something else drawn in it. The digit's own cell is exempt from the second check, as j
          // and k are both 0 there.
          if (!claimed.insert(cell).second || ((j || k) && f.at(cell.first, cell.second) != '.'))
            f.faults.push_back("decoration " + std::string(1, c) + " at " + where(x, y) + " overlaps " +
                               where(cell.first, cell.second));
          if (d.collide) f.solid.insert(cell);
        }
    }
  return f;
}

// A shipped file in the game type its name tells (four players in a
// multiplayer arena), read, set up and run for its first frames.
arena* shippedAfterFirstFrames(const std::string& name, const kftest::TempFolder& dir, world*& w) {
  g_gameWorldPlan = GameWorldPlan{};
  g_gameWorldPlan.players = name.starts_with("sp") ? 1 : 4;
  g_gameWorldPlan.gameType = name.starts_with("sp") ? world_gameSingle : world_gameLocal;
  // w is a reference, so the caller's pointer follows the new world. The caller has to end that
  // world before it asks for the next file.
  w = gameWorldBegin();
  w->mpMode = 1;
  copyShipped(dir, name);
  ZXrandomSeed(5);
  // The bare name is looked up in the current folder, which must be dir, where the file was just
  // copied.
  auto* a = static_cast<arena*>(arena_create(name.c_str()));
  kftest::GameFrames frames;
  // Three frames take the barriers past their first one, in which they free their neighbours.
  for (i32 n = 0; n < 3; ++n) frames.step();
  return a;
}

std::vector<std::string> shippedNames() {
  std::vector<std::string> names;
  for (i32 n = 1; n <= 20; ++n) names.push_back("mp-" + std::to_string(n) + ".txt");
  for (i32 wi = 1; wi <= 4; ++wi)
    for (i32 li = 1; li <= 5; ++li) names.push_back("sp-" + std::to_string(wi) + "-" + std::to_string(li) + ".txt");
  return names;
}

// Every shipped file through the reader and its first frames: no cell that
// draws a wall or a solid decoration becomes walkable (a barrier frees its
// neighbours on its first frame), every pad has a partner, and no two
// footprints share a cell.
TEST_F(LevelFiles, EveryShippedFileKeepsItsWallsThroughTheFirstFrames) {
  for (const std::string& name : shippedNames()) {
    SCOPED_TRACE(name);
    const FileLayout layout = readLayout(kftest::readFile(KF_SOURCE_DIR "/data/levels/" + name));
    // Reported without ending the test, so one run lists the layout faults of all files.
    for (const std::string& fault : layout.faults) ADD_FAILURE() << fault;
    arena* a = shippedAfterFirstFrames(name, dir, w);
    ASSERT_EQ(a->width, layout.size);
    // Indexed by the overlay value itself, hence one place more than the last group's value.
    i32 pads[overlayTeleporterD + 1] = {};
    for (i32 c = 0; c < arena_gridCells; ++c)
      if (a->overlayGrid[c] >= overlayTeleporterA && a->overlayGrid[c] <= overlayTeleporterD) ++pads[a->overlayGrid[c]];
    // No pad of a group is fine and so are two or more; a single one would lead nowhere.
    for (i32 g = overlayTeleporterA; g <= overlayTeleporterD; ++g)
      EXPECT_NE(pads[g], 1) << "pad " << static_cast<char>('A' + g - overlayTeleporterA) << " has no partner";
    // The expectation comes from the file's text and the flags from the running arena, so a fault
    // in the game's reader cannot hide itself.
    for (auto [x, y] : layout.solid)
      EXPECT_TRUE(a->cellFlags[arena_cellIndex(x, y)] & cellBlocked)
          << "cell (" << x << ", " << y << "), solid in the file ('" << layout.at(x, y) << "'), is walkable";
    gameWorldEnd();
  }
}

// The way a hunting monster is led: from every cell with floor or a wall top
// to player 0's start, after the first frames and with the destructible
// blocks blown away, every step of the path (between its turning points) is
// one the step rule allows.
TEST_F(LevelFiles, EveryPathOnTheShippedFilesKeepsTheStepRule) {
  for (const std::string& name : shippedNames()) {
    SCOPED_TRACE(name);
    arena* a = shippedAfterFirstFrames(name, dir, w);
    // The blocks are taken out of the grid so that their cells do not stand in the way of a path.
    for (i32 x = 0; x < a->width; ++x)
      for (i32 y = 0; y < a->height; ++y)
        if (ZS_obj_isa(arena_objectAt(a, x, y), destructible_block_class().id())) arena_takeObject(a, x, y);
    const auto* p0 = static_cast<const base*>(a->players[0]);
    const gridCell target{static_cast<i32>(p0->position[0]), static_cast<i32>(p0->position[2])};
    i32 paths = 0;
    for (i32 x = 0; x < a->width; ++x)
      for (i32 y = 0; y < a->height; ++y) {
        // Tests the free flag alone, so wall tops that carry it are starting points too.
        if (!(a->cellFlags[arena_cellIndex(x, y)] & cellFree)) continue;
        ZS_vector path = nullptr;
        // 0 means that a path was found. Cells without one are passed over here, and the count
        // below sees to it that they are not the rule.
        if (findPath(a, x, y, 1, &target, 1, arena_gridCells, &path) == 0) ++paths;
        for (i32 i = 1; i < ZS_vec_count(path); ++i) {
          gridCell c = ZS_vec_at<gridCell>(path, i - 1);
          const gridCell to = ZS_vec_at<gridCell>(path, i);
          // The sign of the difference on each axis is the direction of a single step: from (2, 2)
          // to (5, 2) it is (1, 0).
          const i32 sx = (to.x > c.x) - (to.x < c.x), sy = (to.y > c.y) - (to.y < c.y);
          EXPECT_TRUE(sx == 0 || sy == 0) << "turning points in line";
          // Leaves before the walk below, which steps both axes together: for a difference of (3,
          // 1) it would pass the target by and not end.
          if (sx != 0 && sy != 0) break;
          // The path holds only its turning points, so the cells between two of them are walked
          // one by one and each step is checked from the cell it leaves to the one it enters.
          for (; c.x != to.x || c.y != to.y; c.x += sx, c.y += sy)
            EXPECT_TRUE(cellPassable(a->cellFlags[arena_cellIndex(c.x, c.y)],
                                     a->cellFlags[arena_cellIndex(c.x + sx, c.y + sy)], sx, sy, 1))
                << "from (" << x << ", " << y << "): the step from (" << c.x << ", " << c.y << ") by (" << sx
                << ", " << sy << ")";
        }
        // Removes all entries, since each starting cell begins with a path vector of its own.
        ZS_vec_shrink(&path, gridCellElem.words(), ZS_vec_count(path));
      }
    // Without this a search that finds nothing would pass, as there would be no step to check.
    EXPECT_GT(paths, 100) << "paths found";
    gameWorldEnd();
  }
}

}  // namespace
