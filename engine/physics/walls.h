// The walls that the arena's cell flags make, as the physics step meets them:
// segments along cell edges around a tentative position.
#pragma once

#include "engine/physics/arena_cells.h"

// A wall along a cell edge from (x1, z1) to (x2, z2). Its normal
// (-(z2 - z1), x2 - x1) of a one-sided wall points into the cell without
// cellFree: such a wall holds only an object moving into that cell.
struct ZXwallSegment {
  f32 x1, z1, x2, z2;
  u8 oneSided;
};

// Whether the wall acts on an object of radius r at the tentative position
// (px, pz) that moves by (sx, sz): the position lies within r of the wall's
// line, beside the middle part of the wall widened by r at both ends, and for
// a one-sided wall the object moves towards its solid cell and is not over it.
bool ZXwallActs(const ZXwallSegment& wall, f32 px, f32 pz, f32 r, f32 sx, f32 sz);

// The walls of the cells from floor(p - r - 0.01) to floor(p + r + 0.01) on
// both axes (x outer, z inner), each cell's -x edge before its -z edge, are
// tested in that order; the first that acts is stored and true returned.
// Cells farther out than the ring of cells around the arena are not visited
// (only an object wider than half the arena reaches them), so the work is
// bounded for every radius.
bool ZXwallFirstActing(const ZXarenaCells& cells, f32 px, f32 pz, f32 r, f32 sx, f32 sz, ZXwallSegment* acting);
