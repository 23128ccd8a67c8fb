// Frame, drawing slots and render state of the software driver.

#include "graphics/software/polygon_pipeline.h"

#include <algorithm>
#include <vector>

#include "graphics/render/render_table.h"
#include "graphics/software/drawing_surface.h"
#include "graphics/software/rasteriser.h"
#include "graphics/software/span_buffer.h"
#include "graphics/software/span_loops.h"

ZXswrRenderState ZXswrState;
ZXswrScreenState ZXswrScreen;

namespace {

constexpr f32 kByteToUnit = 0.003921569f;  // 1 / 255
constexpr u32 kOverdrawColour = 0x08FFFFFF;
constexpr i32 kFanPolygonLimit = 16;
// Software mode 1: vertex colour sums (0 to 9) that draw a texture unshaded.
constexpr f32 kUnshadedSum = 8.5f;
// With the fog combination this band replaces the limit above: nine channel values of 0.5 sum to
// 4.5, its middle, and draw the texture unshaded.
constexpr f32 kFogUnshadedLow = 4.25f, kFogUnshadedHigh = 4.75f;

// A polygon with transparent texels, kept for the end of the frame.
struct DeferredPolygon {
  // The vertices are copies, because the caller's array need not outlive the draw call.
  ZXrenderVertex vertices[3];
  // Not owned: the texture has to stay in the store until drawCollected has run.
  ZXswrTexture* texture;
  f32 depthKey;  // sum of the reciprocal w: the smallest is farthest
  ZXswrRenderState state;
};

// The state shared by the functions of this file. frameOpen is set last in ZXswrBeginFrame and
// cleared first in ZXswrEndFrame, so it is true only while locked is true too.
struct Pipeline {
  ZXswrTexture* current = nullptr;
  bool drawEnabled = true;
  i32 softMode = 0;
  f32 fog[3] = {};
  bool frameOpen = false;  // the surface is locked and the span buffer collects
  bool locked = false;
  ZXswrSpanTarget target;
  std::vector<DeferredPolygon> deferred;
};
Pipeline g;

// Makes `t` the current texture for the rasteriser (null: none).
void select(ZXswrTexture* t) {
  g.current = t;
  ZXswrRasterTexture& r = ZXswrRaster.texture;
  // Without a texture both kinds become flat, so a polygon takes the colour of its first vertex.
  // drawEnabled is left alone here; callers that need it on set it themselves.
  if (t == nullptr) {
    r = ZXswrRasterTexture{};
    ZXswrRaster.smallKind = ZXswrRaster.largeKind = ZXswrKindFlat;
    return;
  }
  r.textured = true;
  // This points into the texture's own storage, and fillSurface copies the pointer into each
  // textured surface, so the texels must not move or go before the span buffer is resolved.
  r.texels = t->texels.data();
  r.log2Width = t->log2Width;
  r.width = t->width;
  r.height = t->height;
  r.colourKey = t->colourKey;
  r.widthF = static_cast<f32>(t->width);
  r.heightF = static_cast<f32>(t->height);
  ZXswrRaster.anyTextureSelected = true;
  g.drawEnabled = true;
}

// After the store removed the current texture, the rasteriser forgets it too.
void forgetRemovedTexture() {
  // The store is handed the address of g.current and may clear it. A rasteriser that is still
  // textured while g.current is null shows that this has happened.
  if (g.current == nullptr && ZXswrRaster.texture.textured) select(nullptr);
}

// The texture of the render state, fetched at a draw call.
void fetchTexture() {
  // Id and variant 0 need no fetch, as ZXswrSetTexture has already deselected the texture.
  if (ZXswrState.textureId == 0 && ZXswrState.variant == 0) return;
  ZXswrTexture* t = ZXswrGetTexture(ZXswrState.textureId, ZXswrState.variant);
  if (t != g.current) select(t);
  // A texture that cannot be had turns triangles off instead of drawing them flat. A later draw
  // call asks again, and select turns drawing back on once the fetch succeeds.
  if (t == nullptr) g.drawEnabled = false;
}

ZXrenderVertex viewed(const ZXrenderVertex& v) {
  // Only the overdraw view changes the vertex, and then in a copy, with one colour for all
  // polygons.
  if (ZXrenderGetDebugView() != ZXdebugViewOverdraw) return v;
  ZXrenderVertex o = v;
  o.diffuse = kOverdrawColour;
  o.specular = 0;
  return o;
}

ZXswrRasterVertex rasterOf(const ZXrenderVertex& v) {
  // The diffuse bytes from the top are alpha, red, green and blue; 0x80 becomes about 0.502.
  auto unit = [&](int shift) { return static_cast<f32>((v.diffuse >> shift) & 0xFF) * kByteToUnit; };
  return {v.x, v.y, v.u, v.v, unit(16), unit(8), unit(0), unit(24), v.rhw};
}

void setKinds(u8 small, u8 large) {
  ZXswrRaster.smallKind = small;
  ZXswrRaster.largeKind = large;
}

// Software mode 1: the kinds by the vertex colours, the fogged triangle in
// the fog colour.
void chooseShadedKinds(ZXswrRasterVertex* r, const ZXrenderVertex* const* v) {
  if (g.current == nullptr) return setKinds(ZXswrKindFlat, ZXswrKindFlat);
  // Keyed textures are settled before the colours are looked at, so they are drawn unshaded and
  // without fog.
  if (g.current->keyed) return setKinds(ZXswrKindAffineKeyed, ZXswrKindPerspectiveKeyed);
  f32 sum = 0.0f;
  for (int i = 0; i < 3; ++i) sum += r[i].red + r[i].green + r[i].blue;
  if (!ZXswrState.combination) {
    // Three white vertices sum to 9 and skip the light tables; with every channel at 0.9 the sum
    // is 8.1 and the texture is lit.
    if (sum >= kUnshadedSum) return setKinds(ZXswrKindAffine, ZXswrKindPerspective);
    // The light set must be chosen before the polygon is drawn, because fillSurface stores the
    // current set in the surface.
    ZXswrSelectLightSet(0);
    return setKinds(ZXswrKindAffineLit, ZXswrKindPerspectiveLit);
  }
  // The top byte of specular must be 0 at all three vertices. One vertex above 0 keeps the whole
  // triangle textured.
  bool fogged = ZXswrState.fog && (v[0]->specular >> 24) == 0 && (v[1]->specular >> 24) == 0 &&
                (v[2]->specular >> 24) == 0;
  if (fogged) {
    for (int i = 0; i < 3; ++i) {
      r[i].red = g.fog[0];
      r[i].green = g.fog[1];
      r[i].blue = g.fog[2];
    }
    return setKinds(ZXswrKindFlat, ZXswrKindFlat);
  }
  if (sum >= kFogUnshadedLow && sum <= kFogUnshadedHigh) return setKinds(ZXswrKindAffine, ZXswrKindPerspective);
  ZXswrSelectLightSet(1);
  setKinds(ZXswrKindAffineLit, ZXswrKindPerspectiveLit);
}

void drawTriangle(const ZXrenderVertex& a, const ZXrenderVertex& b, const ZXrenderVertex& c, bool deferred) {
  if (!g.drawEnabled) return;
  // A keyed triangle is put aside on its first pass only. The second pass comes from drawCollected
  // with deferred set, which keeps it from being queued again while the queue is being walked.
  if (!deferred && g.current && g.current->keyed) {
    g.deferred.push_back({{a, b, c}, g.current, a.rhw + b.rhw + c.rhw, ZXswrState});
    return;
  }
  const ZXrenderVertex* v[3] = {&a, &b, &c};
  ZXswrRasterVertex r[3] = {rasterOf(a), rasterOf(b), rasterOf(c)};
  // Outside shaded mode an untextured triangle sets no kinds, since select has already made them
  // flat.
  if (g.softMode == ZXswrSoftModeShaded) chooseShadedKinds(r, v);
  else if (g.current) {
    if (g.current->keyed) setKinds(ZXswrKindAffineKeyed, ZXswrKindPerspectiveKeyed);
    else setKinds(ZXswrKindAffine, ZXswrKindPerspective);
  }
  ZXswrDrawPolygon(3, r);
}

void drawIndexedTriangle(const ZXrenderVertex* vertices, i32 vertexCount, i32 a, i32 b, i32 c) {
  // The indices come from unsigned 16-bit values, so only the upper end needs a test. One bad
  // index drops the triangle, and the rest of the list goes on.
  if (a >= vertexCount || b >= vertexCount || c >= vertexCount) return;
  drawTriangle(viewed(vertices[a]), viewed(vertices[b]), viewed(vertices[c]), false);
}

// A whole fan as one polygon: untextured or with opaque texels only.
bool fanAsPolygon(i32 count) {
  // Keyed fans must be deferred triangle by triangle, and shaded mode chooses kinds per triangle,
  // so both are split. The limit is the size of the array in ZXswrDraw2D.
  return (g.current == nullptr || !g.current->keyed) && g.softMode != ZXswrSoftModeShaded &&
         count <= kFanPolygonLimit;
}

// Submits the deferred polygons far to near, then resolves the span buffer.
void drawCollected() {
  // A key of 0.3 is drawn before one of 1.2. The stable sort keeps polygons with equal keys in the
  // order they were submitted.
  std::stable_sort(g.deferred.begin(), g.deferred.end(),
                   [](const DeferredPolygon& x, const DeferredPolygon& y) { return x.depthKey < y.depthKey; });
  for (const DeferredPolygon& d : g.deferred) {
    if (d.texture != g.current) select(d.texture);
    if (!g.drawEnabled) continue;
    // The state returns with its polygon, because chooseShadedKinds reads the fog and combination
    // that were set when it was submitted.
    ZXswrState = d.state;
    drawTriangle(d.vertices[0], d.vertices[1], d.vertices[2], true);
  }
  g.deferred.clear();
  ZXswrResolve();
  // Lit polygons may have left set 1 selected; the next collection starts from set 0.
  ZXswrSelectLightSet(0);
}

}  // namespace

