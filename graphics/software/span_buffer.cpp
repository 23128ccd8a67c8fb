// The span buffer's pools, sweep and surface drawers.

#include "graphics/software/span_buffer.h"

#include <algorithm>
#include <array>

#include "graphics/software/float_convert.h"
#include "graphics/software/rasteriser.h"
#include "graphics/software/span_loops.h"
#include "graphics/software/span_walks.h"

ZXswrSpanPools ZXswrPools;

namespace {

constexpr u32 kFirstSurfaces = 2000, kFirstSpans = 3000, kFirstEdges = 4000;
constexpr u32 kGrowSurfaces = 100, kGrowSpans = 1000, kGrowEdges = 100;
constexpr f32 kBackgroundZ = -999999.0f;
constexpr f32 kBackgroundSpanZ = -99999.0f;

// An edge of the sweep's active list, which is kept in an array sorted by x.
// Sixteen bytes: edges that cross move in the array one load and store each.
struct ActiveEdge {
  i32 x;  // 16.16 at the current line
  i32 step;
  i32 lastLine;
  u32 layer : 31;
  u32 leading : 1;
};
static_assert(sizeof(ActiveEdge) == 16);

// A surface as the sweep sees it: its depth plane, its place in the stack
// of the surfaces covering the current position (linked by index, nearest
// on top) and where its current span started. Layer 0 is the background,
// layer i + 1 the pool's surface i; the layers lie together so that the
// sweep's walks stay in a small array.
constexpr u32 kNone = 0xFFFFFFFFu;
constexpr u32 kBackgroundLayer = 0;
struct Layer {
  f32 dzdx, dzdy, zOrigin;
  f32 spanStartZ;
  i32 spanStartColumn;
  u32 next;      // deeper in the stack
  u32 previous;  // nearer
  u8 spanState;  // leading edges entered on the current line
  bool opaque;
};

struct SweepState {
  std::array<ZXswrEdge*, ZXswrMaxLines> newEdges{};
  // The active edges of the current line and the room a merge writes into;
  // both as large as the edge pool, so the sweep allocates nothing.
  std::vector<ActiveEdge> active, merged;
  // Room for one line's new edges while they are sorted.
  std::vector<ZXswrEdge*> lineEdges, lineScratch;
  std::vector<Layer> layers;  // room for the background and every surface
  u32 top = kBackgroundLayer;  // the nearest layer of the stack
  ZXswrSpanTarget target;
  bool open = false;
};
SweepState g;

void resetCounts() {
  ZXswrSpanPools& p = ZXswrPools;
  p.surfacesUsed = 0;
  p.edgesUsed = 0;
  p.spansUsed = 1;
  p.surfacesWanted = 0;
  p.edgesWanted = 0;
  p.spansWanted = 1;
  g.newEdges.fill(nullptr);
}

// A pool that was too small for the last frame is replaced by one that holds
// it with a margin; its contents are not kept.
template <class Record>
void grow(std::vector<Record>& pool, u64 wanted, u32 margin) {
  if (wanted <= pool.size()) return;
  pool = std::vector<Record>(static_cast<size_t>(wanted) + margin);
}

// The sweep's arrays as large as the pools they index.
void sizeSweep() {
  const ZXswrSpanPools& p = ZXswrPools;
  g.active.resize(p.edges.size());
  g.merged.resize(p.edges.size());
  g.lineEdges.resize(p.edges.size());
  g.lineScratch.resize(p.edges.size());
  g.layers.resize(p.surfaces.size() + 1);
}

inline f32 depthAt(const Layer& s, f32 u, f32 v) { return u * s.dzdx + v * s.dzdy + s.zOrigin; }

// ---------------------------------------------------------------- the sweep

struct Line {
  i32 v;
  u16* address;
};

void emitSpan(u32 layer, i32 endColumn, const Line& line) {
  if (layer == kBackgroundLayer) return;
  const Layer& s = g.layers[layer];
  i32 count = endColumn - s.spanStartColumn;
  if (count < 1) return;
  ZXswrSpanPools& p = ZXswrPools;
  ++p.spansWanted;
  // A full pool: the span is counted, not stored, and the rest of the frame's
  // spans are lost.
  if (p.spansUsed >= p.spans.size()) return;
  u32 index = p.spansUsed++;
  ZXswrSpan& span = p.spans[index];
  ZXswrSurface& surface = p.surfaces[layer - 1];
  span.column = s.spanStartColumn;
  span.line = line.v;
  span.count = count;
  span.startZ = s.spanStartZ;
  span.lineAddress = line.address;
  span.next = surface.firstSpan;
  span.afterNext = p.spans[surface.firstSpan].next;  // span 0 is never handed out: its next stays 0
  surface.firstSpan = index;
}

// The layers below an opaque layer, down to and including the first opaque
// one, start their spans again where it ends.
void restartBelow(const Layer& s, i32 column, f32 fu, f32 fv) {
  Layer* layers = g.layers.data();
  for (u32 below = s.next; below != kNone; below = layers[below].next) {
    Layer& b = layers[below];
    b.spanStartColumn = column;
    b.spanStartZ = depthAt(b, fu, fv);
    if (b.opaque) break;
  }
}

void enter(u32 layer, i32 column, f32 fu, f32 fv, const Line& line) {
  Layer* layers = g.layers.data();
  Layer& s = layers[layer];
  const f32 z = depthAt(s, fu, fv);
  // s goes in front of the first layer that is not nearer; on equal depth
  // the one entered now is in front. The background ends every walk.
  u32 t = g.top;
  bool opaqueInFront = false;
  while (t != kBackgroundLayer && !(z - depthAt(layers[t], fu, fv) >= 0.0f)) {
    opaqueInFront |= layers[t].opaque;
    t = layers[t].next;
  }
  s.next = t;
  s.previous = layers[t].previous;
  if (s.previous != kNone) layers[s.previous].next = layer;
  else g.top = layer;
  layers[t].previous = layer;
  s.spanStartColumn = column;
  s.spanStartZ = z;
  if (!s.opaque || opaqueInFront) return;
  // A visible opaque layer ends the spans of what lies behind it.
  for (u32 below = s.next; below != kNone; below = layers[below].next) {
    emitSpan(below, column, line);
    if (layers[below].opaque) break;
  }
}

void leave(u32 layer, i32 column, f32 fu, f32 fv, const Line& line) {
  Layer* layers = g.layers.data();
  Layer& s = layers[layer];
  bool visible = true;
  for (u32 above = s.previous; above != kNone; above = layers[above].previous)
    if (layers[above].opaque) {
      visible = false;
      break;
    }
  if (visible) {
    emitSpan(layer, column, line);
    if (s.opaque) restartBelow(s, column, fu, fv);
  }
  if (s.previous != kNone) layers[s.previous].next = s.next;
  else g.top = s.next;
  if (s.next != kNone) layers[s.next].previous = s.previous;
  s.next = s.previous = kNone;
}

// Sorts a line's new edges by x, keeping the order of those of equal x:
// runs of 16 by insertion, then merges through the scratch array.
void sortByX(ZXswrEdge** edges, size_t n, ZXswrEdge** scratch) {
  constexpr size_t kRun = 16;
  auto before = [](const ZXswrEdge* a, const ZXswrEdge* b) { return a->x < b->x; };
  for (size_t start = 0; start < n; start += kRun) {
    const size_t end = std::min(start + kRun, n);
    for (size_t i = start + 1; i < end; ++i) {
      ZXswrEdge* e = edges[i];
      size_t at = i;
      for (; at > start && before(e, edges[at - 1]); --at) edges[at] = edges[at - 1];
      edges[at] = e;
    }
  }
  ZXswrEdge** from = edges;
  ZXswrEdge** to = scratch;
  for (size_t width = kRun; width < n; width *= 2) {
    for (size_t start = 0; start < n; start += 2 * width) {
      const size_t middle = std::min(start + width, n), end = std::min(start + 2 * width, n);
      std::merge(from + start, from + middle, from + middle, from + end, to + start, before);
    }
    std::swap(from, to);
  }
  if (from != edges) std::copy(from, from + n, edges);
}

// Merges the new edges of line v into the active ones, both in ascending x: a
// new edge goes before the active edges of the same x, and of new edges of
// the same x the one added later goes first. Returns the new count.
size_t mergeNewEdges(i32 v, size_t count) {
  ZXswrEdge* e = g.newEdges[static_cast<size_t>(v)];
  if (e == nullptr) return count;
  ZXswrEdge** line = g.lineEdges.data();
  size_t n = 0;
  for (; e; e = e->next) line[n++] = e;
  sortByX(line, n, g.lineScratch.data());
  const ActiveEdge* from = g.active.data();
  const ActiveEdge* const end = from + count;
  ActiveEdge* to = g.merged.data();
  for (size_t k = 0; k < n; ++k) {
    const ZXswrEdge& a = *line[k];
    while (from != end && from->x < a.x) *to++ = *from++;
    *to++ = {a.x, a.step, a.lastLine, a.surface + 1, a.leading};
  }
  while (from != end) *to++ = *from++;
  g.active.swap(g.merged);
  return static_cast<size_t>(to - g.active.data());
}

// Leaves out the edges whose last line v was, steps the others to the next
// line and keeps them sorted by x: an edge that passed others goes after
// those of the same x. Returns the new count.
size_t stepEdges(i32 v, size_t count) {
  ActiveEdge* a = g.active.data();
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    ActiveEdge e = a[i];
    if (e.lastLine == v) continue;
    e.x = static_cast<i32>(static_cast<u32>(e.x) + static_cast<u32>(e.step));
    size_t at = kept++;
    while (at > 0 && a[at - 1].x > e.x) {
      a[at] = a[at - 1];
      --at;
    }
    a[at] = e;
  }
  return kept;
}

