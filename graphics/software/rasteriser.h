// The software rasteriser: vertex set-up, the choice between affine and
// perspective mapping, and the scan converters that turn a convex polygon
// into span-buffer surfaces and edges.
//
// Pixel coverage: pixel centres lie on integer coordinates. An edge from a
// vertex at row ceil(y0) to one at row ceil(y1) covers the rows in between,
// the lower one excluded; a span between a left and a right x covers the
// columns ceil(left) to ceil(right) - 1. Shared edges are drawn once.
//
// Polygons are drawn only while a frame is open (the span buffer collects
// them); outside a frame the drawing surface is not locked and nothing is drawn.
#pragma once

#include "base/types.h"
#include "graphics/software/span_buffer.h"
#include "graphics/software/span_kinds.h"
#include "graphics/software/span_loops.h"

// A polygon vertex as the pipeline hands it over: screen position, texture
// coordinates 0 to 1, colour components 0 to 1, reciprocal of w.
struct ZXswrRasterVertex {
  f32 x, y, u, v;
  f32 red, green, blue, alpha;
  f32 rhw;
};

struct ZXswrSetupVertex {
  f32 x, y;            // held inside the screen; y in drawn lines
  i32 column, row;     // ceil(x), ceil(y)
  u32 colour;          // packed screen colour in both halves
  i32 light;           // light level 0 to 3
  f32 rhw;
  f32 u, v;            // texel coordinates, held 0.5 texel inside the texture
  f32 uz, vz;          // u x rhw and v x rhw, filled on first use
  bool productsFilled;
};

// Fan triangle (v0, vi, vi+1) of a polygon: its sides from v0 and twice its signed area.
struct ZXswrFanTriangle {
  f32 dx1, dy1, dx2, dy2;
  f32 cross;  // dy1 * dx2 - dy2 * dx1
};

constexpr i32 ZXswrMaxPolygonVertices = 34;

struct ZXswrPolygonSetup {
  ZXswrSetupVertex vertices[ZXswrMaxPolygonVertices];
  ZXswrFanTriangle fan[ZXswrMaxPolygonVertices];  // index i for the triangle (0, i, i + 1)
  i32 count = 0;
  f32 total = 0.0f;  // sum of the crosses
};

// The current texture as the rasteriser reads it.
struct ZXswrRasterTexture {
  bool textured = false;
  const u16* texels = nullptr;
  u8 log2Width = 0;
  i32 width = 0, height = 0;
  u16 colourKey = 0;
  f32 widthF = 0.0f, heightF = 0.0f;
};

struct ZXswrRasterState {
  ZXswrRasterTexture texture;
  bool anyTextureSelected = false;  // since start-up: perspective mapping is possible
  u8 smallKind = ZXswrKindFlat;     // for polygons below 250 square pixels (affine)
  u8 largeKind = ZXswrKindFlat;     // for larger ones (perspective)
  f32 clampWidth = 0.0f;            // vertices are held inside, not clipped
  f32 clampHeight = 0.0f;           // in display lines
  i32 lineMode = 0;                 // 2: every second display line is drawn
};
extern ZXswrRasterState ZXswrRaster;

constexpr i32 ZXswrLineModeAll = 0;
constexpr i32 ZXswrLineModeAlternate = 2;

using ZXswrScanConverter = void (*)(ZXswrPolygonSetup& polygon);

// The routines by span kind; entry 0 and kind 6 are empty.
struct ZXswrRoutines {
  ZXswrSpanLoop spanLoop[ZXswrKindCount];
  ZXswrSurfaceDrawer drawer[ZXswrKindCount];
  ZXswrScanConverter scanConverter[ZXswrKindCount];
};
extern ZXswrRoutines ZXswrRoutineTables;
// Fills the tables with the routines of every kind.
void ZXswrSetupRasterTables();

void ZXswrSetupVertices(ZXswrSetupVertex* out, const ZXswrRasterVertex* in, i32 count);
// Draws one convex polygon of 3 to ZXswrMaxPolygonVertices vertices with the
// current span kinds and texture.
void ZXswrDrawPolygon(i32 count, const ZXswrRasterVertex* vertices);

void ZXswrScanAffine(ZXswrPolygonSetup& polygon);
void ZXswrScanPerspective(ZXswrPolygonSetup& polygon);
void ZXswrScanFlat(ZXswrPolygonSetup& polygon);

// Twice the area, in square pixels, from which textured polygons get
// perspective mapping; fan triangles below ZXswrTinyCross use one texel.
constexpr f32 ZXswrPerspectiveArea = 500.0f;
constexpr f32 ZXswrTinyCross = 5.0f;