void ZXswrResetRenderState() {
  ZXswrState = ZXswrRenderState{};
  select(nullptr);
  // Needed as well as the call above, because select turns drawing on only for a real texture.
  g.drawEnabled = true;
  g.deferred.clear();
}

// ---------------------------------------------------------------- frames

void ZXswrBeginFrame() {
  if (g.locked) return;  // the frame that is open goes on
  g.frameOpen = false;
  const ZXswrSurfaceAccess* access = ZXswrScreen.access;
  if (access == nullptr) return;
  // A clear request is taken only once there is a surface access; without one it stays set for a
  // later frame.
  if (ZXswrScreen.clearRequested) {
    ZXswrScreen.clearRequested = false;
    access->fillBlack();
  }
  ZXswrLockedSurface surface;
  if (!access->lock(&surface) || surface.pixels == nullptr) return;  // the frame draws nothing
  g.locked = true;
  ZXswrSetTexture(0, 0);
  // ZXswrSetTexture returns early if no texture was set or a debug view is on, so the kinds are
  // made flat here in any case.
  setKinds(ZXswrKindFlat, ZXswrKindFlat);

  const bool alternate = ZXswrScreen.lineMode == ZXswrLineModeAlternate;
  ZXswrRaster.lineMode = ZXswrScreen.lineMode;
  ZXswrRaster.clampWidth = static_cast<f32>(ZXswrScreen.width);
  // With alternate lines, vertices come in twice the line count: 240 lines accept y up to 480, and
  // ZXswrSetupVertices halves it again.
  ZXswrRaster.clampHeight = static_cast<f32>(alternate ? 2 * ZXswrScreen.height : ZXswrScreen.height);
  g.target.pixels = surface.pixels;
  // The stride counts 2-byte pixels. A pitch of 1280 bytes is 640 pixels, or 1280 with alternate
  // lines, which steps over every second row.
  g.target.stride = surface.pitchBytes / 2 * (alternate ? 2 : 1);
  g.target.lines = std::min(surface.height / (alternate ? 2 : 1), ZXswrScreen.height);
  g.target.columns = ZXswrScreen.width;
  ZXswrTexturesBeginFrame();
  ZXswrOpenSpanBuffer(g.target);
  g.frameOpen = true;
}

