// bitpack: sprites of the second kind (type 12, version 15): layers that
// draw an object or mark a point, posed by key tracks.
#pragma once

#include <array>
#include <vector>

#include "tools/bitpack/entry_kinds.h"

namespace bitpack {

// Channel kinds and axes of a track.
constexpr u32 channelTranslate = 0, channelRotate = 1, channelScale = 2;
// Key modes: bits 0-1 of a key's time.
constexpr u32 keyCubic = 0, keyHold = 1, keyLinear = 2;

struct PoseChannel {
  u32 kind = channelTranslate;
  u32 axis = 0;  // 0 x, 1 y, 2 z
  i32 parameter = -1;  // slot of the sprite's parameters; -1: none
};

struct PoseKey {
  f32 time = 0;  // its two low bits are replaced by the mode
  u32 mode = keyLinear;
  std::vector<f32> values;          // one per channel
  bool tangents = false;            // cubic keys: four tangent weights
  std::array<f32, 4> weights = {0, 0, 0, 0};
};

struct PoseTrack {
  std::vector<PoseChannel> channels;
  std::vector<PoseKey> keys;
};

struct SpriteLayer {
  i32 parent = -1;     // -1: the sprite; j: layer j
  u32 object = 0;      // entry id drawn; 0: a marker
  u32 markerKind = 0;  // 1 check point, 2 and 3 callbacks (markers; kind 0 and id 0: the move marker)
  u32 markerId = 0;
  u32 kind = 0;        // bits 0-3; bit 0 also makes the layer a billboard
  std::vector<PoseTrack> tracks;
};

struct LayeredSprite {
  f32 duration = 0;
  Vec3 boxMin = {0, 0, 0};
  Vec3 boxMax = {0, 0, 0};
  std::vector<SpriteLayer> layers;
  std::vector<u32> params;  // parameter ids, at most 16
  u32 texAnimBase = 0;
  std::array<TexAnim, 16> texAnims = {};
  std::vector<SpriteSequence> sequences;
  std::vector<f32> shots;
  std::vector<SpriteEvent> events;
};

// The time with the mode in its two low bits.
f32 keyTime(f32 time, u32 mode);

Bytes layeredSpriteData(const LayeredSprite& sprite);
bool parseLayeredSprite(const std::string& text, LayeredSprite& out, std::string& error);

}  // namespace bitpack
