// What the physics step reads of the arena: its size and its cell flags, and
// the height of the ground that the flags make.
#pragma once

#include "engine/script/classes/arena_base.h"

struct ZXarenaCells {
  const arena_base* arena;
  i32 width;   // cells in x, within 1 .. 21
  i32 height;  // cells in z

  bool inside(i32 x, i32 z) const { return x >= 0 && x < width && z >= 0 && z < height; }
  // Only for cells inside.
  u32 flags(i32 x, i32 z) const { return arena->cellFlags[arena_cellIndex(x, z)]; }
};

// The arena's size is taken within the grid, so that no cell outside the
// grid is ever read, whatever the arena's fields hold.
ZXarenaCells ZXarenaCellsOf(const arena_base& arena);

// The height at (fx, fz) within a cell with the flags (fx and fz from 0 to 1
// across the cell); y points down: a ramp rises by 0.75 towards its arrow,
// a blocked cell's top lies at -0.75, the floor at 0.
f32 ZXcellGroundHeight(u32 flags, f32 fx, f32 fz);