void ZXswrEndFrame() {
  // Drawing comes first: it writes to the locked pixels, and its polygons still point at textures
  // that the trimming below may remove.
  if (g.frameOpen) drawCollected();
  g.frameOpen = false;
  ZXswrTrimTextures(&g.current);
  forgetRemovedTexture();
  if (g.locked) {
    g.locked = false;
    if (ZXswrScreen.access) ZXswrScreen.access->unlock();
  }
  // Releases wait until the span buffer is resolved and the surface unlocked, so nothing collected
  // still refers to the textures they free.
  ZXswrCarryOutReleases(&g.current);
  forgetRemovedTexture();
}

bool ZXswrFrameOpen() { return g.locked; }

void ZXswrFlush() {
  if (!g.frameOpen) return;
  // The surface stays locked. Resolving ends the current collection, so a new one is opened on the
  // same target and later polygons are ordered only among themselves.
  drawCollected();
  ZXswrOpenSpanBuffer(g.target);
}

// ---------------------------------------------------------------- drawing

void ZXswrDraw2D(i32 primitive, const ZXrenderVertex* vertices, i32 count) {
  if (!g.frameOpen) return;
  fetchTexture();
  switch (primitive) {
    case ZXprimTriangleList:
      // Left-over vertices are ignored: 7 vertices give two triangles.
      for (i32 i = 0; i + 2 < count; i += 3)
        drawTriangle(viewed(vertices[i]), viewed(vertices[i + 1]), viewed(vertices[i + 2]), false);
      break;
    case ZXprimTriangleStrip:
      // Every second triangle of a strip has the opposite winding. The vertices are not swapped,
      // because the scan converters accept both.
      for (i32 i = 0; i + 2 < count; ++i)
        drawTriangle(viewed(vertices[i]), viewed(vertices[i + 1]), viewed(vertices[i + 2]), false);
      break;
    case ZXprimTriangleFan:
      if (count < 3) break;
      if (fanAsPolygon(count)) {
        ZXswrRasterVertex r[kFanPolygonLimit];
        for (i32 i = 0; i < count; ++i) r[i] = rasterOf(viewed(vertices[i]));
        // An untextured fan keeps the flat kinds that select has set.
        if (g.current) setKinds(ZXswrKindAffine, ZXswrKindPerspective);
        ZXswrDrawPolygon(count, r);
        break;
      }
      for (i32 i = 0; i + 2 < count; ++i)
        drawTriangle(viewed(vertices[0]), viewed(vertices[i + 1]), viewed(vertices[i + 2]), false);
      break;
    default:
      break;
  }
}

