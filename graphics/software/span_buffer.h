// The span buffer: hidden-surface removal without a z-buffer.
//
// While a frame is open every polygon becomes a surface (its 1/z, texture and
// light planes) with its edges. At the end of the frame, or at a flush, the
// sweep walks the screen line by line, keeps the active edges sorted by x (in
// an array) and a stack of the surfaces covering the current position ordered
// by depth (linked through a compact array of their depth planes), and emits
// for each surface the spans where it is visible. Depth is compared
// only where surfaces start and end; on equal depth the surface entered later
// goes in front. Opaque spans are then drawn, each pixel once, and the
// see-through surfaces after them: they neither hide what lies behind them
// nor are cut by it.
#pragma once

#include <vector>

#include "base/types.h"
#include "graphics/software/span_kinds.h"

// A polygon's surface: its planes and texture, and the spans the sweep gave it.
struct ZXswrSurface {
  f32 dzdx, dzdy, zOrigin;  // 1/z plane
  u32 firstSpan;   // index of the newest span, 0 = none
  u8 kind;
  u8 lightSet;
  u8 log2Width;
  u16 colourKey;
  f32 zStep16;                 // the x gradient of 1/z times 16
  f32 dvdx, dvdy, dudx, dudy;  // affine: texel units x 65536; perspective: of v/z and u/z x 65536
  f32 uzStep16, vzStep16;      // perspective: the x gradients of u/z and v/z times 16
  f32 uOrigin, vOrigin;
  i32 uBias, vBias;            // -1 where the mapped coordinate decreases along x or y, else 0
  f32 dldx, dldy, lightOrigin; // light plane, x 256
  const u16* texels;
  i32 width;   // texel width; untextured surfaces: the packed colour in both halves
  i32 height;
};

// An edge as the scan converters add it; the sweep copies it into its
// active list at its first line.
struct ZXswrEdge {
  i32 x;     // 16.16 at the first line
  i32 step;  // 16.16 per line
  u32 surface;      // its index in the surface pool
  ZXswrEdge* next;  // the new-edge list of its first line, newest first
  i32 lastLine;     // the last line it covers
  u8 leading;       // the surface starts at it
};

struct ZXswrSpan {
  i32 column;
  i32 line;
  i32 count;
  u32 next;       // the surface's older span, 0 = end
  u32 afterNext;  // the one older still (the drawers fetch it ahead)
  f32 startZ;
  u16* lineAddress;
};

constexpr i32 ZXswrMaxLines = 768;   // the per-line lists
constexpr i32 ZXswrMaxColumns = 2048;

// Pools: fixed-size records taken in order. Nothing is allocated during a
// frame. What the frame asked for is counted also when a pool was full, so
// that the next opening enlarges such a pool by what was missing plus a
// margin and the picture is whole again from the next frame on.
struct ZXswrSpanPools {
  std::vector<ZXswrSurface> surfaces;
  std::vector<ZXswrEdge> edges;
  std::vector<ZXswrSpan> spans;  // index 0 is never handed out
  u32 surfacesUsed = 0, edgesUsed = 0, spansUsed = 1;
  u64 surfacesWanted = 0, edgesWanted = 0, spansWanted = 1;
};
extern ZXswrSpanPools ZXswrPools;

// The frame's lines as the rasteriser hands them to the span buffer.
struct ZXswrSpanTarget {
  u16* pixels = nullptr;  // the first pixel of line 0
  i32 stride = 0;         // pixels from one drawn line to the next
  i32 lines = 0;          // drawn lines (at most ZXswrMaxLines)
  i32 columns = 0;        // pixels per line (spans are held inside)
};

// At every open of the driver: creates the pools on first use, empties them.
void ZXswrInitPools();
// At a frame begin and after a flush: empties the pools and the per-line
// lists, enlarges the pools that overflowed, takes the frame's lines.
void ZXswrOpenSpanBuffer(const ZXswrSpanTarget& target);
bool ZXswrSpanBufferOpen();

// For the scan converters: a new surface with room for `edges` edges, or
// null when either pool is full; the polygon is then dropped.
ZXswrSurface* ZXswrTakeSurface(u32 edges);
// Adds an edge of `surface` covering lines firstLine to lastLine - 1 (held
// inside the frame's lines), x in 16.16 at firstLine.
void ZXswrAddEdge(ZXswrSurface* surface, i32 firstLine, i32 lastLine, i32 x, i32 step, bool leading);

// Sweeps and draws what the frame collected: opaque surfaces first, then the
// see-through ones, each pass in the order the surfaces were made (nothing
// when no surface was made). The span buffer is closed until it is opened
// again.
void ZXswrResolve();
void ZXswrSweep();

// The surface drawers, one per kind group; each draws every span of the surface.
using ZXswrSurfaceDrawer = void (*)(const ZXswrSurface& surface);
void ZXswrDrawSpansFlat(const ZXswrSurface& surface);
void ZXswrDrawSpansAffine(const ZXswrSurface& surface);
void ZXswrDrawSpansPersp(const ZXswrSurface& surface);
void ZXswrDrawSpansAffineLit(const ZXswrSurface& surface);
void ZXswrDrawSpansPerspLit(const ZXswrSurface& surface);
