// The software driver's texture store over real archives made by our writer
// (levels, palettes and their colour key, alpha texels, trimming, releases),
// and textured drawing through the pipeline: perspective texels exact every
// 16 pixels, a texture 24 texels wide, keyed polygons deferred far to near,
// shaded textures in software mode 1.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <utility>

#include "engine/memory/cache.h"
#include "engine/resources/entry_loader.h"
#include "engine/resources/entry_types.h"
#include "engine/script/engine_vars.h"
#include "graphics/software/polygon_pipeline.h"
#include "graphics/software/rasteriser.h"
#include "graphics/software/span_buffer.h"
#include "graphics/software/span_loops.h"
#include "graphics/software/texture_store.h"
#include "tests/support/resource_test_env.h"
#include "tests/support/software_screen.h"
#include "tests/support/temp_folder.h"

using bitpack::Bytes;
using kftest::SoftwareScreen;
using kftest::vertex;

namespace {

constexpr int W = 200, H = 150;
constexpr u8 kIndexPalette = 1;  // colour i has red i & 31 and the top green bits i >> 5
constexpr u8 kLowBytePalette = 2;
constexpr u32 kColumns = 0x5000, kRows = 0x5001, kFourLevels = 0x5002, kTwoLevels = 0x5003, kAlpha = 0x5004,
              kKeyedA = 0x5005, kKeyedB = 0x5006, kWide24 = 0x5007, kSolid = 0x5008, kLowByteKey = 0x5009,
              kDamaged = 0x500A, kLarge = 0x6000;

// What palette 1 converts colour i to, and back.
u16 indexColour(u32 i) { return static_cast<u16>(((i & 31) << 11) | (((i >> 5) & 7) << 8)); }
int indexOf(u16 pixel) { return (pixel >> 11) | (((pixel >> 8) & 7) << 5); }

Bytes indexPalette() {
  Bytes rgb;
  for (u32 i = 0; i < 256; ++i) rgb.insert(rgb.end(), {static_cast<u8>((i & 31) << 3), static_cast<u8>(((i >> 5) & 7) << 5), 0});
  return rgb;
}

// Converted colours whose low bytes are 0 to 4 only: blue 0 to 4.
Bytes lowBytePalette() {
  Bytes rgb;
  for (u32 i = 0; i < 256; ++i) rgb.insert(rgb.end(), {0x80, 0, static_cast<u8>((i % 5) << 3)});
  return rgb;
}

Bytes texels(u32 width, u32 height, u8 (*index)(u32 x, u32 y)) {
  Bytes out;
  for (u32 y = 0; y < height; ++y)
    for (u32 x = 0; x < width; ++x) out.push_back(index(x, y));
  return out;
}

bitpack::Entry texture(u32 id, u32 width, u32 height, u32 levels, u32 flags, const Bytes& level0,
                       u8 palette = kIndexPalette) {
  return bitpack::textureEntry(id, palette, width, height, flags,
                               bitpack::textureLevels(level0, width, height, levels, flags));
}

class SoftwareTextures : public ::testing::Test {
 protected:
  void SetUp() override {
    kftest::resetResources(48u << 20);
    ZXvarSet("render_tex_size", 2);
    bitpack::Archive a;
    a.entries.push_back(bitpack::paletteEntry(0, Bytes(768, 0)));
    a.entries.push_back(bitpack::paletteEntry(kIndexPalette, indexPalette()));
    a.entries.push_back(bitpack::paletteEntry(kLowBytePalette, lowBytePalette()));
    a.entries.push_back(texture(kColumns, 256, 256, 1, 0, texels(256, 256, [](u32 x, u32) { return u8(x); })));
    a.entries.push_back(texture(kRows, 256, 256, 1, 0, texels(256, 256, [](u32, u32 y) { return u8(y); })));
    a.entries.push_back(texture(kFourLevels, 256, 256, 4, 0, texels(256, 256, [](u32 x, u32) { return u8(x); })));
    a.entries.push_back(texture(kTwoLevels, 256, 256, 2, 0, texels(256, 256, [](u32 x, u32) { return u8(x); })));
    a.entries.push_back(texture(kAlpha, 4, 1, 1, bitpack::textureFlagAlpha, {1, 0x1F, 2, 0x20, 3, 0xFF, 4, 0}));
    a.entries.push_back(texture(kKeyedA, 8, 8, 1, bitpack::textureFlagKeyed, Bytes(64, 9)));
    a.entries.push_back(texture(kKeyedB, 8, 8, 1, bitpack::textureFlagKeyed, Bytes(64, 17)));
    a.entries.push_back(texture(kWide24, 24, 8, 1, 0, texels(24, 8, [](u32 x, u32) { return u8(x + 1); })));
    a.entries.push_back(texture(kSolid, 8, 8, 1, 0, Bytes(64, 3)));
    a.entries.push_back(texture(kLowByteKey, 2, 1, 1, 0, {0, 1}, kLowBytePalette));
    bitpack::Entry damaged = texture(kDamaged, 8, 8, 1, 0, Bytes(64, 3));
    ZXbitFormat::writeU16(damaged.typeHeader.data(), 900);  // far more texels than the entry holds
    a.entries.push_back(damaged);
    for (u32 i = 0; i < 4; ++i) a.entries.push_back(texture(kLarge + i, 1024, 1024, 1, 0, Bytes(1024 * 1024, u8(i))));
    dir.writeArchive("textures.bit", a);
    ZXbitScan("*.bit");
  }
  void TearDown() override {
    ZXvarSet("render_tex_size", 0);
    ZXbitReset();
  }

