// Lines against sprites: the collision spheres and the triangles of the
// posed objects.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/resources/entry_types.h"
#include "graphics/entries/normal_tables.h"
#include "graphics/entries/object3d.h"
#include "graphics/sprites/object_pose.h"
#include "graphics/sprites/spr3_entry.h"
#include "graphics/sprites/spr3_queries.h"
#include "graphics/sprites/sprite_timeline.h"

namespace {

// Smallest difference between the end points' plane values at which a line still counts as
// crossing the plane; it also keeps the division in lineHitsTriangle away from zero.
constexpr f32 kParallel = 1e-15f;

f32 dot(const f32* a, const f32* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// What a walk over the posed parts asks of each object: an answer that ends
// the walk, or the value that lets it go on.
template <class Answer>
struct PartQuery {
  // Must be a value that ask gives only for a miss, because any other answer stops the walk.
  Answer none;
  Answer (*ask)(u32 objectId, const f32* p0, const f32* p1, f32* distance);
};

// Walks the posed parts (type 7) or layers (type 12) of a sprite in order:
// each object is asked about the line in its own space until one answers;
// first-callback markers go to the callback.
template <class Answer>
Answer walkParts(u32 entryId, f32 time, const ZXxformContext& root, const f32* p0, const f32* p1, u32 paramCount,
                 const ZXposeParam* params, ZXspr3MarkerFn callback, f32* distance,
                 const PartQuery<Answer>& query) {
  // An entry that is neither sprite kind falls through both branches and answers none.
  const ZXspr3Entry e(entryId);
  auto ask = [&](u32 objectId, ZXxformContext& ctx) {
    // The inverse has to be brought up to date before it is read. Moving two points into object
    // space saves transforming each sphere and vertex, but it also means that distance is measured
    // in the object's own units.
    ctx.ensure(ZXmatObjectInverse);
    f32 a[3], b[3];
    for (int r = 0; r < 3; ++r) {
      const f32* row = ctx.objectInverse + 4 * r;
      a[r] = row[0] * p0[0] + row[1] * p0[1] + row[2] * p0[2] + row[3];
      b[r] = row[0] * p1[0] + row[1] * p1[1] + row[2] * p1[2] + row[3];
    }
    return query.ask(objectId, a, b, distance);
  };
  if (e.kind() == ZXbitTypeSprite) {
    const ZXspriteV1 s(e.view());
    if (s.pictureCount() == 0) return query.none;
    const ZXsprPicture picture = s.picture(ZXspr1PictureAt(s, ZXsprWrapTime(time, s.duration())));
    std::vector<ZXxformContext> contexts = ZXposeContexts(picture.partCount());
    ZXsprPart parts[ZXposeContextMax];
    ZXobjComputePose(s, picture, paramCount, params, root, contexts.data(), parts);
    // Context i + 1 belongs to part i. Writing the test as i + 1 < size keeps it from wrapping
    // around when the size is 0.
    for (u32 i = 0; i + 1 < contexts.size(); ++i) {
      ZXxformContext& ctx = contexts[i + 1];
      if (!parts[i].isMarker()) {
        const Answer answer = ask(s.objectId(parts[i].objectSlot()), ctx);
        // Parts are asked in stored order, so this is the first hit object and not the nearest
        // one, and markers after it get no callback.
        if (answer != query.none) return answer;
      } else if (parts[i].uvSetOrKind() == ZXmarkerFirstCallback && callback) {
        callback(parts[i].frameOrId(), &ctx);
      }
    }
  } else if (e.kind() == ZXbitTypeLayeredSprite) {
    const ZXspriteV2 s(e.view());
    std::vector<ZXxformContext> contexts = ZXposeContexts(s.layerCount());
    ZXobjComputePoseKeyed(s, ZXsprWrapTime(time, s.duration()), paramCount, params, root, contexts.data());
    for (u32 j = 0; j + 1 < contexts.size(); ++j) {
      const ZXsprLayer layer = s.layer(j);
      ZXxformContext& ctx = contexts[j + 1];
      if (layer.objectId() != 0) {
        const Answer answer = ask(layer.objectId(), ctx);
        if (answer != query.none) return answer;
      } else if (layer.markerKind() == ZXmarkerFirstCallback && callback) {
        callback(layer.markerId(), &ctx);
      }
    }
  }
  return query.none;
}

// Projects onto the coordinate plane that drops n's largest component and
// tells whether x lies inside (or on the edge of) the triangle a, b, c.
bool insideTriangle(const f32* n, const f32* a, const f32* b, const f32* c, const f32* x) {
  // Dropping the largest component keeps the projected triangle from collapsing into a line. For n
  // = (0.1, -0.9, 0.3) drop is 1, so u = 0 and v = 2 and the test runs on x and z.
  const f32 an[3] = {std::fabs(n[0]), std::fabs(n[1]), std::fabs(n[2])};
  const int drop = an[0] >= an[1] && an[0] >= an[2] ? 0 : an[1] >= an[2] ? 1 : 2;
  const int u = drop == 0 ? 1 : 0, v = drop == 2 ? 1 : 2;
  auto edge = [&](const f32* p, const f32* q) {
    return (q[u] - p[u]) * (x[v] - p[v]) - (q[v] - p[v]) * (x[u] - p[u]);
  };
  const f32 e0 = edge(a, b), e1 = edge(b, c), e2 = edge(c, a);
  // Either sign is accepted because the projection can reverse the winding; what matters is that x
  // is on the same side of all three edges. Zero means on an edge and fits both cases.
  return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
}

// Finds where the line meets the plane through a with normal n, then tests that point against the
// triangle. k is not limited to 0 to 1: plane values 3 and -1 give k = 0.75, between the points,
// while 3 and 1 give 1.5, beyond p1, which can still hit.
bool lineHitsTriangle(const f32* n, const f32* a, const f32* b, const f32* c, const f32* p0, const f32* p1) {
  const f32 offset = -dot(n, a);
  const f32 s0 = dot(n, p0) + offset, s1 = dot(n, p1) + offset;
  // Written as a negated comparison so that a NaN also counts as no hit.
  if (!(std::fabs(s0 - s1) >= kParallel)) return false;
  const f32 k = s0 / (s0 - s1);
  const f32 x[3] = {p0[0] + (p1[0] - p0[0]) * k, p0[1] + (p1[1] - p0[1]) * k, p0[2] + (p1[2] - p0[2]) * k};
  return insideTriangle(n, a, b, c, x);
}

i32 spheresOf(u32 objectId, const f32* p0, const f32* p1, f32* distance) {
  return ZXcollideSpheres(objectId, p0, p1, distance);
}
// The mesh test has no distance to report; the unused parameter only makes the signature fit
// PartQuery.
u32 meshOf(u32 objectId, const f32* p0, const f32* p1, f32*) { return ZXcollideMesh(objectId, p0, p1); }

}  // namespace

// Projects q onto the endless line through p along d; t counts in lengths of d and is not clamped.
// For p = (0, 0, 0), d = (2, 0, 0), q = (3, 4, 0), along is 6 / 4 = 1.5, closest is (3, 0, 0) and
// the result 4.
f32 ZXclosestPointOnLine(const f32* p, const f32* d, const f32* q, f32* closest, f32* t) {
  const f32 dd = dot(d, d);
  const f32 along = dd > 0.0f ? (dot(d, q) - dot(d, p)) / dd : 0.0f;  // a line of no length is its point
  for (int a = 0; a < 3; ++a) closest[a] = p[a] + along * d[a];
  if (t) *t = along;
  const f32 gap[3] = {closest[0] - q[0], closest[1] - q[1], closest[2] - q[2]};
  return std::sqrt(dot(gap, gap));
}

// Answers with the id of the first sphere hit in stored order, or -1, and leaves distance
// untouched on a miss.
i32 ZXcollideSpheres(u32 objectId, const f32* p0, const f32* p1, f32* distance) {
  const ZXspr3Entry e(objectId);
  if (e.kind() != ZXbitTypeObject) return -1;
  const ZXobject3D o(e.view());
  const f32 d[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
  for (u32 i = 0; i < o.sphereCount(); ++i) {
    const ZXcollSphere sphere = o.sphere(i);
    bool overlaps = true;
    // The closest point below is sought on the endless line, so this box test is what rejects
    // spheres lying well beyond p0 or p1.
    for (int a = 0; a < 3; ++a)
      overlaps = overlaps && sphere.centre[a] + sphere.radius >= std::min(p0[a], p1[a]) &&
                 sphere.centre[a] - sphere.radius <= std::max(p0[a], p1[a]);
    if (!overlaps) continue;
    f32 closest[3];
    // A line that merely touches the sphere does not count.
    if (!(ZXclosestPointOnLine(p0, d, sphere.centre, closest, nullptr) < sphere.radius)) continue;
    // This is the signed way from p0 to the point closest to the centre, not to where the line
    // enters the sphere. From (0, 0, 0) to (10, 0, 0) with a centre at (4, 1, 0) it is 40 / 10 =
    // 4.
    if (distance) {
      const f32 length = std::sqrt(dot(d, d));
      const f32 toClosest[3] = {closest[0] - p0[0], closest[1] - p0[1], closest[2] - p0[2]};
      *distance = length > 0.0f ? dot(toClosest, d) / length : 0.0f;
    }
    return static_cast<i32>(sphere.id);
  }
  return -1;
}

// Tests the triangles of level 0, frame 0 in stream order and returns the material id of the first
// one hit. Since 0 means no hit, groups of material 0 cannot be reported.
u32 ZXcollideMesh(u32 objectId, const f32* p0, const f32* p1) {
  const ZXspr3Entry e(objectId);
  if (e.kind() != ZXbitTypeObject) return 0;
  const ZXobject3D o(e.view());
  if (o.framesPerLevel() == 0) return 0;
  const ZXobjFrame frame = o.level(0).frame(0);
  const ZXvertexBlock vb = frame.vertices();
  static std::vector<f32> positions;  // main thread only, grown as needed
  positions.resize(3 * size_t{vb.count()});
  for (u32 i = 0; i < vb.count(); ++i) vb.position(i, &positions[3 * size_t{i}]);
  // Indices past the end are held at the last vertex. With no vertices count() - 1 would wrap
  // around, so the caller checks vb.count() first.
  auto vertex = [&](u32 i) { return &positions[3 * size_t{std::min(i, vb.count() - 1)}]; };

  const ZXentryView& r = e.view();
  u64 faceAt = u64{frame.faceNormalStream()} + ZXobjStreamSkip;
  // The first group starts behind the count that countAt reads.
  u64 at = u64{frame.primitives()} + 4;
  const f32 up[3] = {0, 1, 0};
  const f32* normal = up;
  const u32 groups = r.countAt(frame.primitives());
  for (u32 g = 0; g < groups; ++g) {
    const u8 primitives = r.u8At(at);
    const ZXmaterial material = o.material(r.u8At(at + 1));
    at += ZXgroupHeaderSize;
    const bool textured = material.textured();
    // Groups of material 0 are walked too, so that the face normals of the
    // groups after them stay in step.
    const bool tested = material.id() != 0;
    // Each three entries make a separate triangle. The count restarts per group and not per
    // primitive, so entries left over from one primitive carry into the next.
    u32 corners[3], count = 0;
    for (u32 prim = 0; prim < primitives; ++prim) {
      for (;;) {
        const u16 bits = r.u16At(at);
        // An entry's size depends on its flags and on the group's material being textured; a wrong
        // size would put every later read out of step.
        at += ZXentrySize(bits, textured);
        // Only flagged entries take a new normal from the stream; the others keep the last one,
        // which is up before the first flag. The modulo keeps the index inside the table.
        if (bits & ZXentryFace) {
          normal = ZXnormal(2, r.u16At(faceAt) % ZXnormalsLarge);
          faceAt += 2;
        }
        corners[count++] = bits & ZXentryVertexMask;
        if (count == 3) {
          count = 0;
          if (tested && vb.count() &&
              lineHitsTriangle(normal, vertex(corners[0]), vertex(corners[1]), vertex(corners[2]), p0, p1))
            return material.id();
        }
        if ((bits & ZXentryLast) || !r.fits(at, 2)) break;
      }
    }
  }
  return 0;
}

i32 ZXspr3LineCollideAny(u32 entryId, f32 time, const ZXxformContext& root, const f32* p0, const f32* p1,
                         u32 paramCount, const ZXposeParam* params, ZXspr3MarkerFn callback, f32* distance) {
  // A miss is -1 here, so that a sphere with id 0 still counts as a hit.
  return walkParts<i32>(entryId, time, root, p0, p1, paramCount, params, callback, distance, {-1, spheresOf});
}

u32 ZXspr3LineCollideMat(u32 entryId, f32 time, const ZXxformContext& root, const f32* p0, const f32* p1,
                         u32 paramCount, const ZXposeParam* params) {
  return walkParts<u32>(entryId, time, root, p0, p1, paramCount, params, nullptr, nullptr, {0, meshOf});
}
