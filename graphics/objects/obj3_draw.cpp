/*
 * Takes one object from its loaded entry to its last batch of triangles. The steps communicate
 * through the global ZXobj3: drawObject stores the entry there, ZXobj3DrawFrame adds the context,
 * frames, eye and texture-coordinate set, transformVertices fills the work arrays, and the
 * emission reads all of it while it moves the stream positions on. Batched triangles are drawn
 * with the render state in force when they are flushed, so a change of material or shading flushes
 * first.
 */
#include "graphics/objects/obj3_draw.h"

#include <cmath>
#include <new>

#include "engine/debug/hooks.h"
#include "engine/memory/cache.h"
#include "engine/resources/entry_loader.h"
#include "engine/resources/entry_types.h"
#include "engine/stats/counters.h"
#include "engine/stats/stat_log.h"
#include "graphics/clipper.h"
#include "graphics/fast_math.h"
#include "graphics/objects/object_lights.h"
#include "graphics/objects/obj3_emit.h"
#include "graphics/objects/obj3_state.h"
#include "graphics/render/render_driver.h"
#include "graphics/sprites/texture_resolve.h"
#include "graphics/view_record.h"
#include "graphics/xform_context.h"

// One state serves whichever object is being drawn, so a second draw must not start before the
// first has finished.
ZXobj3DrawState ZXobj3;

