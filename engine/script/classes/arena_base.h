// arena_base: the root class of the arena. It holds what the engine reads of
// the playing field (the physics step): the size in cells and the cell flags.
// The arena class of the game appends its own fields after these.
#pragma once

#include "engine/script/objects.h"

// Every grid of the arena is 21 x 21 entries, whatever the arena's size;
// cell (x, y) is entry x * 21 + y. The grid's y is the world's z.
constexpr i32 arena_gridSide = 21;
constexpr i32 arena_gridCells = arena_gridSide * arena_gridSide;

struct arena_base : ZS_object {
  i32 width;                       // cells in x (17, 19 or 21)
  i32 height;                      // cells in y
  u32 cellFlags[arena_gridCells];  // the bits below
};

// Bits of a cell's flags.
constexpr u32 cellBlocked = 0x01;       // a wall block, its top 0.75 above the floor
constexpr u32 cellFree = 0x02;          // no level object and no settled bomb in the cell
constexpr u32 cellMonsterStart = 0x04;  // a blocked cell in which a monster may be placed
constexpr u32 cellBomb = 0x08;          // a settled bomb lies in the cell
constexpr u32 cellArrowUp = 0x10;       // ramp rising towards the +y neighbour
constexpr u32 cellArrowDown = 0x20;     // ramp rising towards -y
constexpr u32 cellArrowRight = 0x40;    // ramp rising towards +x
constexpr u32 cellArrowLeft = 0x80;     // ramp rising towards -x

inline i32 arena_cellIndex(i32 x, i32 y) { return x * arena_gridSide + y; }

const ZS_class& arena_base_class();