// ---------------------------------------------------------------- drawing the spans

// Calls draw(span) for every span of the surface, newest first. A surface's
// spans lie a line's worth of spans apart in the pool, so the one after the
// next is fetched while the current one is drawn.
template <class Draw>
void forEachSpan(const ZXswrSurface& s, Draw draw) {
  const ZXswrSpan* spans = ZXswrPools.spans.data();
  for (u32 i = s.firstSpan; i;) {
    const ZXswrSpan& span = spans[i];
    __builtin_prefetch(&spans[span.afterNext]);
    i = span.next;
    draw(span);
  }
}

ZXswrSpanLoop loopOf(const ZXswrSurface& s) { return ZXswrRoutineTables.spanLoop[s.kind]; }

void makeTextureCurrent(const ZXswrSurface& s) {
  ZXswrSpanTexture& t = ZXswrSpanTex;
  t.texels = s.texels;
  t.log2Width = s.log2Width;
  t.colourKey = s.colourKey;
  t.uMax = static_cast<i32>(std::min<i64>(i64{s.width} * 65536 - 1, INT32_MAX));
  t.vMax = static_cast<i32>(std::min<i64>(i64{s.height} * 65536 - 1, INT32_MAX));
}

// An affine coordinate and its step for one span, held inside the texture
// at both ends of the span (the planes can reach a little beyond the
// texture where an edge passes just outside a pixel centre).
void holdAffine(i32& start, i32& perPixel, i32 count, i32 largest) {
  start = std::clamp(start, 0, largest);
  i64 end = i64{start} + i64{perPixel} * (count - 1);
  if (end < 0 || end > largest) {
    i64 held = std::clamp<i64>(end, 0, largest);
    perPixel = static_cast<i32>((held - start) / (count - 1));
  }
}

