/*
 * Decodes the primitives of a group and gathers their triangles into one static batch. For each
 * primitive, buildPrimitive collects the entries of visible faces, and appendPlain or
 * appendClipped turns them into vertices and indices; ZXobj3Flush sends the batch when room runs
 * out or the render state is about to change. The stream positions in ZXobj3 advance with every
 * entry, drawn or not, so a group must be walked from its start and in order. A reflection pass
 * reuses colours that the first pass leaves in the shared screen vertices, so it has to come
 * second.
 */
#include "graphics/objects/obj3_emit.h"

#include <algorithm>
#include <cmath>

#include "graphics/entries/normal_tables.h"
#include "graphics/fast_math.h"
#include "graphics/objects/object_lights.h"
#include "graphics/objects/obj3_state.h"
#include "graphics/render/render_table.h"
#include "graphics/view_record.h"

namespace {

// Indices count from the start of the batch, and everything in it is drawn with a single render
// state.
struct Batch {
  ZXrenderVertex vertices[ZXobj3BatchVertices];
  u16 indices[ZXobj3BatchIndices];
  u32 vertexCount = 0;
  u32 indexCount = 0;
};
Batch g_batch;

// One kept entry of a primitive: its vertex and the screen vertex with the
// entry's own texture coordinates and colours.
struct KeptEntry {
  u16 vertex;
  ZXrenderVertex screen;
};

struct Primitive {
  KeptEntry entries[ZXobj3PrimitiveEntriesMax];
  u32 count = 0;
};

enum class Shape { list, strip, fan };

Shape shapeOf(u8 groupFlags) {
  // Fans win if both bits are set; with neither, the primitive is a strip.
  if (groupFlags & ZXgroupFans) return Shape::fan;
  if (groupFlags & ZXgroupLists) return Shape::list;
  return Shape::strip;
}

struct Mode {
  bool cull;
  bool clip;
  bool reflection;
  bool flatWhenClipped;
  Shape shape;
};

// Rounds and then clamps, so 0.5 becomes 128 and 1.7 becomes 255. The clamp also keeps a bright
// channel from spilling into its neighbour when the channels are packed.
u32 channel(f32 v) { return static_cast<u32>(std::clamp(std::lround(v * 255.0f), 0L, 255L)); }

u32 pack(u32 alphaWord, const f32* rgb) {
  return alphaWord | channel(rgb[0]) << 16 | channel(rgb[1]) << 8 | channel(rgb[2]);
}

bool fits(u32 vertices, u32 indices) {
  return g_batch.vertexCount + vertices <= ZXobj3BatchVertices && g_batch.indexCount + indices <= ZXobj3BatchIndices;
}

void makeRoom(u32 vertices, u32 indices) {
  // Must be called before vertexCount is taken as the base for new indices, because a flush sets
  // it back to 0.
  if (g_batch.indexCount > 0 && !fits(vertices, indices)) ZXobj3Flush();
}

// Reflection coordinates of a vertex: the view direction mirrored at the
// normal turned into the world, mapped onto the texture.
void reflectionUv(const f32* tableNormal, const ZXclipVertex& view, f32* uv) {
  const f32* o = ZXobj3.ctx->m;
  f32 n[3];
  for (int r = 0; r < 3; ++r) n[r] = o[4 * r] * tableNormal[0] + o[4 * r + 1] * tableNormal[1] + o[4 * r + 2] * tableNormal[2];
  f32 e[3] = {view.x, view.y, view.z};
  // This is the squared length, which is what the reciprocal square root takes. A zero vector is
  // left as it is, without a division.
  const f32 eLength = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
  if (eLength > 0)
    for (f32& c : e) c *= ZXfastRsqrt(eLength);
  const f32 en = 2 * (e[0] * n[0] + e[1] * n[1] + e[2] * n[2]);
  f32 r[3] = {e[0] - en * n[0], e[1] - en * n[1], e[2] - en * n[2]};
  const f32 rLength = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
  if (rLength > 0)
    for (f32& c : r) c *= ZXfastRsqrt(rLength);
  // Brings the components of a unit vector from -1..1 to 0..1: (0, 0, 1) gives (0.5, 1), and (1,
  // 0, 0) gives (0, 0.5).
  uv[0] = 0.5f - 0.5f * r[0];
  uv[1] = 0.5f * (r[2] + 1);
}

// Walks one primitive's entries, taking their stream items, and keeps the
// entries of the faces that are drawn. Returns the position after it.
u64 buildPrimitive(u64 at, const Mode& mode, Primitive& out) {
  ZXobj3DrawState& s = ZXobj3;
  const ZXentryView& r = s.object.r;
  out.count = 0;
  // These values carry over from entry to entry. A face's culling result holds until the next face
  // entry, and an entry without a normal takes the colour of the last one that had it, or white if
  // there was none.
  bool culled = false;
  u32 colour = s.alphaWord | 0xFFFFFF, specular = 0;
  f32 uv[2] = {0, 0};
  for (u16 bits = 0; !(bits & ZXentryLast);) {
    if (!r.fits(at, 2)) break;  // the end of an entry the load check has not seen
    bits = r.u16At(at);
    u32 uvIndex = 0;
    if (s.textured) uvIndex = bits & ZXentryShort ? r.u8At(at + 2) : r.u16At(at + 2);
    at += ZXentrySize(bits, s.textured);
    const u32 vertex = bits & ZXentryVertexMask;
    const bool known = vertex < s.vertexCount;  // always so in a checked entry
    if (bits & ZXentryFace) {
      const f32* n = ZXnormal(2, std::min<u32>(r.u16At(s.faceAt), ZXnormalsLarge - 1));
      // The item is taken even when culling is off; otherwise every later face would read the
      // wrong normal.
      s.faceAt += 2;
      if (mode.cull && known) {
        const f32* p = &s.work.positions[3 * vertex];
        // Positive when the normal points away from the eye: with the eye at (0, 0, -5), a vertex
        // at the origin and the normal (0, 0, 1), the result is 5 and the face is dropped. A face
        // seen exactly edge-on gives 0 and is kept.
        culled = (p[0] - s.eye[0]) * n[0] + (p[1] - s.eye[1]) * n[1] + (p[2] - s.eye[2]) * n[2] > 0;
      }
    }
    const f32* normal = nullptr;
    if (bits & ZXentryLit) {
      const u32 index = s.normalBytes == 2 ? r.u16At(s.normalAt) : r.u8At(s.normalAt);
      normal = ZXnormal(s.normalBytes, std::min(index, ZXnormalCount(s.normalBytes) - 1));
      s.normalAt += s.normalBytes;
    }
    if (bits & ZXentrySide) s.sideAt += 2;
    // Skipping is allowed only here, after the entry's face, normal and side items have been
    // consumed, so that the streams stay in step.
    if (culled || !known || out.count == ZXobj3PrimitiveEntriesMax) continue;

    ZXrenderVertex& shared = s.work.screen[vertex];
    if (s.textured && !mode.reflection) {
      const u64 pair = s.uvSet.pairAt(uvIndex);
      if (s.uvSet.format() == ZXuvFormatPacked16) {
        // A packed pair has u in its low half and v in its high half, so 0x00020001 stands for 1
        // and 2 before scale and offset. Pairs of floats are taken as they are.
        const u32 code = r.u32At(pair);
        uv[0] = static_cast<f32>(code & 0xFFFF) * s.uvScale[0] + s.uvOffset[0];
        uv[1] = static_cast<f32>(code >> 16) * s.uvScale[1] + s.uvOffset[1];
      } else {
        uv[0] = r.f32At(pair);
        uv[1] = r.f32At(pair + 4);
      }
    }
    if (normal) {
      if (mode.reflection) {
        reflectionUv(normal, s.work.view[vertex], uv);
        // The colour comes from the first pass, the alpha from the reflection's own opacity.
        colour = (shared.diffuse & 0xFFFFFF) | s.alphaWord;
        specular = 0;
      } else if (s.translucent) {
        colour = s.alphaWord | 0xFFFFFF;
        specular = 0;
      } else {
        f32 diffuse[3], highlight[3];
        ZXobj3LightVertex(normal, diffuse, highlight);
        colour = pack(s.alphaWord, diffuse);
        specular = s.specular ? pack(s.alphaWord, highlight) : 0;
      }
    }
    if (!mode.reflection) {
      // If several entries use the vertex, the last one walked decides.
      shared.diffuse = colour;  // what a reflection pass of this vertex keeps
      shared.specular = specular;
    }
    KeptEntry& e = out.entries[out.count++];
    e.vertex = static_cast<u16>(vertex);
    e.screen = shared;
    e.screen.diffuse = colour;
    e.screen.specular = specular;
    e.screen.u = uv[0];
    e.screen.v = uv[1];
  }
  return at;
}

// The corners of triangle t of a primitive of n entries.
void corners(Shape shape, u32 t, u32 c[3]) {
  // Triangle 1 is 3, 4, 5 in a list, 1, 2, 3 in a strip and 0, 2, 3 in a fan. Strips are not
  // reordered for winding; buildPrimitive judges facing by the face normals.
  if (shape == Shape::list) c[0] = 3 * t, c[1] = 3 * t + 1, c[2] = 3 * t + 2;
  else if (shape == Shape::strip) c[0] = t, c[1] = t + 1, c[2] = t + 2;
  else c[0] = 0, c[1] = t + 1, c[2] = t + 2;
}

u32 triangleCount(Shape shape, u32 n) {
  if (shape == Shape::list) return n / 3;
  // The check keeps n - 2 from wrapping: 7 entries make 5 triangles, 2 make none.
  return n >= 3 ? n - 2 : 0;
}

void appendPlain(const Primitive& p, Shape shape) {
  const u32 n = shape == Shape::list ? p.count - p.count % 3 : p.count;
  const u32 triangles = triangleCount(shape, n);
  // A checked primitive always fits an empty batch; what would not is dropped.
  if (triangles == 0 || n > ZXobj3BatchVertices || 3 * triangles > ZXobj3BatchIndices) return;
  // For strips and fans this asks for more indices than are used: 5 entries reserve 15 and fill 9.
  // The cap at the batch size means an empty batch always meets the request.
  makeRoom(n, std::min(shape == Shape::list ? n : 3 * n, ZXobj3BatchIndices));
  const u32 b = g_batch.vertexCount;
  for (u32 i = 0; i < n; ++i) g_batch.vertices[b + i] = p.entries[i].screen;
  g_batch.vertexCount += n;
  for (u32 t = 0; t < triangles; ++t) {
    u32 c[3];
    corners(shape, t, c);
    for (u32 k : c) g_batch.indices[g_batch.indexCount++] = static_cast<u16>(b + k);
  }
}

// Channel 0 is the lowest byte, blue, and channel 3 is alpha; repack uses the same order.
void unpack(u32 packed, f32* channels) {
  for (int c = 0; c < 4; ++c) channels[c] = static_cast<f32>((packed >> (8 * c)) & 0xFF) / 255.0f;
}

u32 repack(const f32* channels) {
  u32 packed = 0;
  for (int c = 0; c < 4; ++c) packed |= channel(channels[c]) << (8 * c);
  return packed;
}

void clipTriangle(const KeptEntry* e[3], bool flat) {
  ZXobj3DrawState& s = ZXobj3;
  u32 all = ZXoutPlanes, any = 0;
  for (int k = 0; k < 3; ++k) {
    const u32 code = s.work.view[e[k]->vertex].outcode & ZXoutPlanes;
    all &= code;
    any |= code;
  }
  if (all) return;
  // Corners without a plane bit have been projected already, so their screen vertices can be used
  // directly. A corner outside has no screen position of its own.
  if (!any) {
    makeRoom(3, 3);
    const u32 b = g_batch.vertexCount;
    for (int k = 0; k < 3; ++k) {
      g_batch.vertices[b + k] = e[k]->screen;
      g_batch.indices[g_batch.indexCount++] = static_cast<u16>(b + k);
    }
    g_batch.vertexCount += 3;
    return;
  }
  ZXclipVertex corner[3];
  ZXpolygon polygon;
  polygon.count = 3;
  for (int k = 0; k < 3; ++k) {
    // Copied because the shared vertex also serves other triangles, whose entries may have
    // different texture coordinates and colours.
    corner[k] = s.work.view[e[k]->vertex];
    corner[k].outcode &= ZXoutPlanes;
    corner[k].u = e[k]->screen.u;
    corner[k].v = e[k]->screen.v;
    if (s.softwareDevice) {
      corner[k].u = std::clamp(corner[k].u, 0.0f, 1.0f);
      corner[k].v = std::clamp(corner[k].v, 0.0f, 1.0f);
    }
    unpack(e[k]->screen.diffuse, corner[k].colour);
    unpack(e[k]->screen.specular, corner[k].specular);
    polygon.vertices[k] = &corner[k];
  }
  const u32 flags = ZXclipCodesValid | ZXclipUv | (flat ? 0 : ZXclipColour | ZXclipSpecular);
  const ZXpolygon* cut = ZXclipPolygon(&polygon, flags);
  if (!cut) return;
  const u32 m = static_cast<u32>(cut->count);
  // A polygon of m corners is drawn as a fan of m - 2 triangles, so a triangle cut to 5 corners
  // needs 9 indices.
  if (m > ZXobj3BatchVertices || 3 * (m - 2) > ZXobj3BatchIndices) return;
  makeRoom(m, 3 * (m - 2));
  const ZXviewRecord& view = *s.view;
  const u32 b = g_batch.vertexCount;
  for (u32 i = 0; i < m; ++i) {
    const ZXclipVertex& c = *cut->vertices[i];
    ZXrenderVertex& out = g_batch.vertices[b + i];
    // Corners made by the cut have no screen position yet. The formulas must stay the same as in
    // project, or clipped triangles would no longer meet their unclipped neighbours.
    const f32 w = 1.0f / c.z;
    out.x = w * view.halfWidth * c.x + view.centreX;
    out.y = view.halfHeight * c.y * w + view.centreY;
    out.z = view.depthScale * w + view.depthBias;
    out.rhw = w;
    out.u = c.u;
    out.v = c.v;
    // A flat triangle takes the colours of its third corner throughout, which is why the clipper
    // is not asked to interpolate them.
    out.diffuse = flat ? e[2]->screen.diffuse : repack(c.colour);
    out.specular = flat ? e[2]->screen.specular : repack(c.specular);
  }
  g_batch.vertexCount += m;
  for (u32 i = 2; i < m; ++i) {
    g_batch.indices[g_batch.indexCount++] = static_cast<u16>(b);
    g_batch.indices[g_batch.indexCount++] = static_cast<u16>(b + i - 1);
    g_batch.indices[g_batch.indexCount++] = static_cast<u16>(b + i);
  }
}

void appendClipped(const Primitive& p, const Mode& mode) {
  u32 all = ZXoutPlanes, any = 0;
  for (u32 i = 0; i < p.count; ++i) {
    const u32 code = ZXobj3.work.view[p.entries[i].vertex].outcode & ZXoutPlanes;
    all &= code;
    any |= code;
  }
  // Testing the primitive as a whole saves work per triangle: one that is entirely beyond a plane
  // is dropped, and one that is entirely inside goes to appendPlain, where its triangles share
  // vertices.
  if (p.count == 0 || all) return;
  if (!any) {
    appendPlain(p, mode.shape);
    return;
  }
  for (u32 t = 0; t < triangleCount(mode.shape, p.count); ++t) {
    u32 c[3];
    corners(mode.shape, t, c);
    const KeptEntry* e[3] = {&p.entries[c[0]], &p.entries[c[1]], &p.entries[c[2]]};
    clipTriangle(e, mode.flatWhenClipped);
  }
}

u64 emit(u64 at, const Mode& base) {
  const ZXentryView& r = ZXobj3.object.r;
  const u8 primitives = r.u8At(at);
  Mode mode = base;
  // The group's flag byte decides the shape and the flat setting; the values the callers pass for
  // them are only placeholders.
  mode.shape = shapeOf(r.u8At(at + 2));
  mode.flatWhenClipped = r.u8At(at + 2) & ZXgroupFlatWhenClipped;
  at += ZXgroupHeaderSize;
  static Primitive primitive;  // 17 KB: not on the stack
  for (u32 k = 0; k < primitives; ++k) {
    at = buildPrimitive(at, mode, primitive);
    if (mode.clip) appendClipped(primitive, mode);
    else appendPlain(primitive, mode.shape);
  }
  return at;
}

}  // namespace

