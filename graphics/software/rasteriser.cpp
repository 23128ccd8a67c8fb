// Vertex set-up, gradients and scan conversion of the software renderer.
//
// Gradients are computed once per fan triangle in floating point; the span
// buffer and the span loops step them in fixed point. Every conversion to
// integer goes through float_convert.h.

#include "graphics/software/rasteriser.h"

#include <algorithm>
#include <cmath>

#include "graphics/software/float_convert.h"
#include "graphics/software/pixel_format.h"

ZXswrRasterState ZXswrRaster;

namespace {

constexpr f32 kNearZero = 0.0001f;

// The three tables are indexed by kind and filled at compile time. A kind that is not set keeps
// null entries, and ZXswrDrawPolygon draws nothing for a kind without a scan converter.
constexpr ZXswrRoutines kRoutines = [] {
  ZXswrRoutines r{};
  auto set = [&](u8 kind, ZXswrSpanLoop loop, ZXswrSurfaceDrawer drawer, ZXswrScanConverter scan) {
    r.spanLoop[kind] = loop;
    r.drawer[kind] = drawer;
    r.scanConverter[kind] = scan;
  };
  set(ZXswrKindAffineLit, ZXswrSpanAffineLit, ZXswrDrawSpansAffineLit, ZXswrScanAffine);
  set(ZXswrKindPerspectiveLit, ZXswrSpanPerspLit, ZXswrDrawSpansPerspLit, ZXswrScanPerspective);
  set(ZXswrKindAffine, ZXswrSpanAffine, ZXswrDrawSpansAffine, ZXswrScanAffine);
  set(ZXswrKindPerspective, ZXswrSpanPersp, ZXswrDrawSpansPersp, ZXswrScanPerspective);
  set(ZXswrKindFlat, ZXswrSpanFlat, ZXswrDrawSpansFlat, ZXswrScanFlat);
  set(ZXswrKindFlatHalf, ZXswrSpanFlatHalf, ZXswrDrawSpansFlat, ZXswrScanFlat);
  set(ZXswrKindAffineKeyed, ZXswrSpanTexKeyed, ZXswrDrawSpansAffine, ZXswrScanAffine);
  set(ZXswrKindAffineKeyedHalf, ZXswrSpanAffineKeyedHalf, ZXswrDrawSpansAffine, ZXswrScanAffine);
  set(ZXswrKindAffineAlpha4, ZXswrSpanAffineAlpha4, ZXswrDrawSpansAffine, ZXswrScanAffine);
  set(ZXswrKindAffineAlpha4b, ZXswrSpanAffineAlpha4, ZXswrDrawSpansAffine, ZXswrScanAffine);
  set(ZXswrKindPerspectiveKeyed, ZXswrSpanPerspKeyed, ZXswrDrawSpansPersp, ZXswrScanPerspective);
  set(ZXswrKindPerspectiveAlpha4, ZXswrSpanPerspAlpha4, ZXswrDrawSpansPersp, ZXswrScanPerspective);
  return r;
}();

// a(x, y) = dx * x + dy * y + origin over the screen.
struct Plane {
  f32 dx, dy, origin;
};

// Solves for the plane through three vertices; f.cross must not be 0. With vertices (0,0), (0,10),
// (10,0) and values 0, 0, 20, cross is 100 and dx is 10 * 20 / 100 = 2 per column, with dy 0.
Plane planeOf(const ZXswrFanTriangle& f, const ZXswrSetupVertex& v0, f32 a0, f32 ai, f32 aNext) {
  f32 a1 = ai - a0, a2 = aNext - a0;
  Plane p;
  p.dx = (f.dy1 * a2 - f.dy2 * a1) / f.cross;
  p.dy = -(f.dx1 * a2 - f.dx2 * a1) / f.cross;
  p.origin = a0 - p.dx * v0.x - p.dy * v0.y;
  return p;
}

f32 holdIn(f32 value, f32 low, f32 high) { return value < low ? low : value > high ? high : value; }

void fillProducts(ZXswrSetupVertex& v) {
  // Vertex 0 belongs to every fan triangle and its neighbours share sides, so the flag saves
  // repeated work. ZXswrSetupVertices clears it for each polygon.
  if (v.productsFilled) return;
  v.uz = v.u * v.rhw;
  v.vz = v.v * v.rhw;
  v.productsFilled = true;
}

// The texture values and the kind of a new surface.
void fillSurface(ZXswrSurface* s, u8 kind) {
  // The surface takes copies, so a texture or light set selected later does not change polygons
  // already collected.
  const ZXswrRasterTexture& t = ZXswrRaster.texture;
  s->texels = t.texels;
  s->log2Width = t.log2Width;
  s->width = t.width;
  s->height = t.height;
  s->colourKey = t.colourKey;
  s->kind = kind;
  s->lightSet = ZXswrCurrentLightSet();
}

// One edge per side (a -> b) with different rows. A side that runs down the
// screen in vertex order is a leading edge: the surface starts at it.
void addSide(ZXswrSurface* s, const ZXswrSetupVertex& a, const ZXswrSetupVertex& b) {
  // Such a side crosses no row. The test also guards the division below, as equal y values always
  // give equal rows.
  if (a.row == b.row) return;
  bool down = a.row < b.row;
  const ZXswrSetupVertex& upper = down ? a : b;
  const ZXswrSetupVertex& lower = down ? b : a;
  f32 slope = (lower.x - upper.x) / (lower.y - upper.y);
  // Moves x from the vertex to the first row it covers: with y 2.25, row 3 and slope 2, x grows by
  // 0.75 * 2 = 1.5.
  i32 x = ZXswrFixed(upper.x + (static_cast<f32>(upper.row) - upper.y) * slope);
  ZXswrAddEdge(s, upper.row, lower.row, x, ZXswrFixed(slope), down);
}

// The sides of the polygon given by `order`, walked forward or backward.
void addSides(ZXswrSurface* s, const ZXswrSetupVertex* const* order, i32 count, bool reverse) {
  for (i32 k = 0; k < count; ++k) {
    // Backward, a triangle's sides run 0 to 2, 2 to 1 and 1 to 0, so each side turns round and
    // leading edges swap with trailing ones.
    i32 a = reverse ? (count - k) % count : k;
    i32 b = reverse ? count - 1 - k : (k + 1) % count;
    addSide(s, *order[a], *order[b]);
  }
}

void addTriangleSides(ZXswrSurface* s, const ZXswrPolygonSetup& p, i32 i, bool reverse) {
  const ZXswrSetupVertex* order[3] = {&p.vertices[0], &p.vertices[i], &p.vertices[i + 1]};
  addSides(s, order, 3, reverse);
}

void setDepthPlane(ZXswrSurface* s, const Plane& z) {
  s->dzdx = z.dx;
  s->dzdy = z.dy;
  s->zOrigin = z.origin;
  // The change of depth over 16 pixels, worked out once per surface.
  s->zStep16 = z.dx * 16.0f;
}

// One texel for the whole triangle: that of vertex 0.
void setConstantTexel(ZXswrSurface* s, const ZXswrSetupVertex& v0) {
  // With no gradients, every pixel gets the same texel and light. This avoids dividing by a very
  // small cross product, which would give huge gradients.
  s->dudx = s->dudy = s->dvdx = s->dvdy = s->dldx = s->dldy = 0.0f;
  s->uOrigin = v0.u * 65536.0f;
  s->vOrigin = v0.v * 65536.0f;
  // Light has 8 fractional bits, where u and v have 16.
  s->lightOrigin = static_cast<f32>(v0.light) * 256.0f;
}

void setLightPlane(ZXswrSurface* s, const ZXswrFanTriangle& f, const ZXswrSetupVertex& a, const ZXswrSetupVertex& b,
                   const ZXswrSetupVertex& c) {
  Plane l = planeOf(f, a, static_cast<f32>(a.light) * 256.0f, static_cast<f32>(b.light) * 256.0f,
                    static_cast<f32>(c.light) * 256.0f);
  s->dldx = l.dx;
  s->dldy = l.dy;
  s->lightOrigin = l.origin;
}

}  // namespace

