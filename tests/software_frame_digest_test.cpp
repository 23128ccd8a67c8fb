// The software renderer's frames, pixel for pixel, as digests: the
// benchmark's textured scene at full size and shrunk, mixed primitives
// with opaque, keyed and no texture in both line modes, software mode 1 with
// its light tables and fog, and every span kind straight through the
// rasteriser. Each scene is drawn three times, so the first frames also show
// what the span pools lose before they have grown. The digests were taken from the
// renderer as it was before it was made faster; any change to a single
// pixel changes them.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bench/textured_scene.h"
#include "engine/script/engine_vars.h"
#include "graphics/software/polygon_pipeline.h"
#include "graphics/software/rasteriser.h"
#include "graphics/software/span_buffer.h"
#include "graphics/software/span_kinds.h"
#include "tests/support/resource_test_env.h"
#include "tests/support/software_screen.h"

using kftest::SoftwareScreen;

namespace {

constexpr u32 kKeyedTexture = 0x0B000002;

// FNV-1a over the display lines of every frame.
class Digest {
 public:
  void add(const SoftwareScreen& screen, int displayLines) {
    for (int y = 0; y < displayLines; ++y)
      for (int x = 0; x < screen.width(); ++x) {
        const u16 p = screen.at(x, y);
        hash_ = (hash_ ^ (p & 0xFF)) * 0x100000001B3ull;
        hash_ = (hash_ ^ (p >> 8)) * 0x100000001B3ull;
      }
  }
  u64 value() const { return hash_; }

 private:
  u64 hash_ = 0xCBF29CE484222325ull;
};

// The game's generator, as the benchmark scene uses it.
class Numbers {
 public:
  explicit Numbers(u32 seed) : state_(seed) {}
  f32 next(f32 low, f32 high) {
    state_ = state_ * 214013u + 2531011u;
    return low + (high - low) * static_cast<f32>((state_ >> 16) & 0x7FFF) / 32767.0f;
  }
  u32 below(u32 n) { return static_cast<u32>(next(0, static_cast<f32>(n) - 0.001f)); }

 private:
  u32 state_;
};

// Point i of a convex ring of `count` points (at most 24) turned by `start`,
// from a table so that no library's trigonometry enters the digests.
struct Point {
  f32 x, y;
};
Point ring(int count, int i, u32 start) {
  static const Point kCircle[24] = {
      {1.000000f, 0.000000f},   {0.965926f, 0.258819f},   {0.866025f, 0.500000f},   {0.707107f, 0.707107f},
      {0.500000f, 0.866025f},   {0.258819f, 0.965926f},   {0.000000f, 1.000000f},   {-0.258819f, 0.965926f},
      {-0.500000f, 0.866025f},  {-0.707107f, 0.707107f},  {-0.866025f, 0.500000f},  {-0.965926f, 0.258819f},
      {-1.000000f, 0.000000f},  {-0.965926f, -0.258819f}, {-0.866025f, -0.500000f}, {-0.707107f, -0.707107f},
      {-0.500000f, -0.866025f}, {-0.258819f, -0.965926f}, {0.000000f, -1.000000f},  {0.258819f, -0.965926f},
      {0.500000f, -0.866025f},  {0.707107f, -0.707107f},  {0.866025f, -0.500000f},  {0.965926f, -0.258819f}};
  return kCircle[(start + static_cast<u32>(i * 24 / count)) % 24];
}

class SoftwareFrameDigest : public ::testing::Test {
 protected:
  void SetUp() override {
    kftest::resetResources(48u << 20);
    ZXvarSet("render_tex_size", 2);
    bitpack::Archive a = kfbench::sceneArchive();
    bitpack::Bytes keyed;
    for (u32 y = 0; y < 64; ++y)
      for (u32 x = 0; x < 64; ++x) keyed.push_back(static_cast<u8>(((x ^ y) & 8) ? 0 : 1 + x * 3 + y));
    a.entries.push_back(bitpack::textureEntry(kKeyedTexture, kfbench::kScenePalette, 64, 64, bitpack::textureFlagKeyed,
                                              bitpack::textureLevels(keyed, 64, 64, 1, bitpack::textureFlagKeyed)));
    dir.writeArchive("scene.bit", a);
    ZXbitScan("*.bit");
  }
  void TearDown() override {
    ZXvarSet("render_tex_size", 0);
    ZXbitReset();
    ZXswrPools = ZXswrSpanPools{};  // the next screen starts with the first pool sizes again
  }

