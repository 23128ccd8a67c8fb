#include "engine/physics/candidates.h"

#include <algorithm>
#include <cmath>

#include "engine/core/float_to_int.h"

namespace {

constexpr f32 kCandidateHeight = 0.5f;  // candidates differ in height by at most this
constexpr f32 kFiledRadius = 0.5f;      // wider objects are not filed by cell
// How far around a box the filed objects are looked for: their radius, and
// a margin for the rounding of the comparisons at the box's edge.
constexpr f32 kLookAround = kFiledRadius + 0.01f;
constexpr i32 kNotFiled = -1;

i32 cellLine(f32 v) { return std::clamp(ZXfloorToI32(v), 0, arena_gridSide - 1); }

}  // namespace

void ZXcandidateIndex::begin(const ZXstepObjects& objects) {
  const u32 n = objects.count();
  entries_.assign(n, Entry{});
  cellStart_.assign(arena_gridCells + 1, 0);
  apart_.clear();
  for (u32 place = 0; place < n; ++place) {
    const base* obj = objects.at(place);
    Entry& e = entries_[place];
    e.cellX = kNotFiled;
    if (obj == nullptr) continue;
    e.x = obj->position[0];
    e.y = obj->position[1];
    e.z = obj->position[2];
    e.radius = obj->radius;
    if (e.radius == 0.0f) continue;  // never a candidate
    if (!(e.radius <= kFiledRadius)) {
      e.apart = true;
      apart_.push_back(place);
      continue;
    }
    e.cellX = cellLine(e.x);
    e.cellZ = cellLine(e.z);
    ++cellStart_[arena_cellIndex(e.cellX, e.cellZ) + 1];
  }
  for (i32 c = 0; c < arena_gridCells; ++c) cellStart_[c + 1] += cellStart_[c];
  byCell_.resize(cellStart_[arena_gridCells]);
  fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (u32 place = 0; place < n; ++place) {
    const Entry& e = entries_[place];
    if (e.cellX != kNotFiled) byCell_[fill_[arena_cellIndex(e.cellX, e.cellZ)]++] = place;
  }
}

void ZXcandidateIndex::moved(const ZXstepObjects& objects, u32 place) {
  const base* obj = objects.at(place);
  if (obj == nullptr) return;  // never looked at again
  Entry& e = entries_[place];
  e.x = obj->position[0];
  e.y = obj->position[1];
  e.z = obj->position[2];
  e.radius = obj->radius;
  if (e.apart || e.radius == 0.0f) return;
  // Looked at always once it is no longer where it was filed.
  if (e.cellX == kNotFiled || !(e.radius <= kFiledRadius) || cellLine(e.x) != e.cellX || cellLine(e.z) != e.cellZ) {
    e.apart = true;
    apart_.push_back(place);
  }
}

void ZXcandidateIndex::collect(ZXstepObjects& objects, u32 self, const f32* lo, const f32* hi, f32 r,
                               std::vector<u32>* out) {
  if (objects.takeTouched())
    for (u32 place = 0, n = objects.count(); place < n; ++place) moved(objects, place);
  out->clear();
  const f32 y = objects.at(self)->position[1];
  const f32 xTo = hi[0] + r, xFrom = lo[0] - r, zTo = hi[2] + r, zFrom = lo[2] - r;
  // Every test is taken and the results combined without a branch each:
  // which of them fails goes at random.
  auto consider = [&](u32 place) {
    const Entry& o = entries_[place];
    const bool meets = (place != self) & (objects.at(place) != nullptr) & (o.radius != 0.0f) &
                       (std::fabs(o.y - y) <= kCandidateHeight) & (o.x - o.radius <= xTo) &
                       (o.x + o.radius >= xFrom) & (o.z - o.radius <= zTo) & (o.z + o.radius >= zFrom);
    if (meets) out->push_back(place);
  };

  const i32 x0 = cellLine(xFrom - kLookAround), x1 = cellLine(xTo + kLookAround);
  const i32 z0 = cellLine(zFrom - kLookAround), z1 = cellLine(zTo + kLookAround);
  for (i32 x = x0; x <= x1; ++x) {
    const u32 end = cellStart_[arena_cellIndex(x, z1) + 1];
    for (u32 i = cellStart_[arena_cellIndex(x, z0)]; i < end; ++i)
      if (!entries_[byCell_[i]].apart) consider(byCell_[i]);
  }
  for (u32 place : apart_) consider(place);
  if (out->size() > 1) std::sort(out->begin(), out->end());
}
