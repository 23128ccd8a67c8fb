// The span buffer's pools, sweep and surface drawers.

#include "graphics/software/span_buffer.h"

#include <algorithm>
#include <array>

#include "graphics/software/float_convert.h"
#include "graphics/software/rasteriser.h"
#include "graphics/software/span_loops.h"

ZXswrSpanPools ZXswrPools;

namespace {

constexpr u32 kFirstSurfaces = 2000, kFirstSpans = 3000, kFirstEdges = 4000;
constexpr u32 kGrowSurfaces = 100, kGrowSpans = 1000, kGrowEdges = 100;
constexpr i32 kSentinelX = ZXswrMaxColumns << 16;
constexpr f32 kBackgroundZ = -999999.0f;
constexpr f32 kBackgroundSpanZ = -99999.0f;

struct SweepState {
  std::array<ZXswrEdge*, ZXswrMaxLines> newEdges{};
  std::array<ZXswrEdge*, ZXswrMaxLines> removals{};
  ZXswrEdge head{}, tail{};
  ZXswrSurface background{};
  ZXswrSurface* top = nullptr;  // nearest surface of the stack
  ZXswrSpanTarget target;
  bool open = false;
};
SweepState g;

void resetSentinels() {
  g.background = ZXswrSurface{};
  g.background.zOrigin = kBackgroundZ;
  g.background.kind = ZXswrKindFlat;
  g.head = ZXswrEdge{};
  g.tail = ZXswrEdge{};
  g.head.x = -kSentinelX;
  g.tail.x = kSentinelX;
  g.head.surface = g.tail.surface = &g.background;
}

void resetCounts() {
  ZXswrSpanPools& p = ZXswrPools;
  p.surfacesUsed = 0;
  p.edgesUsed = 0;
  p.spansUsed = 1;
  p.surfacesWanted = 0;
  p.edgesWanted = 0;
  p.spansWanted = 1;
  g.newEdges.fill(nullptr);
  g.removals.fill(nullptr);
}

// A pool that was too small for the last frame is replaced by one that holds
// it with a margin; its contents are not kept.
template <class Record>
void grow(std::vector<Record>& pool, u64 wanted, u32 margin) {
  if (wanted <= pool.size()) return;
  pool = std::vector<Record>(static_cast<size_t>(wanted) + margin);
}

inline f32 depthAt(const ZXswrSurface& s, f32 u, f32 v) { return u * s.dzdx + v * s.dzdy + s.zOrigin; }

// ---------------------------------------------------------------- the sweep

struct Line {
  i32 v;
  u16* address;
};

void emitSpan(ZXswrSurface* s, i32 endColumn, const Line& line) {
  if (s == &g.background) return;
  i32 count = endColumn - s->spanStartColumn;
  if (count < 1) return;
  ZXswrSpanPools& p = ZXswrPools;
  ++p.spansWanted;
  // A full pool: the span is counted, not stored, and the rest of the frame's
  // spans are lost.
  if (p.spansUsed >= p.spans.size()) return;
  u32 index = p.spansUsed++;
  ZXswrSpan& span = p.spans[index];
  span.column = s->spanStartColumn;
  span.line = line.v;
  span.count = count;
  span.startZ = s->spanStartZ;
  span.lineAddress = line.address;
  span.next = s->firstSpan;
  s->firstSpan = index;
}

// The surfaces below an opaque surface, down to and including the first
// opaque one, start their spans again where it ends.
void restartBelow(ZXswrSurface* s, i32 column, f32 fu, f32 fv) {
  for (ZXswrSurface* below = s->next; below; below = below->next) {
    below->spanStartColumn = column;
    below->spanStartZ = depthAt(*below, fu, fv);
    if (ZXswrKindIsOpaque(below->kind)) break;
  }
}

void enter(ZXswrSurface* s, i32 column, f32 fu, f32 fv, const Line& line) {
  f32 z = depthAt(*s, fu, fv);
  // s goes in front of the first surface that is not nearer; on equal depth
  // the one entered now is in front. The background ends every walk.
  ZXswrSurface* t = g.top;
  bool opaqueInFront = false;
  while (t != &g.background && !(z - depthAt(*t, fu, fv) >= 0.0f)) {
    if (ZXswrKindIsOpaque(t->kind)) opaqueInFront = true;
    t = t->next;
  }
  s->next = t;
  s->previous = t->previous;
  if (t->previous) t->previous->next = s;
  else g.top = s;
  t->previous = s;
  s->spanStartColumn = column;
  s->spanStartZ = z;
  if (!ZXswrKindIsOpaque(s->kind) || opaqueInFront) return;
  // A visible opaque surface ends the spans of what lies behind it.
  for (ZXswrSurface* below = s->next; below; below = below->next) {
    emitSpan(below, column, line);
    if (ZXswrKindIsOpaque(below->kind)) break;
  }
}

void leave(ZXswrSurface* s, i32 column, f32 fu, f32 fv, const Line& line) {
  bool visible = true;
  for (ZXswrSurface* above = s->previous; above; above = above->previous)
    if (ZXswrKindIsOpaque(above->kind)) {
      visible = false;
      break;
    }
  if (visible) {
    emitSpan(s, column, line);
    if (ZXswrKindIsOpaque(s->kind)) restartBelow(s, column, fu, fv);
  }
  if (s->previous) s->previous->next = s->next;
  else g.top = s->next;
  if (s->next) s->next->previous = s->previous;
  s->next = s->previous = nullptr;
}

void unlinkEdge(ZXswrEdge* e) {
  e->previous->next = e->next;
  e->next->previous = e->previous;
}

void insertEdgeAfter(ZXswrEdge* at, ZXswrEdge* e) {
  e->previous = at;
  e->next = at->next;
  at->next->previous = e;
  at->next = e;
}

void mergeNewEdges(i32 v) {
  ZXswrEdge* at = &g.head;
  for (ZXswrEdge* e = g.newEdges[static_cast<size_t>(v)]; e;) {
    ZXswrEdge* following = e->next;
    while (at->next->x < e->x) at = at->next;
    insertEdgeAfter(at, e);
    at = e;
    e = following;
  }
}

// Steps the active edges to the next line and keeps the list sorted by x.
void stepEdges() {
  for (ZXswrEdge* e = g.head.next; e != &g.tail;) {
    ZXswrEdge* following = e->next;
    e->x = static_cast<i32>(static_cast<u32>(e->x) + static_cast<u32>(e->step));
    if (e->x < e->previous->x) {
      ZXswrEdge* at = e->previous;
      unlinkEdge(e);
      while (at != &g.head && at->x > e->x) at = at->previous;
      insertEdgeAfter(at, e);
    }
    e = following;
  }
}

// ---------------------------------------------------------------- drawing the spans

const ZXswrSpan& spanAt(u32 index) { return ZXswrPools.spans[index]; }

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
  const i32 du = ZXswrTrunc(s.dudx), dv = ZXswrTrunc(s.dvdx);
  for (u32 i = s.firstSpan; i; i = spanAt(i).next) {
    const ZXswrSpan& span = spanAt(i);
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
    loop(span.lineAddress, span.column, &start, span.count);
  }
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
  for (u32 i = s.firstSpan; i; i = spanAt(i).next) {
    const ZXswrSpan& span = spanAt(i);
    f32 x = static_cast<f32>(span.column), y = static_cast<f32>(span.line);
    ZXswrSpanStart start;
    start.z = span.startZ;
    start.uz = x * s.dudx + y * s.dudy + s.uOrigin;
    start.vz = x * s.dvdx + y * s.dvdy + s.vOrigin;
    if (Lit) lightFor(s, span, start);
    loop(span.lineAddress, span.column, &start, span.count);
  }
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
  resetCounts();
  resetSentinels();
  g.open = false;
}

