// The arena's grid and round services on fixture arenas: objects and bombs
// in cells, the figures of a cell, the random free cell, the item timers and
// the round time, the event lists, the clean-up, a player leaving, the
// keep-free marker and the crown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/script/shared_ops.h"
#include "engine/text/translations.h"
#include "game/arena/arena.h"
#include "game/arena/keep_free_marker.h"
#include "game/figures/crown_follower.h"
#include "game/network/chat_window.h"
#include "game/world/world.h"
#include "tests/support/crash_box.h"
#include "tests/support/game_world.h"
#include "tests/support/temp_folder.h"

namespace {

// Gives each test a fresh world planned for five players and a small fixture arena, and ends the
// world afterwards. here is built from dir, so dir has to stay declared before it.
class Arena : public ::testing::Test {
 protected:
  kftest::TempFolder dir;
  kftest::ScopedCurrentFolder here{dir.path()};
  world* w = nullptr;
  arena* a = nullptr;
  // The clock handed to the objects, in milliseconds; step moves it on and nothing sets it back
  // within a test.
  i32 time = 10000;

  void SetUp() override {
    g_gameWorldPlan = GameWorldPlan{};
    g_gameWorldPlan.players = 5;
    w = gameWorldBegin();
    // Seven cells wide and five high: floor from (1, 1) to (5, 3) with pillars at (2, 2) and (4,
    // 2).
    a = fixtureArena({"#######", "#.....#", "#.#.#.#", "#.....#", "#######"});
  }
  void TearDown() override { gameWorldEnd(); }
  // A bare base object at a position; the defaults put it in the middle of cell (0, 0).
  base* thing(f32 x = 0.5f, f32 y = 0.0f, f32 z = 0.5f) {
    auto* b = static_cast<base*>(ZS_obj_create(base_class()));
    const f32 p[3] = {x, y, z};
    base_init(b, 0, p, 0.0f);
    return b;
  }
  // All objects share the one clock, so stepping two objects in turn puts 200 ms between two steps
  // of the same one.
  void step(ZS_object* obj, i32 ms = 100) { ZS_obj_step(obj, time += ms); }
};

TEST_F(Arena, ObjectsAndBombsKeepTheFreeAndBombBitsInStep) {
  const i32 c = arena_cellIndex(1, 1);
  arena_setObject(a, 1, 1, nullptr);
  // From here on the flags are compared whole, so a stray bit left behind by a call would fail
  // too.
  EXPECT_EQ(a->cellFlags[c], cellFree) << "a null object changes nothing";
  EXPECT_EQ(arena_takeObject(a, 1, 1), nullptr);
  EXPECT_EQ(a->cellFlags[c], cellFree) << "taking from an empty cell leaves the flags";
  base* block = thing();
  arena_setObject(a, 1, 1, block);
  EXPECT_EQ(a->cellFlags[c], 0u);
  EXPECT_EQ(arena_objectAt(a, 1, 1), block);
  EXPECT_EQ(arena_takeObject(a, 1, 1), block);
  EXPECT_EQ(a->cellFlags[c], cellFree);

  base* bomb = thing();
  // Storing a bomb and marking it are two steps: arena_setBomb puts the object in the grid,
  // arena_markBomb swaps cellFree for cellBomb. Marking with null in between has to leave the cell
  // free.
  arena_setBomb(a, 1, 1, bomb);
  EXPECT_EQ(a->cellFlags[c], cellFree) << "setBomb never touches the flags";
  arena_markBomb(a, 1, 1, nullptr);
  EXPECT_EQ(a->cellFlags[c], cellFree);
  arena_markBomb(a, 1, 1, bomb);
  EXPECT_EQ(a->cellFlags[c], cellBomb);
  EXPECT_EQ(arena_bombAt(a, 1, 1), bomb);
  EXPECT_EQ(arena_takeBomb(a, 1, 1), bomb);
  EXPECT_EQ(a->cellFlags[c], cellFree);
  EXPECT_EQ(arena_bombAt(a, 1, 1), nullptr);

  // Reads outside the field are null; the barrier-arm grid stores nothing there.
  arena_setObject(a, 8, 8, block);
  // Cell (8, 8) lies outside the 7 x 5 field but inside the grids, whose indexes run from 0 to 20,
  // so these writes are no fatal error.
  arena_setCellRef(a, 8, 8, block);
  EXPECT_EQ(arena_objectAt(a, 8, 8), nullptr);
  EXPECT_EQ(arena_bombAt(a, -1, 2), nullptr);
  EXPECT_EQ(arena_cellRef(a, 8, 8), nullptr);
  arena_setCellRef(a, 2, 3, block);
  EXPECT_EQ(arena_cellRef(a, 2, 3), block);
  // The grid's reference does not keep the object alive, and a reader gets null instead of a
  // dangling pointer.
  ZS_obj_delete(block);
  EXPECT_EQ(arena_cellRef(a, 2, 3), nullptr) << "a deleted object reads as null";
}

TEST_F(Arena, AGridIndexOutsideTheGridsIsFatal) {
  // The statement runs in a child process, since the fatal error ends it with code 250. The crash
  // box is sent to stderr, where the pattern looks for the index and the grid size 21.
  EXPECT_EXIT(
      {
        KFcrashBoxToStderr();
        arena_setCellFlags(a, 21, 0, 0);
      },
      ::testing::ExitedWithCode(250), "ZS_index=21\\(21\\)");
  EXPECT_EXIT(
      {
        KFcrashBoxToStderr();
        arena_takeObject(a, 0, -1);
      },
      ::testing::ExitedWithCode(250), "ZS_index=-1\\(21\\)");
}

// A figure on a border belongs to both cells: x = 2.0 is found in (1, 1) and in (2, 1). The one at
// y = -0.75 is found when sunkFlag is 1 and passed over when it is 0, although it stands in the
// same cell.
TEST_F(Arena, FiguresOfACellByHeightBordersAndDeletion) {
  base* walker = thing(2.0f, 0.0f, 1.5f);    // on the border of cells 1 and 2
  base* sunk = thing(1.5f, -0.75f, 1.5f);   // a monster in a wall
  base* other = thing(3.5f, 0.0f, 3.5f);
  for (base* f : {walker, sunk, other}) arena_addFigure(a, f);
  // Collects a cell's figures; the cursor starts at 0 and is moved on by arena_nextFigureInCell
  // until that returns null.
  auto all = [&](i32 x, i32 y, i32 sunkFlag) {
    std::vector<ZS_object*> found;
    i32 cursor = 0;
    while (ZS_object* f = arena_nextFigureInCell(a, &cursor, x, y, sunkFlag)) found.push_back(f);
    return found;
  };
  EXPECT_EQ(all(1, 1, 0), std::vector<ZS_object*>{walker});
  EXPECT_EQ(all(2, 1, 0), std::vector<ZS_object*>{walker});
  EXPECT_EQ(all(1, 1, 1), std::vector<ZS_object*>{sunk});
  EXPECT_TRUE(all(9, 9, 0).empty());
  ZS_obj_delete(walker);
  EXPECT_EQ(all(3, 3, 0), std::vector<ZS_object*>{other});
  // The list was walker, sunk, other. With walker gone the walk leaves two entries, other and then
  // sunk, so a figure's index is not stable across a walk.
  ASSERT_EQ(ZS_vec_count(a->figures), 2);
  EXPECT_EQ(ZS_vec_at<ZS_objref>(a->figures, 0), other) << "the last entry took the deleted one's place";
}

TEST_F(Arena, TheRandomFreeCellNeedsAFreeNeighbourOnBothAxes) {
  // Only (1, 1) .. (5, 3) are floor; the pillars at (2, 2) and (4, 2) leave
  // (3, 2) without a free neighbour to the left or right.
  ZXrandomSeed(7);
  // The start values show what was written: x and z of -1 would fail the range check if no cell
  // were found, and y = 9 must come through unchanged.
  for (int run = 0; run < 50; ++run) {
    f32 p[3] = {-1.0f, 9.0f, -1.0f};
    arena_randomFreeCell(a, p);
    EXPECT_EQ(p[1], 9.0f) << "y is left alone";
    const i32 x = static_cast<i32>(p[0]), y = static_cast<i32>(p[2]);
    ASSERT_TRUE(x >= 1 && x <= 5 && y >= 1 && y <= 3) << p[0] << "," << p[2];
    EXPECT_EQ(p[0], x + 0.5f);
    EXPECT_FALSE(x == 3 && y == 2) << "no free neighbour below or above";
    EXPECT_EQ(a->cellFlags[arena_cellIndex(x, y)] & cellBlocked, 0u);
  }
  // The draws: x then y, each the generator's next value; a seed replays them.
  i32 x = 0, y = 0;
  // Looks for a seed whose first two draws name a floor cell other than (3, 2), so that the cell
  // can be foretold. Seeding again before leaving rewinds the generator, because the search has
  // used up those two draws.
  for (u32 seed = 1;; ++seed) {
    ZXrandomSeed(seed);
    x = ZXrandom() % a->width;
    y = ZXrandom() % a->height;
    if (x >= 1 && x <= 5 && y >= 1 && y <= 3 && !(x == 3 && y == 2) && !(y == 2 && x % 2 == 0)) {
      ZXrandomSeed(seed);
      break;
    }
  }
  f32 p[3] = {0, 0, 0};
  arena_randomFreeCell(a, p);
  EXPECT_EQ(p[0], x + 0.5f);
  EXPECT_EQ(p[2], y + 0.5f);
  // No free cell at all: the position stays after 200 tries.
  arena* walls = fixtureArena({"###", "###", "###"});
  // Three different start values, so that a position written in spite of the failure would show.
  f32 q[3] = {4.0f, 5.0f, 6.0f};
  arena_randomFreeCell(walls, q);
  EXPECT_EQ(q[0], 4.0f);
  EXPECT_EQ(q[2], 6.0f);
}

// A second start adds to a running timer: 15 s and 15 s make 30 s. Slow and fast exclude each
// other, while the invert timer runs beside them.
TEST_F(Arena, ItemTimersRunDownAndReplaceEachOther) {
  // The type given to ZS_slotAs is the signature the slot is called with, so it must match the
  // slot's function.
  ZS_slotAs<void(ZS_object*)>(a, arena_slotStartSlowMonsters)(a);
  EXPECT_EQ(a->slowMonsterTimer, 10.0f);
  ZS_slotAs<void(ZS_object*)>(a, arena_slotStartFastMonsters)(a);
  EXPECT_EQ(a->slowMonsterTimer, 0.0f) << "the speed-up ends the slow-down";
  EXPECT_EQ(a->fastMonsterTimer, 15.0f);
  ZS_slotAs<void(ZS_object*)>(a, arena_slotStartFastMonsters)(a);
  EXPECT_EQ(a->fastMonsterTimer, 30.0f);
  ZS_slotAs<void(ZS_object*)>(a, arena_slotToggleInvert)(a);
  EXPECT_EQ(a->invertTimer, 15.0f);
  // The arena's first step counts no time, so two steps of 100 ms take 0.1 s off: 30 becomes 29.9
  // and 15 becomes 14.9.
  step(a);
  step(a);
  EXPECT_FLOAT_EQ(a->fastMonsterTimer, 29.9f);
  EXPECT_FLOAT_EQ(a->invertTimer, 14.9f);
  EXPECT_TRUE(ZS_slotAs<i32(ZS_object*)>(a, arena_slotFastMonstersActive)(a));
  EXPECT_FALSE(ZS_slotAs<i32(ZS_object*)>(a, arena_slotSlowMonstersActive)(a));
  // Less than one step's 0.1 s, so a plain subtraction would end at -0.05.
  a->invertTimer = 0.05f;
  step(a);
  EXPECT_EQ(a->invertTimer, 0.0f) << "never below 0";
}

// Three steps count 0, 0.1 and 0.1 s, which is more than the 0.15 s of the round. The time left is
// held at 0 and the player's reference stays. The reset slot fills roundTimeLeft from roundTime
// again.
TEST_F(Arena, MultiplayerRoundTimeStopsAtZeroAndNobodyDies) {
  a->roundTime = a->roundTimeLeft = 0.15f;
  base* figure = thing(1.5f, 0.0f, 1.5f);
  ZS_objref_assign(&a->players[0], figure);
  step(a);
  step(a);
  step(a);
  EXPECT_EQ(a->roundTimeLeft, 0.0f);
  EXPECT_EQ(a->players[0], figure);
  ZS_slotAs<void(ZS_object*)>(a, arena_slotResetRoundTime)(a);
  EXPECT_FLOAT_EQ(a->roundTimeLeft, 0.15f);
}

TEST_F(Arena, EventListsAreKeptOnlyInNetworkGames) {
  const f32 p[3] = {1, 2, 3};
  // Each pass offers one event of each kind to the same lists. Their counts of 1 afterwards mean
  // that the single and local games dropped theirs and the LAN game kept its own.
  for (i32 type : {world_gameSingle, world_gameLocal, world_gameLan}) {
    w->gameType = type;
    ZS_slotAs<void(ZS_object*, i32, i32, i32, i32, i32, i32)>(a, arena_slotRecordBombEvent)(a, 1, 2, 3, 4, 5, 1);
    ZS_slotAs<void(ZS_object*, i32, i32)>(a, arena_slotRecordExplodeEvent)(a, 1, 2);
    ZS_slotAs<void(ZS_object*, const f32*)>(a, arena_slotRecordBombPosition)(a, p);
  }
  ASSERT_EQ(ZS_vec_count(a->bombEvents), 1);
  ASSERT_EQ(ZS_vec_count(a->explodeEvents), 1);
  ASSERT_EQ(ZS_vec_count(a->bombPositions), 1);
  const arena_bombEvent& e = ZS_vec_at<arena_bombEvent>(a->bombEvents, 0);
  // The fourth value passed is hold and the last is what; the distinct numbers would show a
  // mixed-up order.
  EXPECT_EQ(e.hold, 4);
  EXPECT_EQ(e.what, 1);
  EXPECT_EQ(ZS_vec_at<arena_bombPosition>(a->bombPositions, 0).position[2], 3.0f);
  EXPECT_EQ(ZS_vec_count(a->blockEvents), 0);
}

TEST_F(Arena, ClearObjectsDeletesWhatTheArenaHoldsOnceEach) {
  base* block = thing();
  base* bomb = thing();
  base* debris = thing();
  base* figure = thing();
  arena_setObject(a, 1, 1, block);
  arena_setBomb(a, 3, 1, bomb);
  arena_addObject(a, debris);
  // The block is now in the grid and in the list. The count falls by exactly four, for block,
  // bomb, debris and figure, so the second reference must not lead to a second deletion.
  arena_addObject(a, block);   // held twice
  arena_addObject(a, nullptr); // ignored
  arena_addFigure(a, figure);
  EXPECT_EQ(ZS_vec_count(a->objectList), 2);
  const i32 before = ZS_obj_count();
  ZS_slotAs<void(ZS_object*)>(a, arena_slotClear)(a);
  EXPECT_EQ(ZS_obj_count(), before - 4);
  EXPECT_EQ(arena_objectAt(a, 1, 1), nullptr);
  // arena_setObject cleared cellFree when the block was placed, and clearing does not give it
  // back.
  EXPECT_EQ(a->cellFlags[arena_cellIndex(1, 1)], 0u) << "the flags are the grid's, not the clean-up's";
  ZS_obj_delete(a);
  EXPECT_EQ(w->arena, nullptr);
}

// Players are addressed by index, so a leaving player's record is marked with left and not
// removed; removing it would move records 3 and 4 down by one.
TEST_F(Arena, APlayerWhoLeavesKeepsEveryRecordInItsPlace) {
  record_reader* readers[5];
  for (i32 i = 0; i < 5; ++i) {
    readers[i] = recordReader(i, 1.5f + i, 1.5f);
    ZS_objref_assign(&a->players[i], readers[i]);
    arena_addFigure(a, readers[i]);
  }
  // A mark to recognise record 4 by after the removals.
  ZS_vec_at<player_record>(w->players, 4).joinTag = 44;
  arena_removePlayerSlot(a, 2);
  // 8 and -1 name no player and must change nothing.
  arena_removePlayerSlot(a, 8);
  arena_removePlayerSlot(a, -1);
  EXPECT_EQ(a->players[2], nullptr);
  EXPECT_EQ(a->players[3], readers[3]);
  ASSERT_EQ(ZS_vec_count(w->players), 5);
  EXPECT_EQ(ZS_vec_at<player_record>(w->players, 2).left, 1);
  EXPECT_EQ(ZS_vec_at<player_record>(w->players, 4).left, 0);
  EXPECT_EQ(ZS_vec_at<player_record>(w->players, 4).joinTag, 44);
  // Player 2 is no longer stepped, so record 2 stays at 0 while record 4 reaches 3 after three
  // steps of its reader.
  for (int frame = 0; frame < 3; ++frame)
    for (i32 i : {0, 1, 3, 4}) step(readers[i]);
  EXPECT_EQ(ZS_vec_at<player_record>(w->players, 4).roundKills, 3) << "each reads its own record";
  EXPECT_EQ(ZS_vec_at<player_record>(w->players, 2).roundKills, 0);
}

// A chat message is the sender's line, ended by the translated ":", and the text's.
TEST_F(Arena, AChatLineNamesItsSenderWithTheTranslatedColon) {
  ZXlocaleForgetTexts();
  ZXlocaleLoadTexts();  // no archive: no translations of its own
  const char pairs[] = "\":\" \" sagt:\"";
  // The pair is the text ":" and its translation " sagt:". The size leaves out the terminating
  // zero.
  ZXlocaleParseTexts(pairs, sizeof pairs - 1);
  arena_showChatLine(a, ZS_str_temp("ANNA", 4), ZS_str_temp("hallo", 5));
  ZXlocaleForgetTexts();
  auto* chat = static_cast<chat_window*>(static_cast<ZS_object*>(a->chatWindow));
  ASSERT_NE(chat, nullptr);
  // The text is built from the stored length, so it does not depend on a terminator. The newest
  // message stands in the last two lines.
  const auto text = [&](i32 i) { return std::string(chat->lines[i].text, chat->lines[i].length); };
  EXPECT_EQ(text(chat_window_lineCount - 2), "ANNA sagt:");
  EXPECT_EQ(text(chat_window_lineCount - 1), "hallo");
}

// The order matters: arena_setObject takes cellFree away, and the flags are then overwritten with
// cellBlocked alone. One step of the marker must both set cellFree and drop cellBlocked, and take
// the marker out of the grid.
TEST_F(Arena, TheKeepFreeCellIsFreeFloorAfterTheFirstFrame) {
  ZS_object* marker = keep_free_marker_create(3, 1);
  arena_setCellFlags(a, 3, 1, cellFree | cellBlocked);
  arena_setObject(a, 3, 1, marker);
  arena_setCellFlags(a, 3, 1, cellBlocked);  // marked blocked later, as by a barrier
  step(marker);
  EXPECT_EQ(a->cellFlags[arena_cellIndex(3, 1)], cellFree);
  EXPECT_EQ(arena_objectAt(a, 3, 1), nullptr);
}

TEST_F(Arena, TheCrownRidesAboveItsOwnerAndGoesAfterIt) {
  base* owner = thing(2.5f, -0.75f, 3.5f);
  auto* crown = static_cast<crown_follower*>(crown_follower_create(owner));
  EXPECT_EQ(crown->model, crown_follower_model);
  step(crown);
  EXPECT_EQ(crown->position[0], 2.5f);
  // One unit less than the owner's y: -0.75 - 1 = -1.75. x and z are the owner's own.
  EXPECT_EQ(crown->position[1], -1.75f);
  EXPECT_EQ(crown->position[2], 3.5f);
  const i32 count = ZS_obj_count();
  ZS_obj_delete(owner);
  step(crown);
  // Two objects are gone: the owner, deleted here, and the crown, which deletes itself in its next
  // step once its owner no longer exists.
  EXPECT_EQ(ZS_obj_count(), count - 2);
}

}  // namespace
