// The software driver's frame and drawing side: beginning and ending a
// frame, the flush between cameras, the 2D and 3D drawing slots, the render
// state and the deferral of polygons with transparent texels.
//
// Opaque polygons go straight to the rasteriser and the span buffer orders
// them per pixel by depth. Polygons whose texture has transparent texels are
// kept and submitted at the end of the frame (or flush), far to near by the
// sum of their vertices' reciprocal w. Shading, vertex alpha, blending and
// culling are stored and travel with deferred polygons, but the rasteriser
// reads none of them: both windings are drawn and nothing is blended.
#pragma once

#include "base/types.h"
#include "graphics/render/render_vertex.h"
#include "graphics/software/texture_store.h"

struct ZXswrRenderState {
  u32 textureId = 0;
  u32 variant = 0;
  u8 vertexAlpha = 0;
  i32 sourceBlend = 2;
  i32 destinationBlend = 1;
  u8 cull = 0;
  u8 gouraud = 1;
  u8 fog = 0;
  u8 combination = 0;
};
extern ZXswrRenderState ZXswrState;

// Software mode 1 shades textures through the light tables and knows the
// fog combination; mode 0 draws textures unshaded.
constexpr i32 ZXswrSoftModeShaded = 1;
constexpr i32 ZXswrComboFog = 2;

// The render state as the driver's open leaves it, with no texture selected.
void ZXswrResetRenderState();

void ZXswrBeginFrame();
void ZXswrEndFrame();
void ZXswrFlush();
// A frame has begun and not ended yet (the drawing surface is locked).
bool ZXswrFrameOpen();
// Vertices' z is never read.
void ZXswrDraw2D(i32 primitive, const ZXrenderVertex* vertices, i32 count);
void ZXswrDraw3D(i32 primitive, const ZXrenderVertex* vertices, i32 vertexCount, const u16* indices,
                 i32 indexCount);

void ZXswrSetTexture(u32 id, u32 variant);
void ZXswrSetStageTexture(i32 stage, u32 id, u32 variant);
void ZXswrSetGouraud(u8 on);
void ZXswrSetVertexAlpha(u8 on);
void ZXswrSetBlend(i32 source, i32 destination);
void ZXswrSetFogMode(i32 mode);
void ZXswrSetFogColor(i32 red, i32 green, i32 blue);
void ZXswrSetCull(u8 on);
bool ZXswrIsComboValid(i32 combination);
void ZXswrSelectCombo(i32 combination);
void ZXswrSetSoftMode(i32 mode);

// Frees the texture store and the deferred polygons (close of the program).
void ZXswrFreePipeline();

// Facts for tests: the selected texture and whether triangles are drawn.
const ZXswrTexture* ZXswrCurrentTexture();
bool ZXswrDrawingEnabled();
i32 ZXswrSoftMode();
