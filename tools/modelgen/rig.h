// modelgen: animated models. A rig is a hierarchy of rigid parts (each a
// model of its own, posed about its pivot) and markers; a pose function gives
// every part's offset, rotation, scale and opacity at a time of the model's
// time line. The sprite's pictures sample it about 20 times a second over
// each sequence, and one more picture closes the time line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/modelgen/geometry.h"

namespace modelgen {

struct PartPose {
  V3 move;                // added to the part's pivot
  V3 turn;                // radians about y, then x, then z
  V3 size = {1, 1, 1};    // scale after the turn
  f32 opacity = 1;
  bool hidden = false;    // leaves the part and everything below it out
};

struct RigPart {
  u32 object = 0;     // model id of the part (type 9)
  int parent = -1;    // an earlier part, or -1: the sprite itself
  V3 pivot;           // in the parent's space at rest
};

struct RigMarker {
  u32 id = 0;         // check point id
  int parent = -1;
  V3 at;
};

struct Sequence {
  u32 id = 0;
  f32 first = 0, last = 0;
  bool loops = false;
};

struct Rig {
  std::vector<RigPart> parts;
  std::vector<RigMarker> markers;
  std::vector<Sequence> sequences;
  f32 duration = 1;
  f32 step = 0.05f;  // picture spacing within sequences
  // Poses every part (the vector has one entry a part) and may move the markers.
  std::function<void(f32 time, std::vector<PartPose>& parts, std::vector<V3>& markers)> pose;
};

// The part's bounds (low, high corners) by object id, for the sprite's box.
using PartBounds = std::function<void(u32 object, V3& low, V3& high)>;

// The sprite's text form (tools/bitpack/README.md).
std::string spriteText(const Rig& rig, const std::string& comment, const PartBounds& bounds);

// The times the pictures of a rig start at.
std::vector<f32> pictureTimes(const Rig& rig);

}  // namespace modelgen
