/*
 * Supplies the arena size clamped to the grid, so a width of 0 becomes 1, and the ground height
 * within a cell.
 */
#include "engine/physics/arena_cells.h"

#include <algorithm>

namespace {
constexpr f32 kUpperLevel = -0.75f;
}

ZXarenaCells ZXarenaCellsOf(const arena_base& arena) {
  return {&arena, std::clamp(arena.width, 1, arena_gridSide), std::clamp(arena.height, 1, arena_gridSide)};
}

// The first matching flag decides, so a ramp flag wins over cellBlocked. Halfway up a cellArrowUp
// ramp, fz 0.5 gives -0.375.
f32 ZXcellGroundHeight(u32 flags, f32 fx, f32 fz) {
  if (flags & cellArrowUp) return kUpperLevel * fz;
  if (flags & cellArrowDown) return kUpperLevel * (1.0f - fz);
  if (flags & cellArrowRight) return kUpperLevel * fx;
  if (flags & cellArrowLeft) return kUpperLevel * (1.0f - fx);
  if (flags & cellBlocked) return kUpperLevel;
  return 0.0f;
}