void ZXswrOpenSpanBuffer(const ZXswrSpanTarget& target) {
  ZXswrSpanPools& p = ZXswrPools;
  if (p.surfaces.empty()) ZXswrInitPools();
  grow(p.surfaces, p.surfacesWanted, kGrowSurfaces);
  grow(p.spans, p.spansWanted, kGrowSpans);
  grow(p.edges, p.edgesWanted, kGrowEdges);
  resetCounts();  // also what was wanted: counted afresh for this frame
  resetSentinels();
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
  *e = ZXswrEdge{};
  e->x = x;
  e->step = step;
  e->surface = surface;
  e->leading = leading ? 0x80 : 0;
  // New edges of a line are kept in ascending x, a new one before the first
  // that is not smaller.
  ZXswrEdge** link = &g.newEdges[static_cast<size_t>(firstLine)];
  while (*link && (*link)->x < x) link = &(*link)->next;
  e->next = *link;
  *link = e;
  ZXswrEdge*& removal = g.removals[static_cast<size_t>(lastLine - 1)];
  e->nextRemoved = removal;
  removal = e;
}

// ---------------------------------------------------------------- sweep and resolve

void ZXswrSweep() {
  g.head.previous = nullptr;
  g.head.next = &g.tail;
  g.tail.previous = &g.head;
  g.tail.next = nullptr;
  Line line{0, g.target.pixels};
  for (; line.v < g.target.lines; ++line.v, line.address += g.target.stride) {
    mergeNewEdges(line.v);
    g.top = &g.background;
    g.background.next = g.background.previous = nullptr;
    g.background.spanStartColumn = 0;
    g.background.spanStartZ = kBackgroundSpanZ;
    const f32 fv = static_cast<f32>(line.v);
    for (ZXswrEdge* e = g.head.next; e != &g.tail; e = e->next) {
      i32 column = std::clamp(ZXswrFixedCeil(e->x), 0, g.target.columns);
      f32 fu = static_cast<f32>(column);
      ZXswrSurface* s = e->surface;
      if (e->leading) {
        if (++s->spanState == 1) enter(s, column, fu, fv, line);
      } else if (--s->spanState == 0) {
        leave(s, column, fu, fv, line);
      }
    }
    for (ZXswrEdge* e = g.removals[static_cast<size_t>(line.v)]; e; e = e->nextRemoved) unlinkEdge(e);
    stepEdges();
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
  for (u32 i = s.firstSpan; i; i = spanAt(i).next) {
    const ZXswrSpan& span = spanAt(i);
    loop(span.lineAddress, span.column, &start, span.count);
  }
}

void ZXswrDrawSpansAffine(const ZXswrSurface& s) { drawAffine<false>(s); }
void ZXswrDrawSpansAffineLit(const ZXswrSurface& s) { drawAffine<true>(s); }
void ZXswrDrawSpansPersp(const ZXswrSurface& s) { drawPerspective<false>(s); }
void ZXswrDrawSpansPerspLit(const ZXswrSurface& s) { drawPerspective<true>(s); }
