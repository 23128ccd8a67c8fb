#include "game/figures/path_search.h"

#include "engine/script/objects.h"

namespace {

// The marks are kept in a bordered grid: cell (x, y) at (x + 1, y + 1).
constexpr i32 markSide = 32;
constexpr i32 markBorder = -1;   // the border and every queued cell
constexpr i32 markTarget = -2;   // target i is marked markTarget - i
constexpr i32 queueSize = arena_gridCells;

struct queueEntry {
  i32 x;
  i32 y;
  i32 depth;
};

i32& markAt(i32 (&marks)[markSide * markSide], i32 x, i32 y) {
  ZS_index_check(x, markSide);
  ZS_index_check(y, markSide);
  return marks[x * markSide + y];
}

[[noreturn]] void pathDamaged(i32 depth, const i32 (&around)[4]) {
  ZS_error_begin();
  ZS_error_text("path damaged ");
  ZS_error_num(depth);
  for (i32 mark : around) {
    ZS_error_text("/");
    ZS_error_num(mark);
  }
  ZS_error_raise();
}

// Walks back from the target (tx, ty) over falling depths to the start and
// appends the turning points, start first, to the path. Of the neighbours of
// the expected depth it takes the first from which the step into the current
// cell is allowed: one of the same depth beside a wall top may lie below it
// (the cell the search came through is always among them).
void walkBack(const arena_base* arena, i32 blockedAllowed, i32 (&marks)[markSide * markSide], i32 tx, i32 ty,
              i32 depth, ZS_vector* path) {
  static constexpr i32 order[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  gridCell way[queueSize];
  i32 count = 0;
  way[count++] = {tx, ty};
  i32 x = tx;
  i32 y = ty;
  i32 lastStep = -1;
  while (depth > 0) {
    i32 around[4];
    i32 step = -1;
    for (i32 k = 0; k < 4; ++k) {
      around[k] = markAt(marks, x + order[k][0], y + order[k][1]);
      if (step >= 0 || around[k] != depth) continue;
      // Marked cells lie inside the field: the border is never taken from the queue.
      const u32 from = arena->cellFlags[arena_cellIndex(x + order[k][0] - 1, y + order[k][1] - 1)];
      const u32 to = arena->cellFlags[arena_cellIndex(x - 1, y - 1)];
      if (cellPassable(from, to, -order[k][0], -order[k][1], blockedAllowed)) step = k;
    }
    if (step < 0) pathDamaged(depth, around);
    x += order[step][0];
    y += order[step][1];
    if (step == lastStep) {
      way[count - 1] = {x, y};
    } else {
      ZS_index_check(count, queueSize);
      way[count++] = {x, y};
    }
    lastStep = step;
    --depth;
  }
  i32 first = ZS_vec_count(*path);
  ZS_vec_grow(path, gridCellElem.words(), count);
  for (i32 i = 0; i < count; ++i) {
    const gridCell& c = way[count - 1 - i];
    ZS_vec_at<gridCell>(*path, first + i) = {c.x - 1, c.y - 1};
  }
}

}  // namespace

i32 cellPassable(u32 from, u32 to, i32 stepX, i32 stepY, i32 blockedAllowed) {
  if (!(to & cellFree)) return 0;
  if ((to & cellBlocked) && !blockedAllowed) return 0;
  if ((from & cellBlocked) == (to & cellBlocked)) return 1;
  // A change of level: up a ramp that rises toward the wall top, or down from
  // the wall top onto a ramp that rises toward it.
  bool fromWall = (from & cellBlocked) != 0;
  u32 ramp = 0;
  if (stepX > 0) ramp = fromWall ? (to & cellArrowLeft) : (from & cellArrowRight);
  else if (stepX < 0) ramp = fromWall ? (to & cellArrowRight) : (from & cellArrowLeft);
  else if (stepY > 0) ramp = fromWall ? (to & cellArrowDown) : (from & cellArrowUp);
  else if (stepY < 0) ramp = fromWall ? (to & cellArrowUp) : (from & cellArrowDown);
  return ramp != 0 ? 1 : 0;
}

i32 findPath(const arena_base* arena, i32 startX, i32 startY, i32 targetCount, const gridCell* targets,
             i32 blockedAllowed, i32 searchLimit, ZS_vector* path) {
  i32 marks[markSide * markSide] = {};
  const i32 w = arena->width;
  const i32 h = arena->height;
  // The border lies inside the mark grid and the cells inside the flag grid;
  // past these checks every neighbour of a queued cell does too.
  ZS_index_check(w, arena_gridSide + 1);
  ZS_index_check(h, arena_gridSide + 1);
  for (i32 x = 0; x <= w + 1; ++x) {
    marks[x * markSide] = markBorder;
    marks[x * markSide + h + 1] = markBorder;
  }
  for (i32 y = 0; y <= h + 1; ++y) {
    marks[y] = markBorder;
    marks[(w + 1) * markSide + y] = markBorder;
  }
  // A walker off the field finds no way (its neighbours lie outside the grids).
  if (startX < 0 || startX >= w || startY < 0 || startY >= h) return findPath_noTarget;
  const i32 sx = startX + 1;
  const i32 sy = startY + 1;
  for (i32 i = 0; i < targetCount; ++i) {
    ZS_index_check(i, findPath_maxTargets);
    // A target outside the field (no figure stands there) is never reached;
    // marked, it would lead the search onto the border.
    const gridCell t = targets[i];
    if (t.x >= 0 && t.x < w && t.y >= 0 && t.y < h) marks[(t.x + 1) * markSide + t.y + 1] = markTarget - i;
    if (targets[i].x == startX && targets[i].y == startY) return i;
  }

  // Neighbours in the order -x, -y, +x, +y.
  static constexpr i32 stepX[4] = {-1, 0, 1, 0};
  static constexpr i32 stepY[4] = {0, -1, 0, 1};
  queueEntry queue[queueSize];
  i32 queued = 0;
  queue[queued++] = {sx, sy, 1};
  marks[sx * markSide + sy] = markBorder;
  for (i32 next = 0; next < queued; ++next) {
    const queueEntry e = queue[next];
    marks[e.x * markSide + e.y] = e.depth;
    if (queued >= searchLimit) continue;
    const u32 from = arena->cellFlags[arena_cellIndex(e.x - 1, e.y - 1)];
    for (i32 k = 0; k < 4; ++k) {
      const i32 nx = e.x + stepX[k];
      const i32 ny = e.y + stepY[k];
      i32& mark = marks[nx * markSide + ny];
      if (mark != 0 && mark > markTarget) continue;
      const u32 to = arena->cellFlags[arena_cellIndex(nx - 1, ny - 1)];
      if (!cellPassable(from, to, stepX[k], stepY[k], blockedAllowed)) continue;
      if (mark <= markTarget) {
        const i32 target = markTarget - mark;
        walkBack(arena, blockedAllowed, marks, nx, ny, e.depth, path);
        return target;
      }
      ZS_index_check(queued, queueSize);
      queue[queued++] = {nx, ny, e.depth + 1};
      mark = markBorder;
    }
  }
  return findPath_noTarget;
}