  kftest::ArchiveFolder dir;
  SoftwareScreen screen{W, H};
};

TEST_F(SoftwareTextures, TheLevelUsedFollowsRenderTexSizeAndStaysInsideTheLevels) {
  struct Case {
    u32 texSize, id;
    i32 level, width, height;
    u8 log2Width;
  } const cases[] = {
      {2, kFourLevels, 0, 256, 256, 8}, {1, kFourLevels, 1, 128, 128, 7}, {0, kFourLevels, 2, 64, 64, 6},
      {0, kTwoLevels, 1, 128, 128, 7},  {9, kFourLevels, 0, 256, 256, 8}, {0, kWide24, 0, 24, 8, 5},
      {0, kAlpha, 0, 4, 1, 2},
  };
  for (const Case& c : cases) {
    ZXswrFreeTextures();
    ZXvarSet("render_tex_size", c.texSize);
    const ZXswrTexture* t = ZXswrGetTexture(c.id, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->levelUsed, c.level) << c.texSize << " " << std::hex << c.id;
    EXPECT_EQ(t->width, c.width);
    EXPECT_EQ(t->height, c.height);
    EXPECT_EQ(t->log2Width, c.log2Width);
    EXPECT_EQ(t->texels.size(), (size_t{1} << c.log2Width) * static_cast<size_t>(c.height));
  }
  // The level's texels: every second one of the level above.
  ZXvarSet("render_tex_size", 0);
  ZXswrFreeTextures();
  const ZXswrTexture* quarter = ZXswrGetTexture(kFourLevels, 0);
  EXPECT_EQ(indexOf(quarter->texels[5]), 20);
}

TEST_F(SoftwareTextures, AlphaTexelsBelow0x20AreTheColourKeyAndMakeTheTextureKeyed) {
  const ZXswrTexture* t = ZXswrGetTexture(kAlpha, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->keyed);
  EXPECT_EQ(t->colourKey, 0x0001);  // palette 1's low bytes are all 0
  EXPECT_EQ(t->texels[0], t->colourKey);
  EXPECT_EQ(t->texels[1], indexColour(2));
  EXPECT_EQ(t->texels[2], indexColour(3));
  EXPECT_EQ(t->texels[3], t->colourKey);
  EXPECT_FALSE(ZXswrGetTexture(kSolid, 0)->keyed);
  EXPECT_TRUE(ZXswrGetTexture(kKeyedA, 0)->keyed);
}

TEST_F(SoftwareTextures, APalettesKeyIsItsSmallestUnusedLowByte) {
  const ZXswrTexture* t = ZXswrGetTexture(kLowByteKey, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->colourKey, 0x0005);
  EXPECT_EQ(t->texels[0], 0x0005);                  // index 0 is the key
  EXPECT_EQ(t->texels[1], kftest::rgb565(0x80, 0, 8));
}

TEST_F(SoftwareTextures, ReleasingAPaletteMakesItsNextUseConvertItAgain) {
  ASSERT_NE(ZXswrGetTexture(kSolid, 0), nullptr);  // converts palette 1
  // Colour 3 of the cached palette changes; textures made now still get the old conversion.
  u8* palette = ZXbitLoad(ZXbitPaletteBase + kIndexPalette, 0, static_cast<i32>(ZXbitTypeText), ZXbitVersionPalette);
  palette[palette[0] + 9] = 0xF8;
  palette[palette[0] + 10] = 0xFC;
  EXPECT_EQ(ZXswrGetTexture(kKeyedB, 0)->colourKey, 0x0001);
  ZXswrReleaseTexture(kSolid, 0);
  ZXswrBeginFrame();
  ZXswrEndFrame();  // carries out the release of kSolid
  EXPECT_EQ(ZXswrGetTexture(kSolid, 0)->texels[0], indexColour(3));
  ZXswrReleaseTexture(kSolid, 0);
  ZXswrReleaseTexture(ZXbitPaletteBase + kIndexPalette, 0);
  ZXswrBeginFrame();
  ZXswrEndFrame();
  EXPECT_EQ(ZXswrGetTexture(kSolid, 0)->texels[0], 0xFFE0);
}

TEST_F(SoftwareTextures, TheEndOfAFrameTrimsTheLeastRecentlyUsedAndCarriesOutReleases) {
  ZXswrBeginFrame();
  for (u32 i = 0; i < 4; ++i) ASSERT_NE(ZXswrGetTexture(kLarge + i, 0), nullptr);
  ZXswrGetTexture(kLarge, 0);  // used last now
  EXPECT_EQ(ZXswrTextureBytes(), 4u * 2 * 1024 * 1024);
  ZXswrEndFrame();
  // 6,144,000 bytes hold two of them: the two used longest ago went.
  EXPECT_EQ(ZXswrTextureCount(), 2u);
  EXPECT_LE(ZXswrTextureBytes(), ZXswrTextureTrimBytes);

  ASSERT_NE(ZXmemFind(kLarge, 0), nullptr);
  ZXswrReleaseTexture(kLarge, 0);
  EXPECT_EQ(ZXswrTextureCount(), 2u);  // queued for the end of the frame
  ZXswrBeginFrame();
  ZXswrEndFrame();
  EXPECT_EQ(ZXswrTextureCount(), 1u);
  EXPECT_EQ(ZXmemFind(kLarge, 0), nullptr);

  ZXswrGetTexture(kSolid, 0);
  ZXswrReleaseTexture(ZXswrReleaseAll, 0);
  ZXswrBeginFrame();
  ZXswrEndFrame();
  EXPECT_EQ(ZXswrTextureCount(), 0u);
  EXPECT_EQ(ZXswrTextureBytes(), 0u);
}

TEST_F(SoftwareTextures, ADamagedTextureStopsTrianglesUntilTheSelectionChanges) {
  kftest::TraceCapture trace;
  ZXswrBeginFrame();
  ZXswrSetTexture(kDamaged, 0);
  ZXrenderVertex t[] = {vertex(10, 10), vertex(60, 10), vertex(10, 60)};
  ZXswrDraw2D(ZXprimTriangleList, t, 3);
  EXPECT_FALSE(ZXswrDrawingEnabled());
  EXPECT_EQ(ZXswrPools.surfacesUsed, 0u);
  // A fan drawn as one polygon is still drawn, untextured.
  ZXrenderVertex fan[] = {vertex(100, 10), vertex(150, 10), vertex(150, 60), vertex(100, 60)};
  ZXswrDraw2D(ZXprimTriangleFan, fan, 4);
  EXPECT_EQ(ZXswrPools.surfacesUsed, 1u);
  ZXswrSetTexture(kSolid, 0);
  ZXswrDraw2D(ZXprimTriangleList, t, 3);
  EXPECT_TRUE(ZXswrDrawingEnabled());
  EXPECT_EQ(ZXswrPools.surfacesUsed, 2u);
  ZXswrEndFrame();
  EXPECT_EQ(screen.at(120, 30), 0xFFFF);
  EXPECT_EQ(screen.at(20, 20), indexColour(3));
  EXPECT_FALSE(trace.lines().empty());
}

// The texel coordinate that perspective mapping gives pixel (x, y) of the
// triangle, in double precision.
struct ExactMapping {
  f64 x[3], y[3], u[3], v[3], rhw[3];
  void at(f64 px, f64 py, f64& u_, f64& v_) const {
    f64 d = (y[1] - y[2]) * (x[0] - x[2]) + (x[2] - x[1]) * (y[0] - y[2]);
    f64 b0 = ((y[1] - y[2]) * (px - x[2]) + (x[2] - x[1]) * (py - y[2])) / d;
    f64 b1 = ((y[2] - y[0]) * (px - x[2]) + (x[0] - x[2]) * (py - y[2])) / d;
    f64 b[3] = {b0, b1, 1 - b0 - b1};
    f64 z = 0, uz = 0, vz = 0;
    for (int i = 0; i < 3; ++i) {
      z += b[i] * rhw[i];
      uz += b[i] * u[i] * rhw[i];
      vz += b[i] * v[i] * rhw[i];
    }
    u_ = uz / z;
    v_ = vz / z;
  }
};

TEST_F(SoftwareTextures, PerspectiveTexelsAreExactEvery16PixelsAndWithinATexelBetween) {
  const f32 x[3] = {5.3f, 190.7f, 30.2f}, y[3] = {4.6f, 30.1f, 141.9f}, u[3] = {0.0f, 1.0f, 0.2f},
            v[3] = {0.0f, 0.1f, 1.0f}, rhw[3] = {1.0f, 0.6f, 0.8f};
  ExactMapping m;
  for (int i = 0; i < 3; ++i) {
    m.x[i] = x[i];
    m.y[i] = y[i];
    m.u[i] = 255.0 * u[i] + 0.5;
    m.v[i] = 255.0 * v[i] + 0.5;
    m.rhw[i] = rhw[i];
  }
  int checkedSteps = 0;
  for (u32 id : {kColumns, kRows}) {
    screen.fill(0);
    ZXswrBeginFrame();
    ZXswrSetTexture(id, 0);
    ZXrenderVertex t[3];
    for (int i = 0; i < 3; ++i) t[i] = vertex(x[i], y[i], rhw[i], 0xFFFFFFFF, u[i], v[i]);
    ZXswrDraw2D(ZXprimTriangleList, t, 3);
    ASSERT_EQ(ZXswrPools.surfaces[0].kind, ZXswrKindPerspective);
    ZXswrEndFrame();
    for (int py = 0; py < H; ++py) {
      int start = -1;
      for (int px = 0; px < W; ++px) {
        if (screen.at(px, py) == 0) continue;
        if (start < 0) start = px;
        f64 eu, ev;
        m.at(px, py, eu, ev);
        f64 exact = id == kColumns ? eu : ev;
        int texel = indexOf(screen.at(px, py));
        if (texel == 0 && screen.at(px, py) == 0x0001) texel = 0;  // index 0 is the key colour
        f64 whole = std::floor(exact);
        ASSERT_LE(std::fabs(texel - whole), 1.0) << px << "," << py;
        bool nearBoundary = std::fabs(exact - std::round(exact)) < 0.002;
        if ((px - start) % 16 == 0 && !nearBoundary) {
          ASSERT_EQ(texel, whole) << "pixel " << px << "," << py << " of the span from " << start;
          ++checkedSteps;
        }
      }
    }
  }
  EXPECT_GT(checkedSteps, 500);
}

TEST_F(SoftwareTextures, ATexture24TexelsWideIsReadInsideItsTexels) {
  for (bool perspective : {false, true}) {
    screen.fill(0);
    ZXswrBeginFrame();
    ZXswrSetTexture(kWide24, 0);
    // Affine below 250 square pixels, perspective above, both over the whole texture.
    const f32 size = perspective ? 120.0f : 20.0f;
    ZXrenderVertex q[] = {vertex(10, 10, 0.5f, 0xFFFFFFFF, 0, 0), vertex(10 + size, 10, 0.3f, 0xFFFFFFFF, 1, 0),
                          vertex(10 + size, 20, 0.3f, 0xFFFFFFFF, 1, 1), vertex(10, 20, 0.5f, 0xFFFFFFFF, 0, 1)};
    ZXswrDraw2D(ZXprimTriangleFan, q, 4);
    ZXswrEndFrame();
    // From texel column 0 (index 1) to column 22 or 23 at the last pixel.
    EXPECT_EQ(indexOf(screen.at(10, 12)), 1);
    EXPECT_GE(indexOf(screen.at(9 + static_cast<int>(size), 12)), 23);
    for (int px = 10; px < 10 + size; ++px) {
      int texel = indexOf(screen.at(px, 15));
      EXPECT_GE(texel, 1);
      EXPECT_LE(texel, 24);
    }
  }
}

TEST_F(SoftwareTextures, KeyedTrianglesAreDeferredAndDrawnFarToNear) {
  for (bool nearFirst : {true, false}) {
    screen.fill(0);
    ZXswrBeginFrame();
    auto draw = [&](u32 id, f32 rhw, f32 left) {
      ZXswrSetTexture(id, 0);
      ZXrenderVertex t[] = {vertex(left, 10, rhw, 0xFFFFFFFF, 0, 0), vertex(left + 80, 10, rhw, 0xFFFFFFFF, 1, 0),
                            vertex(left, 90, rhw, 0xFFFFFFFF, 0, 1)};
      ZXswrDraw2D(ZXprimTriangleList, t, 3);
    };
    // Depth keys 0.9 and 0.3: the 0.3 one is drawn first, the 0.9 one over it.
    if (nearFirst) draw(kKeyedA, 0.3f, 10);
    draw(kKeyedB, 0.1f, 30);
    if (!nearFirst) draw(kKeyedA, 0.3f, 10);
    EXPECT_EQ(ZXswrPools.surfacesUsed, 0u);  // deferred
    ZXswrSetTexture(kSolid, 0);
    ZXrenderVertex t[] = {vertex(150, 100), vertex(190, 100), vertex(150, 140)};
    ZXswrDraw2D(ZXprimTriangleList, t, 3);
    EXPECT_EQ(ZXswrPools.surfacesUsed, 1u);  // opaque texels: drawn at once
    ZXswrEndFrame();
    EXPECT_EQ(screen.at(40, 20), indexColour(9));
    EXPECT_EQ(screen.at(35, 20), indexColour(9));
    EXPECT_EQ(screen.at(20, 20), indexColour(9));
    EXPECT_EQ(screen.at(90, 20), indexColour(17));
  }
}

// Opaque (unkeyed) textures at the sizes a far camera gives them: tiles of a
// few pixels to a few hundred square pixels, both windings, at small depth
// values, in both software modes. Each tile is drawn at once (not deferred)
// and shows its texel at its centre.
TEST_F(SoftwareTextures, SmallOpaqueTexturedTrianglesAreDrawnAtEverySize) {
  const f32 sizes[] = {3.0f, 5.0f, 8.0f, 14.0f, 22.0f, 30.0f};
  for (i32 mode : {0, ZXswrSoftModeShaded}) {
    for (bool reversed : {false, true}) {
      screen.fill(0);
      ZXswrSetSoftMode(mode);
      ZXswrBeginFrame();
      ZXswrSetTexture(kSolid, 0);
      f32 left = 4.0f;
      for (f32 size : sizes) {
        // A quad of two triangles as a list, like a model's floor tile.
        ZXrenderVertex a = vertex(left, 40, 0.06f, 0xFFFFFFFF, 0, 0), b = vertex(left + size, 40, 0.06f, 0xFFFFFFFF, 1, 0),
                       c = vertex(left + size, 40 + size, 0.05f, 0xFFFFFFFF, 1, 1),
                       d = vertex(left, 40 + size, 0.05f, 0xFFFFFFFF, 0, 1);
        ZXrenderVertex list[] = {a, b, c, a, c, d};
        if (reversed) {
          std::swap(list[1], list[2]);
          std::swap(list[4], list[5]);
        }
        ZXswrDraw2D(ZXprimTriangleList, list, 6);
        left += size + 4.0f;
      }
      EXPECT_EQ(ZXswrPools.surfacesUsed, 2 * std::size(sizes)) << "drawn at once, not deferred";
      ZXswrEndFrame();
      ZXswrSetSoftMode(0);
      left = 4.0f;
      for (f32 size : sizes) {
        const int cx = static_cast<int>(left + size / 2), cy = static_cast<int>(40 + size / 2);
        EXPECT_EQ(screen.at(cx, cy), indexColour(3)) << "mode " << mode << " size " << size << " reversed " << reversed;
        left += size + 4.0f;
      }
    }
  }
}

TEST_F(SoftwareTextures, ShadedModeDrawsTexturesThroughTheLightTables) {
  ZXswrSetSoftMode(ZXswrSoftModeShaded);
  ZXswrBeginFrame();
  ZXswrSetTexture(kSolid, 0);
  // Each vertex's colour sums to about 1 (level 1); bright vertices (sum 9) draw unshaded.
  ZXrenderVertex dim[] = {vertex(10, 10, 0.5f, 0xFF555555), vertex(60, 10, 0.5f, 0xFF555555),
                          vertex(10, 60, 0.5f, 0xFF555555)};
  ZXrenderVertex bright[] = {vertex(100, 10), vertex(150, 10), vertex(100, 60)};
  ZXswrDraw2D(ZXprimTriangleList, dim, 3);
  ZXswrDraw2D(ZXprimTriangleList, bright, 3);
  ZXswrEndFrame();
  ZXswrSetSoftMode(0);
  const ZXswrLightTables& lt = ZXswrLightSet0();
  u16 texel = indexColour(3);
  EXPECT_EQ(screen.at(20, 20), static_cast<u16>(lt.lo[1][texel & 0xFF] + lt.hi[1][texel >> 8]));
  EXPECT_EQ(screen.at(110, 20), texel);
}

}  // namespace
