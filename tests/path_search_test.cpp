// The grid path search on small fixture grids, and the step rule.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/debug/hooks.h"
#include "game/figures/path_search.h"
#include "tests/support/crash_box.h"

namespace {

// Row y of the rows, character x: '.' floor, '#' wall block, ' ' no floor,
// '^' 'v' '>' '<' ramps rising toward +y, -y, +x, -x.
arena_base gridFrom(const std::vector<const char*>& rows) {
  arena_base a{};
  a.height = static_cast<i32>(rows.size());
  a.width = static_cast<i32>(std::strlen(rows[0]));
  i32 y = 0;
  for (const char* row : rows) {
    for (i32 x = 0; row[x] != '\0'; ++x) {
      u32 f = 0;
      switch (row[x]) {
        case '.': f = cellFree; break;
        case '#': f = cellFree | cellBlocked; break;
        case '^': f = cellFree | cellArrowUp; break;
        case 'v': f = cellFree | cellArrowDown; break;
        case '>': f = cellFree | cellArrowRight; break;
        case '<': f = cellFree | cellArrowLeft; break;
        default: break;
      }
      a.cellFlags[arena_cellIndex(x, y)] = f;
    }
    ++y;
  }
  return a;
}

std::vector<std::pair<i32, i32>> cells(ZS_vector path) {
  std::vector<std::pair<i32, i32>> out;
  for (i32 i = 0; i < ZS_vec_count(path); ++i) {
    const gridCell& c = ZS_vec_at<gridCell>(path, i);
    out.emplace_back(c.x, c.y);
  }
  return out;
}

using Path = std::vector<std::pair<i32, i32>>;

struct SearchCase {
  const char* name;
  std::vector<const char*> rows;
  gridCell start;
  std::vector<gridCell> targets;
  i32 blockedAllowed;
  i32 limit;
  i32 result;
  Path path;
};

TEST(PathSearch, FixtureGrids) {
  const std::vector<SearchCase> cases = {
      {"corridor", {"#########", "#########", "#########", "#########", "#########", "#........", "#########"},
       {2, 5}, {{7, 5}}, 0, 441, 0, {{2, 5}, {7, 5}}},
      {"L-shaped way", {"######", "#....#", "####.#", "####.#"}, {1, 1}, {{4, 3}}, 0, 441, 0,
       {{1, 1}, {4, 1}, {4, 3}}},
      {"the nearer target wins whatever its index", {".....", ".....", ".....", ".....", "....."}, {2, 2},
       {{2, 0}, {3, 2}}, 1, 441, 1, {{2, 2}, {3, 2}}},
      {"equal distance: -x first", {".....", ".....", ".....", ".....", "....."}, {2, 2},
       {{2, 3}, {3, 2}, {2, 1}, {1, 2}}, 1, 441, 3, {{2, 2}, {1, 2}}},
      {"equal distance: -y before +x", {".....", ".....", ".....", ".....", "....."}, {2, 2},
       {{2, 3}, {3, 2}, {2, 1}}, 1, 441, 2, {{2, 2}, {2, 1}}},
      {"equal distance: +x before +y", {".....", ".....", ".....", ".....", "....."}, {2, 2},
       {{2, 3}, {3, 2}}, 1, 441, 1, {{2, 2}, {3, 2}}},
      {"no target within the search limit",
       {".....................", ".....................", ".....................", ".....................",
        ".....................", ".....................", ".....................", "....................."},
       {0, 0}, {{20, 7}}, 1, 30, -1, {}},
      {"a limit of one cell expands nothing", {"..."}, {0, 0}, {{1, 0}}, 1, 1, -1, {}},
      {"over a wall top between two ramps when allowed", {">#<"}, {0, 0}, {{2, 0}}, 1, 441, 0, {{0, 0}, {2, 0}}},
      {"not over the wall top when not allowed", {">#<"}, {0, 0}, {{2, 0}}, 0, 441, -1, {}},
      {"not across a cell without floor", {"> <"}, {0, 0}, {{2, 0}}, 1, 441, -1, {}},
      {"not up a wall without a ramp", {".#."}, {0, 0}, {{2, 0}}, 1, 441, -1, {}},
      // The search reaches the wall top (2, 2) up the ramp at (3, 2); the cell
      // of the same depth on the -x side comes first in the way back's order,
      // but a figure cannot step from it onto the wall top: the way goes up the ramp.
      {"the way back takes the first cell of the expected depth it can step from", {".....", "..#..", "..#<."},
       {2, 0}, {{2, 2}}, 1, 441, 0, {{2, 0}, {3, 0}, {3, 2}, {2, 2}}},
      // The wall top (0, 1), up the ramp from the start, has the depth of the
      // floor cell (1, 2) and comes first; the way does not drop from it onto
      // the floor at (1, 1).
      {"and does not drop from a wall top onto floor", {"###.", "#..#", "v.#."}, {0, 2}, {{2, 1}}, 1, 441, 0,
       {{0, 2}, {1, 2}, {1, 1}, {2, 1}}},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    arena_base a = gridFrom(c.rows);
    ZS_vector path = nullptr;
    const i32 got = findPath(&a, c.start.x, c.start.y, static_cast<i32>(c.targets.size()), c.targets.data(),
                             c.blockedAllowed, c.limit, &path);
    EXPECT_EQ(got, c.result);
    EXPECT_EQ(cells(path), c.path);
    ZS_vec_shrink(&path, gridCellElem.words(), ZS_vec_count(path));
  }
}

TEST(PathSearch, TargetOnTheStartLeavesThePathAlone) {
  arena_base a = gridFrom({"....", "....", "...."});
  ZS_vector path = nullptr;
  ZS_vec_grow(&path, gridCellElem.words(), 1);
  ZS_vec_at<gridCell>(path, 0) = {9, 9};
  const gridCell targets[] = {{3, 2}, {1, 1}, {0, 0}};
  EXPECT_EQ(findPath(&a, 1, 1, 3, targets, 1, 441, &path), 1);
  EXPECT_EQ(cells(path), (Path{{9, 9}}));
  // The path is extended, not replaced, by a later search.
  EXPECT_EQ(findPath(&a, 0, 0, 1, targets, 1, 441, &path), 0);
  EXPECT_EQ(cells(path), (Path{{9, 9}, {0, 0}, {0, 1}, {3, 1}, {3, 2}}));
  ZS_vec_shrink(&path, gridCellElem.words(), ZS_vec_count(path));
}

// The step rule: over blocked or not on both sides, the four steps and the
// four ramp bits.
TEST(PathSearch, CellPassableTruthTable) {
  struct Step {
    i32 x, y;
  };
  const Step steps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  const u32 ramps[4] = {cellArrowRight, cellArrowLeft, cellArrowUp, cellArrowDown};
  for (i32 s = 0; s < 4; ++s) {
    SCOPED_TRACE(s);
    const Step st = steps[s];
    for (i32 allowed = 0; allowed <= 1; ++allowed) {
      // No floor in the entered cell: never.
      EXPECT_EQ(cellPassable(cellFree, 0, st.x, st.y, allowed), 0);
      EXPECT_EQ(cellPassable(cellFree | cellBlocked, cellBlocked, st.x, st.y, allowed), 0);
      // Same level: always, whatever the ramps; onto a wall top only when allowed.
      for (u32 r : ramps) {
        EXPECT_EQ(cellPassable(cellFree | r, cellFree, st.x, st.y, allowed), 1);
        EXPECT_EQ(cellPassable(cellFree | cellBlocked, cellFree | cellBlocked | r, st.x, st.y, allowed), allowed);
      }
    }
    for (i32 r = 0; r < 4; ++r) {
      SCOPED_TRACE(r);
      // Up: the cell left must rise toward the step.
      EXPECT_EQ(cellPassable(cellFree | ramps[r], cellFree | cellBlocked, st.x, st.y, 1), r == s ? 1 : 0);
      EXPECT_EQ(cellPassable(cellFree | ramps[r], cellFree | cellBlocked, st.x, st.y, 0), 0);
      // Down: the cell entered must rise toward the wall top, against the step.
      const i32 against = s ^ 1;
      EXPECT_EQ(cellPassable(cellFree | cellBlocked, cellFree | ramps[r], st.x, st.y, 0), r == against ? 1 : 0);
      // The ramp bit on the wall top itself does not count.
      EXPECT_EQ(cellPassable(cellFree | cellBlocked | ramps[r], cellFree, st.x, st.y, 1), 0);
    }
  }
}

}  // namespace
