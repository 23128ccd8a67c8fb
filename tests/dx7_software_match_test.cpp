// Scenes that both drivers define alike (one colour per untextured triangle,
// white vertices on textured ones, no culling, no blending, no intersections)
// drawn by the OpenGL device and by the software driver, both in 565, match
// within one step per channel everywhere but on polygon edges. A keyed
// texture's index-0 texels leave the pixels below them in both.

#include <gtest/gtest.h>

#include "graphics/render/render_table.h"
#include "graphics/software/software_driver.h"
#include "graphics/surfaces/pixel_buffer.h"
#include "engine/script/engine_vars.h"
#include "tests/support/dx7_fixture.h"

namespace {

constexpr u32 kTexture = 0x0C000001;
constexpr u32 kKeyedTexture = 0x0C000002;
constexpr u32 kTexFlagKeyed = 0x01;
constexpr int kW = 640, kH = 480;
// Pixels on edges that may differ: the rasterisers' rules for pixels the
// edges cross are not the same.
constexpr int kMaxEdgeDifferences = 3000;       // 2,234 on llvmpipe
constexpr int kMaxKeyedEdgeDifferences = 4000;  // 3,036 on llvmpipe: the keyed squares' edges too

bitpack::Archive sceneArchive() {
  bitpack::Bytes rgb, texels;
  for (u32 i = 0; i < 256; ++i) rgb.insert(rgb.end(), {u8(i), u8(255 - i), u8((i * 5) & 255)});
  for (u32 y = 0; y < 64; ++y)
    for (u32 x = 0; x < 64; ++x) texels.push_back(u8(1 + ((x / 8 + y / 8) & 7) * 30));
  bitpack::Archive a;
  a.entries.push_back(bitpack::paletteEntry(1, rgb));
  a.entries.push_back(bitpack::textureEntry(kTexture, 1, 64, 64, 0, bitpack::textureLevels(texels, 64, 64, 1, 0)));
  // The same checker with every other square index 0: the keyed texels.
  for (u8& t : texels) t = t == 1 ? 0 : t;
  a.entries.push_back(
      bitpack::textureEntry(kKeyedTexture, 1, 64, 64, kTexFlagKeyed, bitpack::textureLevels(texels, 64, 64, 1, 0)));
  return a;
}

void beginScene() {
  ZXrenderBeginFrame();
  ZXrenderClear(0);
  ZXrenderSetCull(0);
  ZXrenderSetBlend(ZXblendOne, ZXblendZero);
}

// Triangles in a grid of cells, one per cell: flat colours in even cells,
// the texture with white vertices in odd ones.
void drawScene() {
  beginScene();
  int cell = 0;
  for (int gy = 0; gy < 6; ++gy)
    for (int gx = 0; gx < 8; ++gx, ++cell) {
      const f32 x = gx * 80.0f + 4, y = gy * 80.0f + 4;
      const bool textured = cell & 1;
      const u32 colour = textured ? 0xFFFFFFFF : 0xFF000000 | (u32(cell * 37 % 256) << 16) | (u32(cell * 91 % 256) << 8) | u32(cell * 53 % 256);
      ZXrenderSetTexture(textured ? kTexture : 0, 0);
      const ZXrenderVertex v[3] = {{x, y, 0.5f, 1, colour, 0xFF000000, 0, 0},
                                   {x + 64, y + 8, 0.5f, 1, colour, 0xFF000000, 1, 0},
                                   {x + 16, y + 64, 0.5f, 1, colour, 0xFF000000, 0, 1}};
      ZXrenderDraw2D(ZXprimTriangleList, v, 3);
    }
  ZXrenderEndFrame();
}

// A flat grey backdrop far back, and the keyed texture on quads in front of it.
void drawKeyedScene() {
  beginScene();
  ZXrenderSetTexture(0, 0);
  const u32 grey = 0xFF808080;
  const ZXrenderVertex back[4] = {{0, 0, 0.9f, 1, grey, 0xFF000000, 0, 0},
                                  {f32(kW), 0, 0.9f, 1, grey, 0xFF000000, 0, 0},
                                  {f32(kW), f32(kH), 0.9f, 1, grey, 0xFF000000, 0, 0},
                                  {0, f32(kH), 0.9f, 1, grey, 0xFF000000, 0, 0}};
  ZXrenderDraw2D(ZXprimTriangleFan, back, 4);
  ZXrenderSetTexture(kKeyedTexture, 0);
  for (int q = 0; q < 4; ++q) {
    const f32 x = 32.0f + q * 150, y = 100.0f + q * 40, side = 128;
    const u32 white = 0xFFFFFFFF;
    const ZXrenderVertex v[4] = {{x, y, 0.5f, 1, white, 0xFF000000, 0, 0},
                                 {x + side, y, 0.5f, 1, white, 0xFF000000, 1, 0},
                                 {x + side, y + side, 0.5f, 1, white, 0xFF000000, 1, 1},
                                 {x, y + side, 0.5f, 1, white, 0xFF000000, 0, 1}};
    ZXrenderDraw2D(ZXprimTriangleFan, v, 4);
  }
  ZXrenderEndFrame();
}

std::vector<u16> screen565() {
  std::vector<u16> out(size_t{kW} * kH);
  CXbuf* b = ZXrenderGetScreenBuffer();
  b->lock();
  PLpixelFormat f = {PLpfRgb, u32(b->bytesPerPixel * 8), 0, 0, 0, 0};
  f.redMask = 0xFFu >> b->loss[0] << b->shift[0], f.greenMask = 0xFFu >> b->loss[1] << b->shift[1];
  f.blueMask = 0xFFu >> b->loss[2] << b->shift[2];
  PLpixelConverter convert(f, PLformat565(), nullptr);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      out[size_t(y) * kW + x] = u16(convert.convert(PLreadPixel(b->pixels + y * b->pitch + x * b->bytesPerPixel, b->bytesPerPixel)));
  b->unlock();
  delete b;
  return out;
}

std::vector<u16> drawWith(bool software, void (*scene)()) {
  kftest::ArchiveFolder folder;
  ZXbitReset();
  ZXmemInit(8u << 20);
  folder.writeArchive("scene.bit", sceneArchive());
  ZXbitScan("*.bit");
  ZXrenderDriversFree();
  EXPECT_TRUE(software ? ZXswrRegister() : ZXdx7Enumerate(1));
  const i32 driver = ZXrenderDriverCount() - 1;
  const ZXrenderDriver* d = ZXrenderGetDriver(driver);
  i32 mode = -1;
  for (size_t i = 0; i < d->modes.size(); ++i)
    if (d->modes[i].width == kW && d->modes[i].height == kH && d->modes[i].lineMode == 0) mode = i32(i);
  PLwindow* window = PLwindowCreate("match", PLdefWindowProc);
  EXPECT_TRUE(ZXrenderSetMode(window, driver, mode, ZXrenderOpenZBuffer));
  ZXvarSet("render_tex_size", 2);
  ZXrenderSetFilter(0);  // point sampling, as the software driver samples
  scene();
  std::vector<u16> image = screen565();
  ZXrenderShutdown();
  PLwindowDestroy(window);
  ZXrenderDriversFree();
  ZXbitReset();
  return image;
}

bool withinOneStep(u16 a, u16 b) {
  return std::abs((a >> 11) - (b >> 11)) <= 1 && std::abs(((a >> 5) & 63) - ((b >> 5) & 63)) <= 1 &&
         std::abs((a & 31) - (b & 31)) <= 1;
}

struct Comparison {
  int inside = 0, edges = 0, drawn = 0;
};

Comparison compare(const std::vector<u16>& gl, const std::vector<u16>& sw) {
  Comparison c;
  for (int y = 1; y < kH - 1; ++y)
    for (int x = 1; x < kW - 1; ++x) {
      const size_t at = size_t(y) * kW + x;
      c.drawn += sw[at] != 0;
      if (withinOneStep(gl[at], sw[at])) continue;
      bool edge = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) edge |= sw[at + dy * kW + dx] != sw[at] || gl[at + dy * kW + dx] != gl[at];
      (edge ? c.edges : c.inside)++;
    }
  return c;
}

}  // namespace

