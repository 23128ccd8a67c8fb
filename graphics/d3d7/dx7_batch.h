// The deferred translucent records of the Direct3D 7 back end's batching.
#pragma once

#include "graphics/d3d7/dx7_backend.h"

struct ZXdx7TransRecord {
  ZXdx7RenderState state;  // the wanted state when it was queued
  u32 primitive;
  u32 format;
  u32* vertices;  // in the vertex pool
  u32 count;
  f32 key;  // the mean z of the vertices: the largest is drawn first
};

// The mean of the z values (third word) of the vertices.
f32 ZXdx7RecordKey(const u32* vertices, u32 count, u32 words);
// Records queued this frame in list 1 to 3 (translucency modes 1 and 2 use
// list 2, mode 3 list 3, which is never drawn).
u32 ZXdx7DeferredCount(u32 list);