void lightFor(const ZXswrSurface& s, const ZXswrSpan& span, ZXswrSpanStart& start) {
  start.light = ZXswrTrunc(static_cast<f32>(span.column) * s.dldx + static_cast<f32>(span.line) * s.dldy + s.lightOrigin);
}

template <bool Lit>
void drawAffine(const ZXswrSurface& s) {
  makeTextureCurrent(s);
  if (Lit) {
    ZXswrSelectLightSet(s.lightSet);
    ZXswrSpanTex.lightStep = ZXswrTrunc(s.dldx);
  }
  ZXswrSpanLoop loop = loopOf(s);
  const bool plain = loop == ZXswrSpanAffine;  // that loop's walk runs inline
  const i32 du = ZXswrTrunc(s.dudx), dv = ZXswrTrunc(s.dvdx);
  forEachSpan(s, [&](const ZXswrSpan& span) {
    f32 x = static_cast<f32>(span.column), y = static_cast<f32>(span.line);
    ZXswrSpanStart start;
    start.u = ZXswrTrunc(x * s.dudx + y * s.dudy + s.uOrigin);
    start.v = ZXswrTrunc(x * s.dvdx + y * s.dvdy + s.vOrigin);
    start.u = start.u == INT32_MIN ? start.u : start.u + s.uBias;
    start.v = start.v == INT32_MIN ? start.v : start.v + s.vBias;
    start.du = du;
    start.dv = dv;
    holdAffine(start.u, start.du, span.count, ZXswrSpanTex.uMax);
    holdAffine(start.v, start.dv, span.count, ZXswrSpanTex.vMax);
    if (Lit) lightFor(s, span, start);
    if (plain) ZXswrAffineWalk(span.lineAddress, span.column, &start, span.count, ZXswrWriteTexel{});
    else loop(span.lineAddress, span.column, &start, span.count);
  });
}

