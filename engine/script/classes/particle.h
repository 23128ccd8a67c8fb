// "particle": a list of particle records drawn as screen-aligned quads after
// the objects of a camera pass.
#pragma once

#include "engine/script/classes/scene_root.h"
#include "engine/script/objrefs.h"

struct particle : scene_root {
  u32 hidden;        // the part id while attached to a model part; drawn only when 0
  u32 texture;       // resource id; 0 = not drawn
  f32 size;          // 0.1
  f32 scale[3];      // 1.0 each
  f32 angle[3];      // degrees
  f32 position[3];
  u32 colour;        // handed to the particle drawing
  u32 flags;         // handed to the particle drawing
  ZS_objref parent;  // a "base" object whose transform comes first
  ZS_vector records; // the particle records: x, y, z and two words each
};

constexpr f32 particle_defaultSize = 0.1f;

// Operations after the four common ones; "particle" leaves both empty.
constexpr int particle_slotSpare0 = ZS_slotFirstOwn + 0;
constexpr int particle_slotSpare1 = ZS_slotFirstOwn + 1;
constexpr int particle_slotCount = ZS_slotFirstOwn + 2;

ZS_object* particle_init(particle* self);
// Unlinks the parent and frees the records.
void particle_destroy(particle* self);

const ZS_class& particle_class();