void ZXobj3Flush() {
  if (g_batch.indexCount > 0)
    ZXrenderDraw3D(ZXprimTriangleList, g_batch.vertices, static_cast<i32>(g_batch.vertexCount), g_batch.indices,
                   static_cast<i32>(g_batch.indexCount));
  g_batch.vertexCount = 0;
  g_batch.indexCount = 0;
}

u64 ZXobj3EmitGroup(u64 at, bool clipNeeded, bool twoSided) {
  return emit(at, {!twoSided, clipNeeded, false, false, Shape::strip});
}

void ZXobj3SetReflectionState(const ZXmaterial& m) {
  // The first pass of the group must be drawn before its texture and blending are replaced.
  ZXobj3Flush();
  ZXrenderSetTexture(m.reflectionTexture(), 0);
  ZXrenderSetBlend(static_cast<i32>((m.passWord() >> 8) & 0xF), static_cast<i32>((m.passWord() >> 12) & 0xF));
  // The depth is already there from the first pass where that pass wrote it, and the less-or-equal
  // test set in ZXobj3DrawFrame lets the same surface through again.
  ZXrenderSetZWrite(0);
  ZXrenderSetTexAddress(0);
  ZXobj3.alphaWord = ZXobj3AlphaWord(m.opacity());
  ZXobj3.translucent = false;
}

u64 ZXobj3EmitReflection(u64 at, bool clipNeeded) { return emit(at, {false, clipNeeded, true, false, Shape::strip}); }