TEST(Dx7SoftwareMatch, ScenesDrawnAlikeMatchButOnEdges) {
  const Comparison c = compare(drawWith(false, drawScene), drawWith(true, drawScene));
  EXPECT_GT(c.drawn, 40000) << "the scene is drawn";
  EXPECT_EQ(c.inside, 0) << "differences away from edges";
  EXPECT_LE(c.edges, kMaxEdgeDifferences);
  std::printf("edge pixels that differ: %i of %i drawn\n", c.edges, c.drawn);
}

TEST(Dx7SoftwareMatch, KeyedTexelsShowWhatIsBehindThem) {
  const std::vector<u16> gl = drawWith(false, drawKeyedScene), sw = drawWith(true, drawKeyedScene);
  const Comparison c = compare(gl, sw);
  EXPECT_EQ(c.inside, 0) << "differences away from edges";
  EXPECT_LE(c.edges, kMaxKeyedEdgeDifferences);
  // A keyed square of the first quad, well inside it: the grey backdrop.
  const size_t keyed = size_t(100 + 4) * kW + 32 + 4;
  EXPECT_TRUE(withinOneStep(sw[keyed], 0x8410)) << sw[keyed];
  EXPECT_TRUE(withinOneStep(gl[keyed], 0x8410)) << "a keyed texel drawn as " << gl[keyed];
}