template <bool Lit>
void drawPerspective(const ZXswrSurface& s) {
  makeTextureCurrent(s);
  ZXswrSpanTexture& t = ZXswrSpanTex;
  t.uzStep16 = s.uzStep16;
  t.vzStep16 = s.vzStep16;
  t.zStep16 = s.zStep16;
  t.uBias = s.uBias;
  t.vBias = s.vBias;
  if (Lit) {
    ZXswrSelectLightSet(s.lightSet);
    t.lightStep = ZXswrTrunc(s.dldx);
  }
  ZXswrSpanLoop loop = loopOf(s);
  const bool plain = loop == ZXswrSpanPersp;  // that loop's walk runs inline
  forEachSpan(s, [&](const ZXswrSpan& span) {
    f32 x = static_cast<f32>(span.column), y = static_cast<f32>(span.line);
    ZXswrSpanStart start;
    start.z = span.startZ;
    start.uz = x * s.dudx + y * s.dudy + s.uOrigin;
    start.vz = x * s.dvdx + y * s.dvdy + s.vOrigin;
    if (Lit) lightFor(s, span, start);
    if (plain) ZXswrPerspectiveWalk(span.lineAddress, span.column, &start, span.count, ZXswrWriteTexel{});
    else loop(span.lineAddress, span.column, &start, span.count);
  });
}

void drawPass(bool opaque) {
  ZXswrSpanPools& p = ZXswrPools;
  for (u32 i = 0; i < p.surfacesUsed; ++i) {
    const ZXswrSurface& s = p.surfaces[i];
    if (s.firstSpan == 0 || ZXswrKindIsOpaque(s.kind) != opaque) continue;
    if (ZXswrSurfaceDrawer draw = ZXswrRoutineTables.drawer[s.kind]) draw(s);
  }
}

}  // namespace

// ---------------------------------------------------------------- pools

void ZXswrInitPools() {
  ZXswrSpanPools& p = ZXswrPools;
  if (p.surfaces.empty()) {
    p.surfaces.resize(kFirstSurfaces);
    p.spans.resize(kFirstSpans);
    p.edges.resize(kFirstEdges);
  }
  sizeSweep();
  resetCounts();
  g.open = false;
}

void ZXswrOpenSpanBuffer(const ZXswrSpanTarget& target) {
  ZXswrSpanPools& p = ZXswrPools;
  if (p.surfaces.empty()) ZXswrInitPools();
  grow(p.surfaces, p.surfacesWanted, kGrowSurfaces);
  grow(p.spans, p.spansWanted, kGrowSpans);
  grow(p.edges, p.edgesWanted, kGrowEdges);
  sizeSweep();
  resetCounts();  // also what was wanted: counted afresh for this frame
  g.target = target;
  g.target.lines = std::clamp(target.lines, 0, ZXswrMaxLines);
  g.target.columns = std::clamp(target.columns, 0, ZXswrMaxColumns);
  g.open = target.pixels != nullptr;
}

