// The polygon clipper: cuts a convex polygon of view-space vertices against
// the view volume, the four sides of a 90-degree frustum (x = +-z, y = +-z)
// and the near and far planes of the current projection (ZXprojection).
//
// New vertices come from a pool of the clipper and the result lies in its own
// buffers: both stay valid until the next call. The input is never written
// but for the outcodes of its vertices.
#pragma once

#include "base/types.h"

// Outcode bits: where a view-space point lies outside the volume.
constexpr u32 ZXoutRight = 1;   // x > z
constexpr u32 ZXoutLeft = 2;    // x < -z
constexpr u32 ZXoutBelow = 4;   // y > z
constexpr u32 ZXoutAbove = 8;   // y < -z
constexpr u32 ZXoutNear = 16;   // z < near
constexpr u32 ZXoutFar = 32;    // z > far
constexpr u32 ZXoutPlanes = 0x3F;
constexpr u32 ZXoutProjected = 0x80;  // the vertex has its screen vertex; ignored by every test

// A view-space vertex with what the clipper interpolates.
struct ZXclipVertex {
  f32 x, y, z;
  f32 u, v;
  f32 unused[2];
  f32 colour[4];    // channels of the packed colour from its low byte up (blue, green, red, alpha), 0-1
  f32 specular[4];  // the same for the specular colour
  u32 outcode;      // ZXout... bits
};
static_assert(sizeof(ZXclipVertex) == 16 * 4, "a clip vertex is 16 words");

// What is interpolated along a cut edge, and whether the outcodes are known.
constexpr u32 ZXclipUv = 1;
constexpr u32 ZXclipColour = 2;
constexpr u32 ZXclipSpecular = 4;
constexpr u32 ZXclipCodesValid = 8;

constexpr i32 ZXclipPolygonMax = 128;
constexpr i32 ZXclipPoolSize = 40;

struct ZXpolygon {
  i32 count = 0;
  ZXclipVertex* vertices[ZXclipPolygonMax];
};

// The outcode of a view-space point against the current projection.
u32 ZXclipOutcode(f32 x, f32 y, f32 z);

// The polygon itself when nothing needs cutting; null when it lies wholly
// outside one plane or fewer than 3 vertices remain (also when a polygon
// would outgrow the pool or the buffers); otherwise the cut polygon.
const ZXpolygon* ZXclipPolygon(ZXpolygon* polygon, u32 flags);

// The point where edge a -> b crosses the plane of one outcode bit, snapped
// onto the plane, with its outcode.
void ZXclipPlane(ZXclipVertex* out, const ZXclipVertex* a, const ZXclipVertex* b, u32 plane, u32 flags);
// out := a + (b - a) t for the position and the channels of the flags; the
// other channels are a's.
void ZXclipLerpVertex(ZXclipVertex* out, const ZXclipVertex* a, const ZXclipVertex* b, f32 t, u32 flags);