ZXswrRoutines ZXswrRoutineTables = kRoutines;

void ZXswrSetupRasterTables() { ZXswrRoutineTables = kRoutines; }

// ---------------------------------------------------------------- vertex set-up

void ZXswrSetupVertices(ZXswrSetupVertex* out, const ZXswrRasterVertex* in, i32 count) {
  const ZXswrRasterState& r = ZXswrRaster;
  const bool alternate = r.lineMode == ZXswrLineModeAlternate;
  // clampHeight is in undivided lines, so it is halved along with y.
  const f32 clampHeight = alternate ? r.clampHeight * 0.5f : r.clampHeight;
  const ZXswrPixelFormat& f = ZXswrFormat;
  for (i32 i = 0; i < count; ++i) {
    const ZXswrRasterVertex& s = in[i];
    ZXswrSetupVertex& d = out[i];
    // A vertex outside the screen is moved onto its edge, not clipped; its texture coordinates and
    // rhw stay as they were.
    d.x = holdIn(s.x, 0.0f, r.clampWidth);
    d.y = holdIn(alternate ? s.y * 0.5f : s.y, 0.0f, clampHeight);
    // Without this, a tiny positive rest such as 0.00005 would round up to column 1 and leave
    // column 0 out.
    if (d.x < kNearZero) d.x = 0.0f;
    if (d.y < kNearZero) d.y = 0.0f;
    d.column = ZXswrCeil(d.x);
    d.row = ZXswrCeil(d.y);
    auto channel = [](const ZXswrChannel& c, f32 component) {
      // In a 5-bit channel 0.5 gives 15.5, cut to 15; 1.2 gives 37 and is held at 31, so it cannot
      // spill into the next channel.
      u32 value = static_cast<u32>(std::clamp(ZXswrTrunc(component * c.largest), 0, static_cast<i32>(c.largest)));
      return (value << c.shift) & c.mask;
    };
    u32 packed = (channel(f.red, s.red) | channel(f.green, s.green) | channel(f.blue, s.blue)) & 0xFFFF;
    // The 16-bit colour fills both halves of the word, which makes it two equal pixels.
    d.colour = packed | (packed << 16);
    // The light level is the truncated sum of the channels: three times 0.9 is 2.7, which gives
    // level 2.
    d.light = std::clamp(ZXswrTrunc(s.red + s.green + s.blue), 0, ZXswrLightLevels - 1);
    d.rhw = s.rhw;
    d.productsFilled = false;
    d.u = d.v = d.uz = d.vz = 0.0f;
    if (r.texture.textured) {
      const f32 w = r.texture.widthF, h = r.texture.heightF;
      // Maps 0 to 1 onto the centres of the first and last texel: at width 64, 0 gives 0.5 and 1
      // gives 63.5. Values beyond are held there, so textures do not repeat.
      d.u = holdIn((w - 1.0f) * s.u + 0.5f, 0.5f, w - 0.5f);
      d.v = holdIn((h - 1.0f) * s.v + 0.5f, 0.5f, h - 0.5f);
    }
  }
}

