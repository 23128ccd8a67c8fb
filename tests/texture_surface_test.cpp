// The texture-format choice over described devices, and texture surfaces
// made from texture entries.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/render/render_driver.h"
#include "graphics/surfaces/texture_format.h"
#include "graphics/surfaces/texture_surface.h"
#include "platform/video/gl_textures.h"
#include "platform/video/pixel_formats.h"
#include "tests/support/dd_fixture.h"

namespace {

// A device that offers the formats it is described with.
struct DescribedDevice : ZXtexDevice {
  // Offered in this order, which matters when two formats score alike: the one met first stays the
  // choice.
  std::vector<PLpixelFormat> formats;
  void enumTextureFormats(bool (*callback)(const PLpixelFormat&, void*), void* context) override {
    // A callback that returns false ends the enumeration early, so a chooser that has found its
    // format is not offered the rest.
    for (const PLpixelFormat& f : formats)
      if (!callback(f, context)) return;
  }
};

// Part of each fixture format below, so that only bit counts and masks decide between them. A case
// about the preference itself clears the bit in a copy.
constexpr u32 kPreferred = ZXtexFormatPreferred;
// The fields are flags, bits per pixel, then the red, green, blue and alpha masks. An alpha mask
// goes together with PLpfAlphaPixels, as in k1555, whose top bit 0x8000 is its one alpha bit.
const PLpixelFormat k565 = {PLpfRgb | kPreferred, 16, 0xF800, 0x7E0, 0x1F, 0};
const PLpixelFormat k1555 = {PLpfRgb | PLpfAlphaPixels | kPreferred, 16, 0x7C00, 0x3E0, 0x1F, 0x8000};
const PLpixelFormat k4444 = {PLpfRgb | PLpfAlphaPixels | kPreferred, 16, 0xF00, 0xF0, 0xF, 0xF000};
const PLpixelFormat k8888 = {PLpfRgb | PLpfAlphaPixels | kPreferred, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
const PLpixelFormat kPal8 = {PLpfPalette8 | kPreferred, 8, 0, 0, 0, 0};
const PLpixelFormat kYuv = {PLpfYuv | kPreferred, 16, 0, 0, 0, 0};

// A texture entry as the cache holds it: cache head, header, levels of texels.
std::vector<u8> textureEntry(u32 w, u32 h, u32 levels, u32 flags, u32 bytesPerTexel) {
  // The header takes 10 bytes (width, height and level count at 2 each, flags at 4) and one 4-byte
  // offset per level. With one level the texels start at 12 + 14 = 26, with three at 12 + 22 = 34.
  const u32 head = 12, headerBytes = 10 + 4 * levels;
  std::vector<u8> e(head + headerBytes);
  e[0] = static_cast<u8>(head);
  e[3] = 5;  // palette index
  // Low byte first. Both helpers write by index and not through a pointer, because the vector may
  // move when the texels are appended.
  auto put16 = [&](size_t at, u32 v) { e[at] = static_cast<u8>(v), e[at + 1] = static_cast<u8>(v >> 8); };
  auto put32 = [&](size_t at, u32 v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); };
  put16(head, w), put16(head + 2, h), put16(head + 4, levels), put32(head + 6, flags);
  for (u32 l = 0; l < levels; ++l) {
    // Offsets count from the header, not from the start of the entry, hence the subtraction of the
    // head. This must run before the level's texels are pushed, while the end of the vector is
    // still where they will begin.
    put32(head + 10 + 4 * l, static_cast<u32>(e.size() - head));
    // Each level halves both sides, and a side never drops below 1: a 4 x 2 texture has levels 4 x
    // 2, 2 x 1 and 1 x 1.
    const u32 lw = std::max(w >> l, 1u), lh = std::max(h >> l, 1u);
    // The pattern tells levels and positions apart: level 0 holds 0 to 6 over and over, level 1
    // holds 16 to 22. A surface filled from the wrong level therefore cannot compare equal.
    for (u32 i = 0; i < lw * lh * bytesPerTexel; ++i) e.push_back(static_cast<u8>(l * 16 + i % 7));
  }
  return e;
}

}  // namespace