bool ZXswrSpanBufferOpen() { return g.open; }

ZXswrSurface* ZXswrTakeSurface(u32 edges) {
  ZXswrSpanPools& p = ZXswrPools;
  ++p.surfacesWanted;
  p.edgesWanted += edges;
  if (p.surfacesUsed >= p.surfaces.size() || p.edgesUsed + edges > p.edges.size()) return nullptr;
  ZXswrSurface* s = &p.surfaces[p.surfacesUsed++];
  *s = ZXswrSurface{};
  return s;
}

void ZXswrAddEdge(ZXswrSurface* surface, i32 firstLine, i32 lastLine, i32 x, i32 step, bool leading) {
  ZXswrSpanPools& p = ZXswrPools;
  firstLine = std::max(firstLine, 0);
  lastLine = std::min(lastLine, g.target.lines);
  if (firstLine >= lastLine || p.edgesUsed >= p.edges.size()) return;
  ZXswrEdge* e = &p.edges[p.edgesUsed++];
  e->x = x;
  e->step = step;
  e->surface = static_cast<u32>(surface - p.surfaces.data());
  e->lastLine = lastLine - 1;
  e->leading = leading ? 1 : 0;
  // The newest edge of a line first; the sweep sorts them by x.
  ZXswrEdge*& first = g.newEdges[static_cast<size_t>(firstLine)];
  e->next = first;
  first = e;
}

// ---------------------------------------------------------------- sweep and resolve

void ZXswrSweep() {
  const ZXswrSpanPools& p = ZXswrPools;
  Layer* layers = g.layers.data();
  layers[kBackgroundLayer] = Layer{0.0f, 0.0f, kBackgroundZ, 0.0f, 0, kNone, kNone, 0, true};
  for (u32 i = 0; i < p.surfacesUsed; ++i) {
    const ZXswrSurface& s = p.surfaces[i];
    layers[i + 1] = Layer{s.dzdx, s.dzdy, s.zOrigin, 0.0f, 0, kNone, kNone, 0, ZXswrKindIsOpaque(s.kind)};
  }
  size_t count = 0;
  Line line{0, g.target.pixels};
  for (; line.v < g.target.lines; ++line.v, line.address += g.target.stride) {
    count = mergeNewEdges(line.v, count);
    Layer& background = layers[kBackgroundLayer];
    g.top = kBackgroundLayer;
    background.next = background.previous = kNone;
    background.spanStartColumn = 0;
    background.spanStartZ = kBackgroundSpanZ;
    const f32 fv = static_cast<f32>(line.v);
    for (size_t i = 0; i < count; ++i) {
      const ActiveEdge& e = g.active[i];
      i32 column = std::clamp(ZXswrFixedCeil(e.x), 0, g.target.columns);
      f32 fu = static_cast<f32>(column);
      Layer& s = layers[e.layer];
      if (e.leading) {
        if (++s.spanState == 1) enter(e.layer, column, fu, fv, line);
      } else if (--s.spanState == 0) {
        leave(e.layer, column, fu, fv, line);
      }
    }
    count = stepEdges(line.v, count);
  }
}

void ZXswrResolve() {
  if (g.open && ZXswrPools.surfacesUsed > 0) {
    ZXswrSweep();
    drawPass(true);
    drawPass(false);
  }
  g.open = false;
}

// ---------------------------------------------------------------- surface drawers

void ZXswrDrawSpansFlat(const ZXswrSurface& s) {
  ZXswrSpanLoop loop = loopOf(s);
  ZXswrSpanStart start;
  start.colour = static_cast<u32>(s.width);
  forEachSpan(s, [&](const ZXswrSpan& span) { loop(span.lineAddress, span.column, &start, span.count); });
}

void ZXswrDrawSpansAffine(const ZXswrSurface& s) { drawAffine<false>(s); }
void ZXswrDrawSpansAffineLit(const ZXswrSurface& s) { drawAffine<true>(s); }
void ZXswrDrawSpansPersp(const ZXswrSurface& s) { drawPerspective<false>(s); }
void ZXswrDrawSpansPerspLit(const ZXswrSurface& s) { drawPerspective<true>(s); }