// ---------------------------------------------------------------- polygon entry

void ZXswrDrawPolygon(i32 count, const ZXswrRasterVertex* vertices) {
  const ZXswrRasterState& r = ZXswrRaster;
  ZXswrScanConverter small = ZXswrRoutineTables.scanConverter[r.smallKind];
  ZXswrScanConverter large = ZXswrRoutineTables.scanConverter[r.largeKind];
  if (!small || !large || !ZXswrSpanBufferOpen()) return;
  // The upper limit protects the fixed arrays in the polygon set-up.
  if (count < 3 || count > ZXswrMaxPolygonVertices) return;

  // The set-up is static and reused by each call, so this function must not be entered twice at
  // once. Values left from the last polygon are overwritten before they are read.
  static ZXswrPolygonSetup p;
  p.count = count;
  ZXswrSetupVertices(p.vertices, vertices, count);
  p.total = 0.0f;
  const ZXswrSetupVertex& v0 = p.vertices[0];
  // Entry i describes the triangle of vertices 0, i and i + 1; entry 0 is not used.
  for (i32 i = 1; i + 1 < count; ++i) {
    ZXswrFanTriangle& f = p.fan[i];
    f.dx1 = p.vertices[i].x - v0.x;
    f.dy1 = p.vertices[i].y - v0.y;
    f.dx2 = p.vertices[i + 1].x - v0.x;
    f.dy2 = p.vertices[i + 1].y - v0.y;
    // Twice the signed area of the triangle. Its sign gives the winding, and the sum in p.total
    // does the same for the whole polygon.
    f.cross = f.dy1 * f.dx2 - f.dy2 * f.dx1;
    p.total += f.cross;
  }
  // Large textured polygons get perspective mapping; untextured polygons
  // have the same kind for both.
  bool perspective = std::fabs(p.total) >= ZXswrPerspectiveArea && r.anyTextureSelected;
  (perspective ? large : small)(p);
}

// ---------------------------------------------------------------- scan converters

void ZXswrScanAffine(ZXswrPolygonSetup& p) {
  const u8 kind = ZXswrRaster.smallKind;
  for (i32 i = 1; i + 1 < p.count; ++i) {
    const ZXswrFanTriangle& f = p.fan[i];
    // A triangle without area covers nothing, and planeOf would divide by zero.
    if (f.cross == 0.0f) continue;
    ZXswrSurface* s = ZXswrTakeSurface(3);
    // When no surface is left, the rest of the fan is dropped.
    if (!s) return;
    const ZXswrSetupVertex &a = p.vertices[0], &b = p.vertices[i], &c = p.vertices[i + 1];
    setDepthPlane(s, planeOf(f, a, a.rhw, b.rhw, c.rhw));
    if (std::fabs(f.cross) < ZXswrTinyCross) {
      setConstantTexel(s, a);
    } else {
      Plane u = planeOf(f, a, a.u * 65536.0f, b.u * 65536.0f, c.u * 65536.0f);
      Plane v = planeOf(f, a, a.v * 65536.0f, b.v * 65536.0f, c.v * 65536.0f);
      s->dudx = u.dx;
      s->dudy = u.dy;
      s->uOrigin = u.origin;
      s->dvdx = v.dx;
      s->dvdy = v.dy;
      s->vOrigin = v.origin;
      // The bias is -1 as soon as the coordinate falls along x or along y, otherwise 0.
      s->uBias = u.dx < 0.0f || u.dy < 0.0f ? -1 : 0;
      s->vBias = v.dx < 0.0f || v.dy < 0.0f ? -1 : 0;
      if (kind == ZXswrKindAffineLit) setLightPlane(s, f, a, b, c);
    }
    fillSurface(s, kind);
    // With a positive cross product the left side runs down the screen in vertex order, as a
    // leading edge must. A negative one is walked backward, so both windings are filled.
    addTriangleSides(s, p, i, f.cross < 0.0f);
  }
}

