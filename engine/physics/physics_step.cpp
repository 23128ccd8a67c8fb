#include "engine/physics/physics_step.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/float_to_int.h"
#include "engine/debug/hooks.h"
#include "engine/physics/animation_advance.h"
#include "engine/physics/arena_cells.h"
#include "engine/physics/candidates.h"
#include "engine/physics/contacts.h"
#include "engine/physics/step_objects.h"
#include "engine/physics/walls.h"
#include "engine/script/classes/world_base.h"
#include "engine/script/names.h"

namespace {

constexpr u32 kWorldClassId = ZXnameHash("world");

constexpr f32 kAtRest = 0.000001f;       // squared displacement below which an object rests
constexpr f32 kNoMotion = 0.000001f;     // a step component this small is no motion
constexpr f32 kMinRadius = 0.4f;         // a collision radius below this counts as this
constexpr f32 kInnerMargin = 0.9f;       // positions stay below (size - 1) + this - r
constexpr f32 kOutsideReturn = 0.99f;    // where an object beyond the far edge is put back

// The working data of one step; kept between steps only for its storage.
struct StepData {
  ZXstepObjects objects;
  ZXcandidateIndex index;
  ZXcontactPairs pairs;
  std::vector<u32> candidates;
};

StepData& stepData() {
  static StepData data;
  return data;
}

f32 squared(const f32* v) { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]; }

// An object outside the arena is put back onto its edge cell; the cell.
i32 startCell(f32* coordinate, i32 size) {
  i32 cell = ZXfloorToI32(*coordinate);
  if (cell < 0) {
    cell = 0;
    *coordinate = 0.0f;
  } else if (cell >= size) {
    cell = size - 1;
    *coordinate = static_cast<f32>(size - 1) + kOutsideReturn;
  }
  return cell;
}

f32 clampInside(f32 v, f32 r, i32 size) {
  const f32 upper = static_cast<f32>(size - 1) + kInnerMargin - r;
  if (v < r) return r;
  if (v > upper) return upper;
  return v;
}

// Displacement, sub-steps against the walls with contacts after each, and
// the ground. Returns early when a contact deletes the object or ends the step.
void moveObject(StepData& data, const ZXarenaCells* cells, u32 self, f32 elapsed) {
  base* obj = data.objects.at(self);
  f32* pos = obj->position;
  const f32 d[3] = {obj->velocity[0] * elapsed, obj->velocity[1] * elapsed, obj->velocity[2] * elapsed};

  if (squared(d) < kAtRest) {
    if (obj->flags & contactsAtRest)
      ZXdispatchContacts(data.objects, self, data.objects.everyPlace(), data.pairs, obj->radius);
    return;
  }
  if (cells == nullptr) {
    for (int i = 0; i < 3; ++i) pos[i] += d[i];
    return;
  }

  f32 lo[3], hi[3];
  for (int i = 0; i < 3; ++i) {
    lo[i] = std::min(pos[i], pos[i] + d[i]);
    hi[i] = std::max(pos[i], pos[i] + d[i]);
  }
  f32 r = obj->radius;
  if (r != 0.0f && r < kMinRadius) r = kMinRadius;
  data.candidates.clear();
  if (r != 0.0f && (obj->flags & noCollision) == 0) data.index.collect(data.objects, self, lo, hi, r, &data.candidates);

  i32 n = ZXtruncToI32(2.0f * std::max(std::fabs(d[0]), std::fabs(d[2])) + 1.0f);
  f32 s[3];
  for (int i = 0; i < 3; ++i) s[i] = d[i] / static_cast<f32>(n);
  i32 cx = startCell(&pos[0], cells->width);
  i32 cz = startCell(&pos[2], cells->height);

  for (i32 passes = 0; n > 0;) {
    --n;
    if (++passes > ZXphysicsPassLimit) ZXfatal("physics loop");
    f32 p[3] = {pos[0] + s[0], pos[1] + s[1], pos[2] + s[2]};
    p[0] = clampInside(p[0], r, cells->width);
    p[2] = clampInside(p[2], r, cells->height);

    ZXwallSegment wall;
    if ((obj->flags & noCollision) == 0 && ZXwallFirstActing(*cells, p[0], p[2], r, s[0], s[2], &wall)) {
      const int axis = wall.x1 == wall.x2 ? 0 : 2;
      if (std::fabs(s[axis]) <= kNoMotion) break;
      s[axis] = 0.0f;
      if (squared(s) < kAtRest) break;
      // The pass again with what is left of the step; the object stays where
      // it was but its contacts of this pass are told all the same, so an
      // object pushed into a corner still touches what it overlaps.
      ++n;
    } else {
      for (int i = 0; i < 3; ++i) pos[i] = p[i];
    }
    cx = ZXfloorToI32(pos[0]);
    cz = ZXfloorToI32(pos[2]);
    ZXdispatchContacts(data.objects, self, data.candidates, data.pairs, r);
    if (data.objects.at(self) == nullptr || data.objects.over()) return;
  }

  if (obj->flags & followGround) {
    const u32 flags = cells->inside(cx, cz) ? cells->flags(cx, cz) : 0;
    pos[1] = ZXcellGroundHeight(flags, pos[0] - static_cast<f32>(cx), pos[2] - static_cast<f32>(cz));
  }
}

}  // namespace

void ZXphysicsStep(i32 /*gameTimeMs*/, f32 elapsed) {
  elapsed = std::min(elapsed, ZXphysicsElapsedMax);
  ZS_object* world = ZS_obj_by_index(1);
  if (world == nullptr || !ZS_obj_isa(world, kWorldClassId)) return;
  auto* arena = static_cast<arena_base*>(static_cast<world_base*>(world)->arena);
  ZXarenaCells cells{};
  if (arena) cells = ZXarenaCellsOf(*arena);

  StepData& data = stepData();
  data.objects.begin(world, arena);
  data.index.begin(data.objects);
  for (u32 place = 0; place < data.objects.count() && !data.objects.over(); ++place) {
    base* obj = data.objects.at(place);
    if (obj == nullptr || obj->model == 0 || obj->frozen != 0) continue;
    ZXadvanceAnimation(obj, elapsed);
    moveObject(data, arena ? &cells : nullptr, place, elapsed);
    if (data.objects.at(place)) data.index.moved(data.objects, place);
  }
  data.pairs.clear();
  data.objects.end();
}