namespace {

CStatCounter g_objectsShown("Obj3", 0.0f, 1000.0f, 100);
const i32 g_objectsLog = ZXstatRegister("spr: objects");

constexpr u32 workStep = 256;
constexpr f32 nearestDepth = 1e-10f;

// The context of billboards: the caller's with the rotation taken out of S.
ZXxformContext g_billboard;

void stripRotation(f32* s) {
  for (int c = 0; c < 3; ++c) {
    // The length of a column is the scale along that axis. Kept on the diagonal it preserves the
    // size while the axes line up with the view: a first column of (0, 3, 4) becomes (5, 0, 0).
    // Column 3, the position, is left alone.
    const f32 length = std::sqrt(s[c] * s[c] + s[4 + c] * s[4 + c] + s[8 + c] * s[8 + c]);
    for (int r = 0; r < 3; ++r) s[4 * r + c] = r == c ? length : 0.0f;
  }
}

void transformByS(const ZXxformContext* ctx, const f32* p, f32* out) {
  // S is read without an ensure, so the caller must have made it. The output must not overlap p,
  // which is read again for every row.
  const f32* s = ctx->scaled;
  for (int r = 0; r < 3; ++r) out[r] = s[4 * r] * p[0] + s[4 * r + 1] * p[1] + s[4 * r + 2] * p[2] + s[4 * r + 3];
}

// Grows the work arrays to hold n vertices; false (the old ones kept) when
// the memory is not there.
bool growWork(u32 n) {
  ZXobj3WorkArrays& w = ZXobj3.work;
  if (n <= w.capacity) return true;
  // Rounded up to whole steps, so that small increases do not allocate each time: 300 vertices
  // give a capacity of 512.
  const u32 capacity = (n + workStep - 1) / workStep * workStep;
  std::unique_ptr<ZXrenderVertex[]> screen(new (std::nothrow) ZXrenderVertex[capacity]);
  std::unique_ptr<ZXclipVertex[]> view(new (std::nothrow) ZXclipVertex[capacity]);
  std::unique_ptr<f32[]> positions(new (std::nothrow) f32[3 * size_t{capacity}]);
  if (!screen || !view || !positions) {
    ZXtrace("$$$ clip vec count (obj3) %i: no memory\n", static_cast<int>(capacity));
    return false;
  }
  // The arrays are replaced only once all of them exist, so the one capacity is true for each.
  // Their old contents are not carried over, because transformVertices writes every vertex afresh.
  w.screen = std::move(screen);
  w.view = std::move(view);
  w.positions = std::move(positions);
  w.capacity = capacity;
  ZXtrace("$$$ clip vec count (obj3) %i\n", static_cast<int>(capacity));
  return true;
}

void project(u32 i) {
  ZXobj3DrawState& s = ZXobj3;
  const ZXviewRecord& view = *s.view;
  ZXclipVertex& v = s.work.view[i];
  ZXrenderVertex& out = s.work.screen[i];
  // The depth must not be zero, and transformVertices calls this only for vertices with outcode 0.
  // With halfWidth and centreX both 320, a point at x = 1 and z = 2 lands at 0.5 * 320 + 320 =
  // 480.
  const f32 w = 1.0f / v.z;
  out.x = w * view.halfWidth * v.x + view.centreX;
  out.y = view.halfHeight * v.y * w + view.centreY;
  out.z = view.depthScale * w + view.depthBias;
  out.rhw = w;
  v.outcode |= ZXoutProjected;
}

// Decodes, blends and transforms every vertex of frame A; outcodes and the
// projection of what lies inside when clipping is needed.
bool transformVertices() {
  ZXobj3DrawState& s = ZXobj3;
  const ZXvertexBlock a = s.frameA.vertices(), b = s.frameB.vertices();
  const u32 n = a.count();
  if (!growWork(n)) return false;
  s.vertexCount = n;
  const bool blend = s.frameA.at != s.frameB.at;
  const u32 bCount = b.count();
  bool outside = false;
  for (u32 i = 0; i < n; ++i) {
    f32* p = &s.work.positions[3 * i];
    a.position(i, p);
    // A vertex that frame B does not have keeps its place from frame A. With a blend of 0.25,
    // coordinates 2 and 6 give 1.5 + 1.5 = 3.
    if (blend && i < bCount) {
      f32 q[3];
      b.position(i, q);
      for (int k = 0; k < 3; ++k) p[k] = p[k] * (1 - s.blend) + q[k] * s.blend;
    }
    ZXclipVertex& v = s.work.view[i];
    f32 viewPoint[3];
    transformByS(s.ctx, p, viewPoint);
    v.x = viewPoint[0];
    v.y = viewPoint[1];
    v.z = viewPoint[2];
    v.outcode = s.clipNeeded ? ZXobj3Outcode(viewPoint) : 0;
    // This is read before project runs, because project sets a bit of its own in the outcode.
    outside |= v.outcode != 0;
    if (v.outcode == 0) project(i);
  }
  // Sharpens the answer from the box: a corner of the box may lie outside although no vertex does,
  // and then the groups can take the path without clipping.
  s.clipNeeded = outside;
  return true;
}

// Makes the group's material current and sets its render state; true when textured.
bool selectMaterial(u32 index) {
  ZXobj3DrawState& s = ZXobj3;
  // A group with the same material as the last needs no new state, and the batch can go on
  // growing. The value -1, set at the start of a draw and after a reflection pass, matches no
  // index and so forces the full setup.
  if (s.material == static_cast<i32>(index)) return s.textured;
  const ZXmaterial m = s.object.material(index);
  // The triangles waiting in the batch belong to the previous material and must go out before any
  // state below changes.
  ZXobj3Flush();
  s.material = static_cast<i32>(index);
  const u32 flags = m.flags();
  f32 block[14];
  m.colourBlock(block);
  ZXobj3LightMaterial(block, flags & ZXmatFlagTwoSided);
  static bool localLightingTraced = false;
  if ((flags & ZXmatFlagLocalLighting) && !localLightingTraced) {
    ZXtrace("$$$ no local lighting\n");
    localLightingTraced = true;
  }
  // A material with a reflection gets full alpha in this first pass; its opacity is applied later,
  // in ZXobj3SetReflectionState.
  s.alphaWord = m.passKind() == ZXmatPassReflection ? 0xFF000000u : ZXobj3AlphaWord(s.alpha * m.opacity());
  s.specular = flags & ZXmatFlagSpecular;
  ZXrenderSetSpecular(s.specular ? 2 : 0);
  if (flags & ZXmatFlagOwnBlend) {
    ZXrenderSetBlend(static_cast<i32>((flags >> 7) & 0xF), static_cast<i32>((flags >> 11) & 0xF));
    ZXrenderSetZWrite(0);
    s.translucent = true;
  } else if (s.alphaWord < 0xF8000000u) {
    // Alpha sits in the top byte, so 247 is still blended, without depth writes, while 248 and
    // above count as opaque.
    ZXrenderSetBlend(ZXblendSrcAlpha, ZXblendInvSrcAlpha);
    ZXrenderSetZWrite(0);
    s.translucent = true;
  } else {
    ZXrenderSetBlend(ZXblendOne, ZXblendZero);
    ZXrenderSetZWrite(1);
    s.translucent = false;
  }
  // This affects only the colours that buildPrimitive chooses, lit instead of plain white. The
  // blending and depth writes set above remain.
  if (flags & ZXmatFlagNeverTranslucent) s.translucent = false;
  ZXrenderSetTexAddress(flags & ZXmatFlagClamp ? 1 : 0);
  ZXrenderSetTexture(ZXtexResolve(m.texture()), 0);
  s.twoSided = flags & ZXmatFlagTwoSided;
  s.normalBytes = m.normalIndexSize();
  s.textured = m.textured();
  return s.textured;
}

void drawObject(u32 id, u32 frameA, u32 frameB, f32 blend, u32 uvSetId, ZXxformContext* ctx, f32 alpha) {
  u8* data = ZXbitLoad(id, 0, static_cast<i32>(ZXbitTypeObject), ZXbitVersionObject);
  // The lock lasts for the whole draw because ZXobj3.object is a view of this data. After the
  // unlock it must be set again before it is used.
  ZXmemLock(data);
  ZXobj3.object = ZXobject3D(ZXentryView::ofCached(data));
  ZXobj3DrawFrame(frameA, frameB, blend, uvSetId, nullptr, ctx, 1.0f, 1.0f, alpha);
  ZXmemUnlock(data);
}

}  // namespace

