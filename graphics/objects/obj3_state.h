// What the drawing of one 3D object keeps while its groups are emitted: the
// object and its frames, the context, the transformed vertices, the material
// in use and the positions in the three streams. The object drawing fills it;
// the emission reads it. Draws do not nest.
#pragma once

#include <memory>

#include "base/types.h"
#include "graphics/clipper.h"
#include "graphics/entries/object3d.h"
#include "graphics/matrix.h"
#include "graphics/render/render_vertex.h"

struct ZXobj3WorkArrays {
  u32 capacity = 0;  // vertices; grows in steps of 256
  std::unique_ptr<ZXrenderVertex[]> screen;
  std::unique_ptr<ZXclipVertex[]> view;
  std::unique_ptr<f32[]> positions;  // object space, three floats a vertex
};

struct ZXobj3DrawState {
  ZXobject3D object{ZXentryView()};
  ZXobjFrame frameA{}, frameB{};
  f32 blend = 0;
  ZXxformContext* ctx = nullptr;  // the context in use
  const ZXviewRecord* view = nullptr;
  f32 eye[3] = {};  // the eye in object space
  bool clipNeeded = false;
  bool softwareDevice = false;
  f32 alpha = 1;
  u32 vertexCount = 0;

  // The texture-coordinate set and the scale and offset its codes decode with.
  ZXuvSet uvSet{};
  f32 uvScale[2] = {1, 1}, uvOffset[2] = {0, 0};

  // The current material: its index (-1 none) and render flags.
  i32 material = -1;
  bool textured = false;
  bool translucent = false;
  bool twoSided = false;
  bool specular = false;
  u32 alphaWord = 0xFF000000;
  u32 normalBytes = 1;

  // The next item of each stream.
  u64 normalAt = 0, faceAt = 0, sideAt = 0;

  ZXobj3WorkArrays work;
};

extern ZXobj3DrawState ZXobj3;

// The alpha byte of an opacity (0 to 1, truncated), in bits 24-31.
inline u32 ZXobj3AlphaWord(f32 opacity) {
  const f32 byte = opacity * 255.0f;
  return (byte >= 255.0f ? 255u : byte > 0.0f ? static_cast<u32>(byte) : 0u) << 24;
}