  // Draws the scene three times on a fresh screen and digests the frames.
  template <class Draw>
  u64 thrice(int width, int height, int lineMode, Draw draw) {
    SoftwareScreen screen(width, height, lineMode);
    ZXswrSetSoftMode(0);
    Digest d;
    for (int frame = 0; frame < 3; ++frame) {
      screen.fill(0x0841);
      ZXswrBeginFrame();
      draw();
      ZXswrEndFrame();
      d.add(screen, lineMode == ZXswrLineModeAlternate ? 2 * height : height);
    }
    EXPECT_TRUE(screen.guardsIntact());
    return d.value();
  }

  kftest::ArchiveFolder dir;
};

void benchScene(const std::vector<ZXrenderVertex>& v) {
  ZXswrSetTexture(kfbench::kSceneTexture, 0);
  for (size_t at = 0; at < v.size(); at += kfbench::kSceneBatch)
    ZXswrDraw2D(ZXprimTriangleList, v.data() + at,
                static_cast<i32>(std::min<size_t>(kfbench::kSceneBatch, v.size() - at)));
}

// Lists, strips and fans (some beyond the screen, some as one polygon) with
// the scene's texture, the keyed one or none, colours and depths at random.
void mixedScene(u32 seed, int width, int height, bool shaded) {
  Numbers n(seed);
  static const u32 kTextures[] = {kfbench::kSceneTexture, kKeyedTexture, 0};
  static const i32 kPrimitives[] = {ZXprimTriangleList, ZXprimTriangleStrip, ZXprimTriangleFan};
  for (int call = 0; call < 120; ++call) {
    ZXswrSetTexture(kTextures[n.below(3)], 0);
    const i32 primitive = kPrimitives[n.below(3)];
    const int count = 3 + static_cast<int>(n.below(primitive == ZXprimTriangleList ? 16 : 18));
    const f32 cx = n.next(-20, static_cast<f32>(width) + 20), cy = n.next(-20, static_cast<f32>(height) + 20);
    const f32 size = n.next(2, 90);
    const u32 start = n.below(24);
    std::vector<ZXrenderVertex> v;
    for (int i = 0; i < count; ++i) {
      f32 x, y;
      if (primitive == ZXprimTriangleFan) {  // a convex ring
        const Point r = ring(count, i, start);
        x = cx + size * r.x;
        y = cy + size * 0.7f * r.y;
      } else {
        x = cx + n.next(-size, size);
        y = cy + n.next(-size, size);
      }
      const u32 level = shaded ? n.below(256) : 255;
      const u32 colour = 0xFF000000u | (level << 16) | (n.below(256) << 8) | (shaded ? n.below(256) : 255u);
      const u32 specular = n.below(4) == 0 ? 0x00000000u : 0xFF000000u;
      v.push_back({x, y, 0.5f, n.next(0.05f, 1.0f), colour, specular, n.next(-0.1f, 1.1f), n.next(-0.1f, 1.1f)});
    }
    ZXswrDraw2D(primitive, v.data(), count);
    if (call == 60) ZXswrFlush();
  }
}

// Every span kind straight through the rasteriser, with a texture of
// 4-bit alpha texels and colour-key texels and polygons of 3 to 8 vertices.
void everyKind(u32 seed) {
  static std::vector<u16> texels = [] {
    std::vector<u16> t(64 * 32);
    for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<u16>((i * 2654435761u) >> 7) | (i % 7 == 0 ? 0 : 0x1000);
    for (size_t i = 0; i < t.size(); i += 5) t[i] = 0x0021;  // the key
    return t;
  }();
  static const u8 kPairs[][2] = {
      {ZXswrKindAffine, ZXswrKindPerspective},         {ZXswrKindAffineLit, ZXswrKindPerspectiveLit},
      {ZXswrKindAffineKeyed, ZXswrKindPerspectiveKeyed}, {ZXswrKindAffineAlpha4, ZXswrKindPerspectiveAlpha4},
      {ZXswrKindAffineAlpha4b, ZXswrKindPerspectiveAlpha4}, {ZXswrKindAffineKeyedHalf, ZXswrKindPerspectiveKeyed},
      {ZXswrKindFlat, ZXswrKindFlat},                  {ZXswrKindFlatHalf, ZXswrKindFlatHalf},
  };
  Numbers n(seed);
  for (int p = 0; p < 160; ++p) {
    const u8* kinds = kPairs[n.below(8)];
    ZXswrRasterTexture& t = ZXswrRaster.texture;
    t = ZXswrRasterTexture{};
    if (kinds[0] != ZXswrKindFlat && kinds[0] != ZXswrKindFlatHalf) {
      t = {true, texels.data(), 6, 40 + static_cast<i32>(n.below(24)), 32, 0x0021, 0, 32.0f};
      t.widthF = static_cast<f32>(t.width);
    }
    ZXswrRaster.anyTextureSelected = true;
    ZXswrRaster.smallKind = kinds[0];
    ZXswrRaster.largeKind = kinds[1];
    const int count = 3 + static_cast<int>(n.below(6));
    const f32 cx = n.next(0, 256), cy = n.next(0, 192), size = n.next(1, 70);
    const u32 start = n.below(24);
    ZXswrRasterVertex v[8];
    for (int i = 0; i < count; ++i) {
      const Point r = ring(count, i, start);
      ZXswrRasterVertex& d = v[i];
      d.x = cx + size * r.x;
      d.y = cy + size * r.y;
      d.u = n.next(0, 1);
      d.v = n.next(0, 1);
      d.red = n.next(0, 1);
      d.green = n.next(0, 1);
      d.blue = n.next(0, 1);
      d.alpha = 1.0f;
      d.rhw = n.next(0.05f, 1.0f);
    }
    ZXswrDrawPolygon(count, v);
  }
}

TEST_F(SoftwareFrameDigest, FramesStayThePixelsTheyWere) {
  const std::vector<ZXrenderVertex> overdrawn = kfbench::sceneTriangles(kfbench::kOverdrawn);
  const std::vector<ZXrenderVertex> once = kfbench::sceneTriangles(kfbench::kOncePerPixel);
  struct Case {
    const char* scene;
    u64 digest;
    u64 drawn;
  } const cases[] = {
      {"bench scene, overdrawn", 0x2ec5e73bcc2890e1ull, thrice(640, 480, 0, [&] { benchScene(overdrawn); })},
      {"bench scene, once per pixel", 0x1be55f2a4528b33full, thrice(640, 480, 0, [&] { benchScene(once); })},
      {"mixed", 0x79d914aa3c6a5f58ull, thrice(320, 240, 0, [] { mixedScene(7, 320, 240, false); })},
      {"mixed, every second line", 0x31faed655c4ed61aull, thrice(320, 120, ZXswrLineModeAlternate, [] { mixedScene(8, 320, 240, false); })},
      {"mixed, shaded", 0x7e52930a47b0937cull, thrice(320, 240, 0, [] {
         ZXswrSetSoftMode(ZXswrSoftModeShaded);
         mixedScene(9, 320, 240, true);
       })},
      {"mixed, shaded and fogged", 0x0f50fa702174153aull, thrice(320, 240, 0, [] {
         ZXswrSetSoftMode(ZXswrSoftModeShaded);
         ZXswrSetFogColor(40, 80, 200);
         ZXswrSetFogMode(2);
         ZXswrSelectCombo(ZXswrComboFog);
         mixedScene(10, 320, 240, true);
       })},
      {"every kind", 0x2532819d6b085435ull, thrice(256, 192, 0, [] { everyKind(11); })},
  };
  ZXswrSetSoftMode(0);
  for (const Case& c : cases) {
    EXPECT_EQ(c.drawn, c.digest) << c.scene << ": 0x" << std::hex << c.drawn;
  }
}

}  // namespace