u32 ZXobj3Outcode(const f32* p) { return ZXclipOutcode(p[0], p[1], p[2]); }

void ZXobj3Draw(u32 id, u32 frame, u32 uvSetId, ZXxformContext* ctx, f32 alpha) {
  drawObject(id, frame, frame, 0.0f, uvSetId, ctx, alpha);
}

void ZXobj3DrawEx(u32 id, u32 frameA, u32 frameB, f32 blend, u32 uvSetId, ZXxformContext* ctx, f32 alpha) {
  drawObject(id, frameA, frameB, blend, uvSetId, ctx, alpha);
}

void ZXobj3DrawFrame(u32 frameA, u32 frameB, f32 blend, u32 uvSetId, const ZXuvSet* uvSet, ZXxformContext* ctx,
                     f32 uFactor, f32 vFactor, f32 alpha) {
  ZXobj3DrawState& s = ZXobj3;
  const ZXobject3D& o = s.object;
  if (!ctx->view || o.levelCount() == 0 || frameA >= o.framesPerLevel() || frameB >= o.framesPerLevel()) return;

  // 1. The context in use; Q and S.
  if (o.billboard()) {
    // The rotation is removed from a copy, so the caller's own S stays intact.
    g_billboard.assign(*ctx);
    g_billboard.ensure(ZXmatDrawing);
    stripRotation(g_billboard.scaled);
    s.ctx = &g_billboard;
  } else {
    ctx->ensure(ZXmatDrawing);
    s.ctx = ctx;
  }
  s.view = s.ctx->view;
  const f32* S = s.ctx->scaled;

  // 2. The coarsest level whose bound exceeds the projected size.
  u32 level = 0;
  const f32 z = S[11];
  if (z >= nearestDepth) {
    // The size is the scale along x times halfWidth over depth: scale 1, halfWidth 320 and depth
    // 10 give about 32. With bounds of 100, 40 and 20, the search starts at level 2, finds 32 not
    // below 20, and stops at level 1. An origin nearer than nearestDepth, or behind the eye, keeps
    // level 0.
    const f32 size = ZXfastRecip(z) * s.view->halfWidth * ZXfastSqrt(S[0] * S[0] + S[4] * S[4] + S[8] * S[8]);
    level = o.levelCount() - 1;
    while (level > 0 && !(size < o.level(level).bound())) --level;
  }
  // 3, 4. The frames; the box of frame A against the view.
  s.frameA = o.level(level).frame(frameA);
  s.frameB = o.level(level).frame(frameB);
  s.blend = blend;
  const ZXvertexBlock box = s.frameA.vertices();
  // A bit survives in all only if every corner is outside that same plane, and then the box cannot
  // reach the view. A bit in any means that some corner is outside. The bits of c pick the corner:
  // 5 takes the maximum of x and z and the minimum of y.
  u32 all = ZXoutPlanes, any = 0;
  for (int c = 0; c < 8; ++c) {
    const f32 corner[3] = {c & 1 ? box.boxMax(0) : box.boxMin(0), c & 2 ? box.boxMax(1) : box.boxMin(1),
                           c & 4 ? box.boxMax(2) : box.boxMin(2)};
    f32 viewPoint[3];
    transformByS(s.ctx, corner, viewPoint);
    const u32 code = ZXobj3Outcode(viewPoint);
    all &= code;
    any |= code;
  }
  if (all) return;
  s.clipNeeded = any != 0;

  // 5. Material and streams from the start; the device.
  s.material = -1;
  // Set once per draw, since the streams run on from group to group. Widening before the addition
  // keeps an offset near the 32-bit limit from wrapping.
  s.normalAt = u64{s.frameA.normalStream()} + ZXobjStreamSkip;
  s.faceAt = u64{s.frameA.faceNormalStream()} + ZXobjStreamSkip;
  s.sideAt = u64{s.frameA.sideStream()} + ZXobjStreamSkip;
  s.softwareDevice = !ZXrenderGetCaps()->hardware;
  s.alpha = alpha;

  // 6, 7. The lights for this context, the eye in object space.
  s.ctx->ensure(ZXmatLighting);
  ZXobj3SetLights(nullptr, -1, s.ctx);
  if (o.billboard()) {  // S without its rotation again, whatever the lights made valid
    ZXxformComposeScaled(&g_billboard);
    stripRotation(g_billboard.scaled);
  }
  // Column 3 of Q^-1 is the view's origin in object space, so buildPrimitive can test faces
  // against untransformed positions and normals.
  for (int k = 0; k < 3; ++k) s.eye[k] = s.ctx->composedInverse[4 * k + 3];

  // 8. The texture-coordinate set.
  if (uvSet) {
    s.uvSet = *uvSet;
  } else {
    u32 k = 0;
    while (k < o.uvSetsPerFrame() && s.frameA.uvSet(k).id() != uvSetId) ++k;
    // Without a set of this id nothing is drawn, and the object is not counted either.
    if (k == o.uvSetsPerFrame()) return;
    s.uvSet = s.frameA.uvSet(k);
  }
  const f32 setScale[2] = {s.uvSet.uScale() * uFactor, s.uvSet.vScale() * vFactor};
  const f32 setOffset[2] = {s.uvSet.uOffset(), s.uvSet.vOffset()};

  // 9, 10. Counted, and the vertices made.
  g_objectsShown.add(1.0f);
  ZXstatAdd(g_objectsLog, 1);
  if (!transformVertices()) return;

  // 11, 12. Group by group.
  ZXrenderSetZFunc(ZXcmpLessEqual);
  ZXrenderSetVertexAlpha(1);
  ZXrenderSetTransMode(2);
  ZXrenderSetAlphaTest(ZXcmpGreater, -1);
  const ZXentryView& r = o.r;
  const u32 list = s.frameA.primitives();
  const u32 groups = r.countAt(list);
  u64 at = u64{list} + 4;
  u8 shading = 0;
  for (u32 g = 0; g < groups; ++g) {
    const u8 materialIndex = r.u8At(at + 1), groupFlags = r.u8At(at + 2);
    if (materialIndex >= o.materialCount()) break;  // not in a checked entry
    const ZXmaterial m = o.material(materialIndex);
    selectMaterial(materialIndex);
    // Batched triangles are drawn with the shading set when they go out: a
    // group that shades otherwise than the one before sends the batch first.
    const u8 gouraud = groupFlags & ZXgroupGouraud ? 1 : 0;
    if (g > 0 && gouraud != shading) ZXobj3Flush();
    shading = gouraud;
    ZXrenderSetGouraud(gouraud);
    const bool overrides = m.overridesUv();
    for (int k = 0; k < 2; ++k) {
      // An overriding material replaces the scales and offsets altogether, the caller's uFactor
      // and vFactor included.
      s.uvScale[k] = overrides ? m.uvOverride(k) : setScale[k];
      s.uvOffset[k] = overrides ? m.uvOverride(2 + k) : setOffset[k];
    }
    // Kept because a reflection walks the same group a second time and has to take the same stream
    // items again.
    const u64 normalAt = s.normalAt, faceAt = s.faceAt, sideAt = s.sideAt;
    const u64 next = ZXobj3EmitGroup(at, s.clipNeeded, s.twoSided);
    if (m.passKind() == ZXmatPassReflection) {
      const u64 afterNormal = s.normalAt, afterFace = s.faceAt, afterSide = s.sideAt;
      s.normalAt = normalAt, s.faceAt = faceAt, s.sideAt = sideAt;
      ZXobj3SetReflectionState(m);
      ZXobj3EmitReflection(at, s.clipNeeded);
      s.normalAt = afterNormal, s.faceAt = afterFace, s.sideAt = afterSide;
      // The reflection has changed the texture, blending and alpha, so the next group must set its
      // material up even if it is the same one.
      s.material = -1;
    }
    at = next;
  }
  // 13.
  ZXobj3Flush();
}