TEST(TextureFormat, ChoiceByRequest) {
  DescribedDevice device;
  // The YUV format comes first on purpose: no case expects it, so it must be passed over even
  // though nothing precedes it. k565 stands before the other RGB formats, which lets it win the
  // tie in the last case.
  device.formats = {kYuv, k565, k1555, k4444, k8888, kPal8};
  const u32 allCaps = ZXtexCapsAlpha | ZXtexCapsTransparency;
  // The lowest score wins. The same request can give different formats for different caps: request
  // 0 takes the palette only when transparency is there, and request 6 falls from 8888 to 565
  // without the alpha cap.
  struct Case {
    i32 request;
    u32 caps;
    PLpixelFormat expected;
  } cases[] = {
      {0, allCaps, kPal8},                  // palettised with transparency
      {0, ZXtexCapsAlpha, k1555},           // 1555: a + 1 = 2 beats 4444 (5) and 8888 (20)
      {1, allCaps, k1555},                  // alpha needed
      {3, allCaps, k1555},                  // one alpha bit
      {4, allCaps, k4444},                  // four alpha bits
      {5, allCaps, k8888},                  // 8888: a = 8 beats 1555 (9) and 4444 (12)
      {6, allCaps, k8888},                  // 17 - 8 = 9 beats 16 - 4 = 12 and 16 - 1 = 15
      {6, ZXtexCapsTransparency, k565},     // without alpha every 16-bit format scores 16: the first stays
  };
  for (const Case& c : cases) {
    PLpixelFormat out = {};
    ASSERT_TRUE(ZXchooseTexFormat(c.request, &device, c.caps, &out)) << c.request;
    // The whole structure is compared, so a result with the right alpha mask but wrong flags or
    // colour masks fails too.
    EXPECT_EQ(std::memcmp(&out, &c.expected, sizeof out), 0) << "request " << c.request << " caps " << c.caps;
  }
}

TEST(TextureFormat, AlphaIsTakenWhenNothingFitsWithoutAndPreferredFormatsWin) {
  DescribedDevice device;
  // The only format has alpha while the caps are 0, so a first round without alpha finds nothing.
  device.formats = {k4444};
  PLpixelFormat out = {};
  ASSERT_TRUE(ZXchooseTexFormat(1, &device, 0, &out)) << "second round with alpha";
  EXPECT_EQ(out.alphaMask, 0xF000u);
  PLpixelFormat plain1555 = k1555;
  // Without the preferred bit a format's score grows by 65536, more than alpha and depth add in
  // these cases. The better fitting 1555 then loses to the preferred 4444.
  plain1555.flags &= ~kPreferred;
  device.formats = {plain1555, k4444};
  ASSERT_TRUE(ZXchooseTexFormat(3, &device, ZXtexCapsAlpha, &out));
  EXPECT_EQ(out.alphaMask, 0xF000u) << "2 beats 0 + 65536";
  // A device with nothing but YUV leaves no candidate, and the choice reports failure.
  device.formats = {kYuv};
  EXPECT_FALSE(ZXchooseTexFormat(0, &device, ZXtexCapsAlpha, &out));
  // Eight alpha bits in a 16-bit pixel would come to 16 - 8 = 8 at request 6 and beat the 9 of
  // 8888. The score is -1 instead.
  PLpixelFormat alpha8in16 = {PLpfRgb | PLpfAlphaPixels | kPreferred, 16, 0xE0, 0x1C, 0x3, 0xFF00};
  EXPECT_EQ(ZXtexFormatScore(alpha8in16, 6, true, true), -1);
}

TEST(TextureSurface, LargeTextureStartsAtTheLevelThatFits) {
  DirectDrawFixture f;
  // With this limit level 0 (512 a side) is too large and level 1 (256) just fits, so the limit
  // itself is still allowed.
  ZXrenderGetCaps()->maxTextureSide = 256;
  const std::vector<u8> entry = textureEntry(512, 512, 3, 0x10000, 2);  // class 3, R5G6B5
  ASSERT_EQ(ZXtextureClass(0x10000), 3);
  // Starts at -1, a value no level has, so the check below proves that the call stored the level
  // it began with.
  i32 first = -1;
  PLsurface* s = ZXcreateSurface(&f.holder, 0, k565, entry.data(), &first, 0, 99);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(s->width(), 256u);
  EXPECT_EQ(s->height(), 256u);
  PLsurfaceDesc d;
  s->describe(&d);
  EXPECT_EQ(d.mipMapCount, 2u) << "levels 1 and 2";
  // Level 1's texels are copied as they are.
  ZXtextureEntryView view;
  // The view resolves the offset table, so the test finds level 1 without repeating the entry's
  // layout.
  ASSERT_TRUE(ZXreadTextureEntry(entry.data(), &view));
  const u8* level1 = view.levelTexels(1, 256 * 256 * 2);
  // One row of 256 texels at 2 bytes each. Staying within the first row keeps the surface's pitch
  // out of the comparison.
  EXPECT_EQ(std::memcmp(s->pixelsForReading(), level1, 256 * 2), 0);
  s->release();
  // The caps are reached through a shared pointer, so the limit is taken back before another test
  // creates textures.
  ZXrenderGetCaps()->maxTextureSide = 0;
}

