/*
 * Cuts a convex polygon against one plane after another, each pass reading the vertex list the
 * previous pass wrote. Outcodes steer it: they settle the wholly outside and wholly inside cases
 * before any cutting and pick the planes that need a pass. The lists hold pointers, so uncut
 * corners stay the caller's vertices, while new corners come from the static pool, which a call
 * that cuts fills again from its start.
 */
#include "graphics/clipper.h"

#include "graphics/xform_context.h"

namespace {

struct ClipStorage {
  ZXclipVertex pool[ZXclipPoolSize];
  ZXpolygon buffers[2];
};
ClipStorage g_clip;

bool inside(const ZXclipVertex* v, u32 plane) { return !(v->outcode & plane); }

}  // namespace

u32 ZXclipOutcode(f32 x, f32 y, f32 z) {
  u32 code = x > z ? ZXoutRight : x < -z ? ZXoutLeft : 0;
  code |= y > z ? ZXoutBelow : y < -z ? ZXoutAbove : 0;
  code |= z < ZXprojection.nearZ ? ZXoutNear : z > ZXprojection.farZ ? ZXoutFar : 0;
  return code;
}

void ZXclipLerpVertex(ZXclipVertex* out, const ZXclipVertex* a, const ZXclipVertex* b, f32 t, u32 flags) {
  *out = *a;
  out->x = a->x + (b->x - a->x) * t;
  out->y = a->y + (b->y - a->y) * t;
  out->z = a->z + (b->z - a->z) * t;
  if (flags & ZXclipUv) {
    out->u = a->u + (b->u - a->u) * t;
    out->v = a->v + (b->v - a->v) * t;
  }
  for (int c = 0; c < 4; ++c) {
    if (flags & ZXclipColour) out->colour[c] = a->colour[c] + (b->colour[c] - a->colour[c]) * t;
    if (flags & ZXclipSpecular) out->specular[c] = a->specular[c] + (b->specular[c] - a->specular[c]) * t;
  }
}

// One end must be inside the plane and the other outside, or the divisor can be zero. For the
// right plane, a = (0, 0, 10) and b = (30, 0, 20) give t = 10 / (30 - 10) = 0.5 and the point (15,
// 0, 15).
void ZXclipPlane(ZXclipVertex* out, const ZXclipVertex* a, const ZXclipVertex* b, u32 plane, u32 flags) {
  const f32 dx = b->x - a->x, dy = b->y - a->y, dz = b->z - a->z;
  const f32 nearZ = ZXprojection.nearZ, farZ = ZXprojection.farZ;
  f32 t = 0;
  switch (plane) {
    case ZXoutRight: t = (a->z - a->x) / (dx - dz); break;
    case ZXoutLeft: t = (a->x + a->z) / (-dx - dz); break;
    case ZXoutBelow: t = (a->z - a->y) / (dy - dz); break;
    case ZXoutAbove: t = (a->y + a->z) / (-dy - dz); break;
    case ZXoutNear: t = (nearZ - a->z) / dz; break;
    default: t = -(a->z - farZ) / dz; break;
  }
  ZXclipLerpVertex(out, a, b, t, flags);
  // Interpolation can miss the plane by rounding; setting the coordinate makes the strict
  // comparisons of ZXclipOutcode leave this plane's bit clear.
  switch (plane) {
    case ZXoutRight: out->x = out->z; break;
    case ZXoutLeft: out->x = -out->z; break;
    case ZXoutBelow: out->y = out->z; break;
    case ZXoutAbove: out->y = -out->z; break;
    case ZXoutNear: out->z = nearZ; break;
    default: out->z = farZ; break;
  }
  out->outcode = ZXclipOutcode(out->x, out->y, out->z);
}

const ZXpolygon* ZXclipPolygon(ZXpolygon* polygon, u32 flags) {
  if (polygon->count < 3 || polygon->count > ZXclipPolygonMax) return nullptr;
  u32 all = ZXoutPlanes, any = 0;
  for (i32 i = 0; i < polygon->count; ++i) {
    ZXclipVertex* v = polygon->vertices[i];
    if (!(flags & ZXclipCodesValid)) v->outcode = ZXclipOutcode(v->x, v->y, v->z);
    all &= v->outcode;
    any |= v->outcode;
  }
  if (all & ZXoutPlanes) return nullptr;
  if (!(any & ZXoutPlanes)) return polygon;

  i32 pooled = 0;
  const ZXpolygon* in = polygon;
  for (u32 plane = ZXoutFar; plane >= ZXoutRight; plane >>= 1) {
    if (!(any & plane)) continue;
    ZXpolygon* out = &g_clip.buffers[in == &g_clip.buffers[0] ? 1 : 0];
    out->count = 0;
    ZXclipVertex* previous = in->vertices[in->count - 1];
    for (i32 i = 0; i < in->count; ++i) {
      ZXclipVertex* current = in->vertices[i];
      // Each edge adds at most two vertices; a convex polygon of up to four
      // never comes near the limits, anything else is refused.
      if (out->count + 2 > ZXclipPolygonMax) return nullptr;
      if (inside(previous, plane)) out->vertices[out->count++] = previous;
      if (inside(previous, plane) != inside(current, plane)) {
        if (pooled == ZXclipPoolSize) return nullptr;
        ZXclipVertex* cut = &g_clip.pool[pooled++];
        ZXclipPlane(cut, previous, current, plane, flags);
        // A vertex behind the eye can satisfy both x > z and x < -z but gets only the right bit,
        // so its cut on the near plane may turn out to lie left. Adding the new code lets the side
        // passes, which come later, catch that.
        any |= cut->outcode;
        out->vertices[out->count++] = cut;
      }
      previous = current;
    }
    if (out->count < 3) return nullptr;
    in = out;
  }
  return in;
}
