// A fixed scene for renderer benchmarks: 2,000 textured triangles with
// perspective (reciprocal w varying per vertex) over a 640 x 480 screen,
// drawn through the render table, so that every back end runs the same
// frames. The texture is a 256 x 256 entry of our writer with its palette.
// At full size the triangles cover each pixel about 6.6 times (each has
// 1.825 s^2 square pixels for its size s, 14 to 32); shrunk by
// kOncePerPixel they cover about as many pixels as the screen has.
#pragma once

#include <algorithm>
#include <vector>

#include "base/types.h"
#include "graphics/render/render_table.h"
#include "tools/bitpack/bitpack.h"

namespace kfbench {

constexpr int kSceneWidth = 640;
constexpr int kSceneHeight = 480;
constexpr int kSceneTriangles = 2000;
constexpr u32 kSceneTexture = 0x0B000001;
constexpr u8 kScenePalette = 0;
constexpr int kSceneBatch = 1020;  // vertices per drawing call (at most 1024)
constexpr f32 kOverdrawn = 1.0f;
constexpr f32 kOncePerPixel = 0.389f;  // 1 / sqrt(6.6)

// The scene's texture and palette entries.
inline bitpack::Archive sceneArchive() {
  bitpack::Bytes rgb, texels;
  for (u32 i = 0; i < 256; ++i)
    rgb.insert(rgb.end(), {static_cast<u8>(i), static_cast<u8>(255 - i), static_cast<u8>((i * 5) & 255)});
  for (u32 y = 0; y < 256; ++y)
    for (u32 x = 0; x < 256; ++x) texels.push_back(static_cast<u8>(((x / 16 + y / 16) & 1) ? x : 255 - y));
  bitpack::Archive a;
  a.entries.push_back(bitpack::paletteEntry(kScenePalette, rgb));
  a.entries.push_back(bitpack::textureEntry(kSceneTexture, kScenePalette, 256, 256, 0,
                                            bitpack::textureLevels(texels, 256, 256, 1, 0)));
  return a;
}

// The triangles' vertices, the same on every run (the game's own generator);
// `scale` multiplies every triangle's size.
inline std::vector<ZXrenderVertex> sceneTriangles(f32 scale = kOverdrawn) {
  u32 state = 12345;
  auto next = [&](f32 low, f32 high) {
    state = state * 214013u + 2531011u;
    return low + (high - low) * static_cast<f32>((state >> 16) & 0x7FFF) / 32767.0f;
  };
  std::vector<ZXrenderVertex> v;
  for (int t = 0; t < kSceneTriangles; ++t) {
    const f32 cx = next(0, kSceneWidth), cy = next(0, kSceneHeight), size = next(14, 32) * scale;
    const f32 u = next(0, 0.6f), w = next(0, 0.6f);
    const f32 corners[3][4] = {{-size, -size, 0, 0}, {size, -size * 0.5f, 0.4f, 0.1f}, {-size * 0.3f, size, 0.1f, 0.4f}};
    for (const auto& c : corners)
      v.push_back({cx + c[0], cy + c[1], 0.5f, next(0.2f, 1.0f), 0xFFFFFFFF, 0xFF000000, u + c[2], w + c[3]});
  }
  return v;
}

// One frame of the scene through the open driver: begin, draw, end, present.
inline void drawScene(const std::vector<ZXrenderVertex>& vertices) {
  ZXrenderBeginFrame();
  ZXrenderSetTexture(kSceneTexture, 0);
  for (size_t at = 0; at < vertices.size(); at += kSceneBatch) {
    const size_t count = std::min<size_t>(kSceneBatch, vertices.size() - at);
    ZXrenderDraw2D(ZXprimTriangleList, vertices.data() + at, static_cast<i32>(count));
  }
  ZXrenderEndFrame();
  ZXrenderPresent(0, 0);
}

}  // namespace kfbench