void ZXswrScanPerspective(ZXswrPolygonSetup& p) {
  const u8 kind = ZXswrRaster.largeKind;
  for (i32 i = 1; i + 1 < p.count; ++i) {
    const ZXswrFanTriangle& f = p.fan[i];
    if (f.cross == 0.0f) continue;
    ZXswrSurface* s = ZXswrTakeSurface(3);
    if (!s) return;
    ZXswrSetupVertex &a = p.vertices[0], &b = p.vertices[i], &c = p.vertices[i + 1];
    Plane z = planeOf(f, a, a.rhw, b.rhw, c.rhw);
    setDepthPlane(s, z);
    if (std::fabs(f.cross) < ZXswrTinyCross) {
      setConstantTexel(s, a);
      // setConstantTexel stores plain u and v, not their products with rhw, so the surface must
      // take the small kind, which does not divide by depth.
      fillSurface(s, ZXswrRaster.smallKind);
    } else {
      fillProducts(a);
      fillProducts(b);
      fillProducts(c);
      // u * rhw and rhw are linear over the screen where u itself is not, so the products get the
      // planes.
      Plane uz = planeOf(f, a, a.uz * 65536.0f, b.uz * 65536.0f, c.uz * 65536.0f);
      Plane vz = planeOf(f, a, a.vz * 65536.0f, b.vz * 65536.0f, c.vz * 65536.0f);
      s->dudx = uz.dx;
      s->dudy = uz.dy;
      s->uOrigin = uz.origin;
      s->dvdx = vz.dx;
      s->dvdy = vz.dy;
      s->vOrigin = vz.origin;
      s->uzStep16 = uz.dx * 16.0f;
      s->vzStep16 = vz.dx * 16.0f;
      // The sign of du/dx and du/dy at vertex 0 (the same for v).
      auto decreasing = [&](const Plane& q, f32 product) {
        // With u = uz / z, du/dx has the sign of uz.dx * z - uz * z.dx, as the divisor z * z is
        // positive. The factor 65536 brings the product to the scale of the uz plane.
        return q.dx * a.rhw - z.dx * product * 65536.0f < 0.0f || q.dy * a.rhw - z.dy * product * 65536.0f < 0.0f;
      };
      s->uBias = decreasing(uz, a.uz) ? -1 : 0;
      s->vBias = decreasing(vz, a.vz) ? -1 : 0;
      if (kind == ZXswrKindPerspectiveLit) setLightPlane(s, f, a, b, c);
      fillSurface(s, kind);
    }
    addTriangleSides(s, p, i, f.cross < 0.0f);
  }
}

void ZXswrScanFlat(ZXswrPolygonSetup& p) {
  // The sign of the total decides below which way the sides are walked, and 0 gives no direction.
  if (p.total == 0.0f) return;
  // The depth plane of the first fan triangle that has an area.
  i32 first = 1;
  while (first + 1 < p.count && p.fan[first].cross == 0.0f) ++first;
  if (first + 1 >= p.count) return;
  // The whole polygon is one surface with up to one edge per side, where the textured converters
  // take one surface per fan triangle.
  ZXswrSurface* s = ZXswrTakeSurface(static_cast<u32>(p.count));
  if (!s) return;
  const ZXswrFanTriangle& f = p.fan[first];
  const ZXswrSetupVertex &a = p.vertices[0], &b = p.vertices[first], &c = p.vertices[first + 1];
  setDepthPlane(s, planeOf(f, a, a.rhw, b.rhw, c.rhw));
  fillSurface(s, ZXswrRaster.smallKind);
  // A flat surface has no texels, and its width field carries the doubled colour of vertex 0. Both
  // lines must follow fillSurface, which writes the same fields.
  s->texels = nullptr;
  s->width = static_cast<i32>(a.colour);
  const ZXswrSetupVertex* order[ZXswrMaxPolygonVertices];
  for (i32 k = 0; k < p.count; ++k) order[k] = &p.vertices[k];
  addSides(s, order, p.count, p.total < 0.0f);
}
