#include "engine/physics/walls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/float_to_int.h"

namespace {

constexpr f32 kReachMargin = 0.01f;  // cells within r + 0.01 of the position
constexpr f32 kMinTowards = 0.000001f;
constexpr f32 kMiddleFrom = 0.1f;  // the part of a wall that acts, before widening by r
constexpr f32 kMiddleTo = 0.9f;

// The segments of one cell's edges, in the order they are tested.
struct CellWalls {
  ZXwallSegment walls[2];
  int count = 0;
  void add(i32 x1, i32 z1, i32 x2, i32 z2, bool oneSided) {
    walls[count++] = {static_cast<f32>(x1), static_cast<f32>(z1), static_cast<f32>(x2), static_cast<f32>(z2),
                      static_cast<u8>(oneSided ? 1 : 0)};
  }
};

CellWalls wallsOfCell(const ZXarenaCells& cells, i32 x, i32 z) {
  CellWalls out;
  if (x < 0 || x >= cells.width) {
    out.add(x, z, x, z + 1, false);
    return out;
  }
  if (z < 0 || z >= cells.height) {
    out.add(x, z, x + 1, z, false);
    return out;
  }
  const u32 f = cells.flags(x, z);

  // The -x edge, against the cell at x - 1.
  if (x == 0) {
    out.add(x, z, x, z + 1, false);
  } else {
    const u32 w = cells.flags(x - 1, z);
    if ((w & cellFree) == 0) {
      out.add(x, z, x, z + 1, true);
    } else if ((f & cellFree) == 0) {
      out.add(x, z + 1, x, z, true);
    } else if ((w ^ f) & cellBlocked) {
      if ((f & cellArrowLeft) == 0 && (w & cellArrowRight) == 0) out.add(x, z, x, z + 1, false);
    } else if ((w ^ f) & cellBomb) {
      out.add(x, z, x, z + 1, false);
    }
  }

  // The -z edge, against the cell at z - 1.
  if (z == 0) {
    out.add(x, z, x + 1, z, false);
  } else {
    const u32 q = cells.flags(x, z - 1);
    if ((q & cellFree) == 0) {
      out.add(x + 1, z, x, z, true);
    } else if ((f & cellFree) == 0) {
      out.add(x, z, x + 1, z, true);
    } else if ((q ^ f) & cellBlocked) {
      if ((f & cellArrowDown) == 0 && (q & cellArrowUp) == 0) out.add(x, z, x + 1, z, false);
    } else if ((q ^ f) & cellBomb) {
      out.add(x, z, x + 1, z, false);
    }
  }
  return out;
}

}  // namespace

bool ZXwallActs(const ZXwallSegment& wall, f32 px, f32 pz, f32 r, f32 sx, f32 sz) {
  const f32 dx = wall.x2 - wall.x1;
  const f32 dz = wall.z2 - wall.z1;
  const f32 mx = -dz;
  const f32 mz = dx;
  const f32 ex = px - wall.x1;
  const f32 ez = pz - wall.z1;
  const f32 dist = mx * ex + mz * ez;
  if (!(dist >= -r && dist <= r)) return false;
  if (wall.oneSided) {
    if (!(mx * sx + mz * sz >= kMinTowards)) return false;
    if (!(dist <= 0.0f)) return false;
  }
  const f32 t = (ex - dist * mx) * dx + (ez - dist * mz) * dz;
  return t >= kMiddleFrom - r && t <= kMiddleTo + r;
}

bool ZXwallFirstActing(const ZXarenaCells& cells, f32 px, f32 pz, f32 r, f32 sx, f32 sz, ZXwallSegment* acting) {
  const i32 x0 = std::max(ZXfloorToI32(px - r - kReachMargin), -1);
  const i32 x1 = std::min(ZXfloorToI32(px + r + kReachMargin), cells.width);
  const i32 z0 = std::max(ZXfloorToI32(pz - r - kReachMargin), -1);
  const i32 z1 = std::min(ZXfloorToI32(pz + r + kReachMargin), cells.height);
  for (i32 x = x0; x <= x1; ++x) {
    // A cell's walls lie on its -x edge (the line at x) and its -z edge (the
    // line at z), and a wall acts only within r of its line: distance
    // (px - x or pz - z, exact) beyond r on both lines means no wall of the
    // cell acts, and the cell's flags need not be read.
    const bool nearX = std::fabs(px - static_cast<f32>(x)) <= r;
    for (i32 z = z0; z <= z1; ++z) {
      if (!nearX && !(std::fabs(pz - static_cast<f32>(z)) <= r)) continue;
      CellWalls cell = wallsOfCell(cells, x, z);
      for (int i = 0; i < cell.count; ++i) {
        if (ZXwallActs(cell.walls[i], px, pz, r, sx, sz)) {
          *acting = cell.walls[i];
          return true;
        }
      }
    }
  }
  return false;
}