TEST(TextureSurface, PalettisedTexelsThroughTheConvertedPalette) {
  DirectDrawFixture f;
  const std::vector<u8> entry = textureEntry(4, 2, 1, 0, 1);  // class 0
  ZXconvertedPalette palette{};
  // Channels 0 to 3 take the red, green, blue and alpha masks. The alpha mask is 0 here, to match
  // the 565 surface.
  palette.setChannel(0, 0xF800), palette.setChannel(1, 0x7E0), palette.setChannel(2, 0x1F), palette.setChannel(3, 0);
  palette.bytesPerPixel = 2;
  // Each converted colour carries its own index, so a pixel read back names the texel it came
  // from: 0x1003 can only be index 3.
  for (u32 i = 0; i < 256; ++i) palette.pixels[i] = 0x1000 + i;
  i32 first = -1;
  PLsurface* s = ZXcreateTexSurface(&f.holder, 0, k565, &palette, entry.data(), &first, 0, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->width(), 8u) << "at least 8 a side";
  EXPECT_EQ(s->height(), 8u);
  // 8 x 8 from 4 x 2: columns repeat twice, rows four times (from row 0).
  const u8* p = s->pixelsForReading();
  EXPECT_EQ(PLreadPixel(p, 2), 0x1000u + entry[12 + 14 + 0]);
  // Pixel 2 of the row lies 4 bytes in. Columns 0 and 1 repeat texel 0 (0x1000), so column 2 is
  // the first to show texel 1 (0x1001).
  EXPECT_EQ(PLreadPixel(p + 2 * 2, 2), 0x1000u + entry[12 + 14 + 1]);
  s->release();
}

TEST(TextureSurface, ScaleWithAlphaPairs) {
  ZXconvertedPalette palette{};
  palette.setChannel(0, 0xF00), palette.setChannel(1, 0xF0), palette.setChannel(2, 0xF), palette.setChannel(3, 0xF000);
  palette.bytesPerPixel = 2;
  palette.pixels[7] = 0xF123;  // with full alpha
  palette.pixels[0] = 0;       // index 0 converts without alpha
  // Each texel is a pair of palette index and alpha: index 7 at 0x80, then index 0 at 0x00 and at
  // 0xF0.
  const u8 source[6] = {7, 0x80, 0, 0x00, 0, 0xF0};
  u16 out[3] = {};
  // Three texels to three pixels, so nothing is scaled and only the merging of alpha shows. In a
  // 4-bit channel 0x80 becomes 8, which turns 0xF123 into 0x8123, and 0xF0 becomes F over the
  // black of index 0.
  ZXscaleTexelsAlpha(&palette, 6, reinterpret_cast<u8*>(out), 3, 1, 3, 1, 6, source);
  EXPECT_EQ(out[0], 0x8123) << "the texel's own alpha replaces the full alpha";
  EXPECT_EQ(out[1], 0x0000) << "a transparent texel of index 0 stays transparent (the fonts' background)";
  EXPECT_EQ(out[2], 0xF000);
}

TEST(TextureSurface, EveryLevelOfAPalettisedMipChainShowsTheFirstLevelsPalette) {
  DirectDrawFixture f;
  PLsurfaceDesc desc = {};
  desc.flags = PLsdCaps | PLsdWidth | PLsdHeight | PLsdPixelFormat | PLsdMipMapCount;
  desc.caps = PLcapsTexture | PLcapsMipMap | PLcapsComplex;
  desc.width = desc.height = 16;
  desc.format = kPal8;
  // Three levels of 16, 8 and 4 a side.
  desc.mipMapCount = 3;
  PLsurface* head = nullptr;
  ASSERT_EQ(f.dd()->createSurface(desc, &head), PLddOk);
  PLpaletteEntry colours[256] = {};
  colours[9] = {0x20, 0xA0, 0x30, 0};
  PLpalette* palette = nullptr;
  ASSERT_EQ(f.dd()->createPalette(0, colours, &palette), PLddOk);
  head->setPalette(palette);  // as a texture does: on its first level only
  // The test gives up its own reference at once. From here the palette lives through the surface
  // that was given it.
  palette->release();
  PLsurface* level = head;
  // The loop releases the level it leaves, the first one included. This extra reference keeps head
  // valid for the comparisons inside the loop and for the release at the end.
  level->addRef();
  for (u32 n = 0; level; ++n) {
    PLsurfaceDesc locked;
    ASSERT_EQ(level->lock(nullptr, &locked, PLlockWait), PLddOk);
    // Filled row by row, since the pitch of a locked surface may be larger than its width.
    for (u32 y = 0; y < locked.height; ++y) std::memset(static_cast<u8*>(locked.pixels) + y * locked.pitch, 9, locked.width);
    level->unlock();
    EXPECT_EQ(level->palette(), head->palette()) << "level " << n;
    // What the OpenGL device uploads of the level: the palette's colour, opaque.
    std::vector<u8> rgba(size_t{level->width()} * level->height() * 4);
    PLglConvertTexels(*level, rgba.data());
    EXPECT_EQ(rgba[0], 0x20) << "level " << n;
    EXPECT_EQ(rgba[1], 0xA0) << "level " << n;
    EXPECT_EQ(rgba[2], 0x30) << "level " << n;
    EXPECT_EQ(rgba[3], 0xFF) << "level " << n;
    PLsurface* next = nullptr;
    // Asks for the next smaller level and receives a reference to it. After the last level next
    // stays null, which ends the loop.
    level->getAttachedSurface(PLcapsTexture | PLcapsMipMap, &next);
    // Released only after the next level has been fetched through it.
    level->release();
    level = next;
  }
  head->release();
}