void ZXswrDraw3D(i32 primitive, const ZXrenderVertex* vertices, i32 vertexCount, const u16* indices,
                 i32 indexCount) {
  if (!g.frameOpen) return;
  fetchTexture();
  switch (primitive) {
    case ZXprimTriangleList:
      for (i32 i = 0; i + 2 < indexCount; i += 3)
        drawIndexedTriangle(vertices, vertexCount, indices[i], indices[i + 1], indices[i + 2]);
      break;
    case ZXprimTriangleStrip:
      for (i32 i = 0; i + 2 < indexCount; ++i)
        drawIndexedTriangle(vertices, vertexCount, indices[i], indices[i + 1], indices[i + 2]);
      break;
    case ZXprimTriangleFan:
      // indices[0] is read inside the loop, so an empty index list is not touched.
      for (i32 i = 0; i + 2 < indexCount; ++i)
        drawIndexedTriangle(vertices, vertexCount, indices[0], indices[i + 1], indices[i + 2]);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- setters

void ZXswrSetTexture(u32 id, u32 variant) {
  // Repeating the current pair costs nothing, and a debug view keeps the texture it has.
  if ((id == ZXswrState.textureId && variant == ZXswrState.variant) || ZXrenderGetDebugView() != ZXdebugViewNormal) return;
  ZXswrState.textureId = id;
  ZXswrState.variant = variant;
  g.drawEnabled = true;
  // Any other id only takes effect in fetchTexture at the next draw call; id 0 has to deselect at
  // once, since a pair of zeros is not fetched.
  if (id == 0) select(nullptr);
}

void ZXswrSetStageTexture(i32, u32 id, u32 variant) { ZXswrSetTexture(id, variant); }

void ZXswrSetGouraud(u8 on) { ZXswrState.gouraud = on; }
void ZXswrSetCull(u8 on) { ZXswrState.cull = on; }

void ZXswrSetVertexAlpha(u8 on) {
  ZXswrState.vertexAlpha = on;
  // This drops the fog combination, so ZXswrSelectCombo has to be called after it.
  ZXswrState.combination = 0;
}

void ZXswrSetBlend(i32 source, i32 destination) {
  if (ZXrenderGetDebugView() != ZXdebugViewNormal) return;
  ZXswrState.sourceBlend = source;
  ZXswrState.destinationBlend = destination;
}

void ZXswrSetFogMode(i32 mode) {
  // Only mode 2 turns fog on, and outside shaded mode the call changes nothing.
  if (g.softMode == ZXswrSoftModeShaded) ZXswrState.fog = mode == 2;
}

void ZXswrSetFogColor(i32 red, i32 green, i32 blue) {
  if (g.softMode != ZXswrSoftModeShaded) return;
  const f32 colour[3] = {static_cast<f32>(red) * kByteToUnit, static_cast<f32>(green) * kByteToUnit,
                         static_cast<f32>(blue) * kByteToUnit};
  bool changed = false;
  for (int i = 0; i < 3; ++i)
    if (colour[i] != g.fog[i]) {
      g.fog[i] = colour[i];
      changed = true;
    }
  // The tables are built again only if a component differs, so the same colour can be set every
  // frame at little cost.
  if (changed) ZXswrBuildColourTables();
}

bool ZXswrIsComboValid(i32 combination) {
  return g.softMode == ZXswrSoftModeShaded && combination == ZXswrComboFog;
}

void ZXswrSelectCombo(i32 combination) {
  if (ZXswrIsComboValid(combination)) ZXswrState.combination = 1;
}

void ZXswrSetSoftMode(i32 mode) {
  g.softMode = mode;
  if (mode != ZXswrSoftModeShaded) return;
  // Shaded mode starts with black fog and tables to match, which is the colour ZXswrSetFogColor
  // compares with next.
  g.fog[0] = g.fog[1] = g.fog[2] = 0.0f;
  ZXswrBuildColourTables();
}

void ZXswrFreePipeline() {
  // The rasteriser's pointer into the store is dropped before the store is freed.
  select(nullptr);
  g.deferred.clear();
  g.deferred.shrink_to_fit();
  ZXswrFreeTextures();
}

const ZXswrTexture* ZXswrCurrentTexture() { return g.current; }
bool ZXswrDrawingEnabled() { return g.drawEnabled; }
i32 ZXswrSoftMode() { return g.softMode; }
