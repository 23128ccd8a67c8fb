// The grid path search: breadth-first over the arena's cells from a start
// cell to the nearest of a list of target cells, answered as the cells where
// the way turns (both ends included).
#pragma once

#include "engine/script/classes/arena_base.h"
#include "engine/script/vectors.h"

// One cell of a path or a target list; grid y is the world's z.
struct gridCell {
  i32 x;
  i32 y;
};
// The element of a path vector: one word.
inline constexpr ZS_typeDesc<1> gridCellElem = ZS_plainDesc(1);

constexpr i32 findPath_maxTargets = 100;
constexpr i32 findPath_noTarget = -1;

// 1 when a figure may step from a cell with flags `from` into the neighbour
// with flags `to` by (stepX, stepY), one of the four unit steps: the entered
// cell needs a floor, a wall top only when blocked cells are allowed, and a
// change of level only along a ramp that rises toward the wall top.
i32 cellPassable(u32 from, u32 to, i32 stepX, i32 stepY, i32 blockedAllowed);

// The index of the nearest reachable target, or findPath_noTarget. On
// success the path is extended by the turning points from the start to the
// target; a target on the start cell answers its index and leaves the path
// alone. At most `searchLimit` cells are queued and expanded.
i32 findPath(const arena_base* arena, i32 startX, i32 startY, i32 targetCount, const gridCell* targets,
             i32 blockedAllowed, i32 searchLimit, ZS_vector* path);
