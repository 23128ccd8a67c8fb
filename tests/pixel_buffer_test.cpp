// Pixel buffers: formats decoded from masks, the locked-buffer list and its
// fatal texts, locking a lost surface, blits and fills, and text in the
// built-in font with exact pixels and clipping.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/surfaces/buf_text.h"
#include "graphics/surfaces/builtin_font.h"
#include "graphics/surfaces/pixel_buffer.h"
#include "graphics/text/code_page_850.h"
#include "platform/video/pixel_formats.h"
#include "tests/support/crash_box.h"
#include "tests/support/dd_fixture.h"

namespace {

// The reference that f.surface returns is given up here once the buffer has taken the surface.
// Tests go on using b->surface afterwards, so they depend on the buffer keeping the surface alive
// by itself.
std::unique_ptr<CXbuf> bufferOf(const DirectDrawFixture& f, u32 w, u32 h, const PLpixelFormat& format) {
  PLsurface* s = f.surface(w, h, format);
  auto b = std::make_unique<CXbuf>();
  b->fromSurface(s);
  s->release();
  return b;
}

// Works only while the buffer is locked, because pixels is null otherwise. Pitch counts bytes per
// row, so with 2 bytes per pixel the pixel (3, 1) lies pitch + 6 bytes after the start.
u32 pixelAt(const CXbuf& b, i32 x, i32 y) {
  return PLreadPixel(b.pixels + static_cast<i64>(y) * b.pitch + static_cast<i64>(x) * b.bytesPerPixel,
                     static_cast<u32>(b.bytesPerPixel));
}

}  // namespace

// A shift is the position of a channel's lowest bit and a loss is 8 minus its number of bits. Red
// in 565 has 5 bits from bit 11 up, hence shift 11 and loss 3. A missing alpha channel has no bits
// and so loses all 8, whereas a palettised buffer has no channel masks and reports 0 throughout.
TEST(PixelBuffer, FormatsFromMasks) {
  DirectDrawFixture f;
  struct Case {
    const char* name;
    PLpixelFormat format;
    i32 shift[4];
    i32 loss[4];
    i32 bytes;
  } cases[] = {
      {"565", PLformat565(), {11, 5, 0, 0}, {3, 2, 3, 8}, 2},
      {"555", PLformat555(), {10, 5, 0, 0}, {3, 3, 3, 8}, 2},
      {"24 bits", PLformatRgb24(), {16, 8, 0, 0}, {0, 0, 0, 8}, 3},
      {"32 bits, no alpha", PLformatXrgb32(), {16, 8, 0, 0}, {0, 0, 0, 8}, 4},
      {"32 bits with alpha", PLformatArgb32(), {16, 8, 0, 24}, {0, 0, 0, 0}, 4},
      {"palettised", PLformatPalette8(), {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    auto b = bufferOf(f, 8, 4, c.format);
    for (int ch = 0; ch < 4; ++ch) {
      EXPECT_EQ(b->shift[ch], c.shift[ch]) << c.name << " channel " << ch;
      EXPECT_EQ(b->loss[ch], c.loss[ch]) << c.name << " channel " << ch;
    }
    EXPECT_EQ(b->bytesPerPixel, c.bytes) << c.name;
    EXPECT_EQ(b->width, 8);
    EXPECT_EQ(b->height, 4);
  }
  i32 shift, bits;
  // Four clear bits lie below a run of eight set ones. An empty mask must give 0 for both results
  // instead of searching for a lowest bit that is not there.
  ZXmaskToShiftBits(0x0FF0, &shift, &bits);
  EXPECT_EQ(shift, 4);
  EXPECT_EQ(bits, 8);
  ZXmaskToShiftBits(0, &shift, &bits);
  EXPECT_EQ(shift, 0);
  EXPECT_EQ(bits, 0);
}

TEST(PixelBuffer, LockListKeepsTheOthersWhenTheMiddleOneIsUnlocked) {
  DirectDrawFixture f;
  auto a = bufferOf(f, 4, 4, PLformat565());
  auto b = bufferOf(f, 4, 4, PLformat565());
  auto c = bufferOf(f, 4, 4, PLformat565());
  // Counts are compared with this starting value, so the test doesn't depend on the list being
  // empty when it begins.
  const int before = CXbuf::lockedCount();
  a->lock();
  b->lock();
  c->lock();
  EXPECT_EQ(CXbuf::lockedCount(), before + 3);
  // Taking out the middle entry must leave both neighbours listed and locked, and the unlocked
  // buffer loses its pixel pointer.
  b->unlock();
  EXPECT_EQ(CXbuf::lockedCount(), before + 2);
  EXPECT_TRUE(a->isLocked());
  EXPECT_FALSE(b->isLocked());
  EXPECT_TRUE(c->isLocked());
  EXPECT_NE(a->pixels, nullptr);
  EXPECT_EQ(b->pixels, nullptr);
  a->unlock();
  c->unlock();
  EXPECT_EQ(CXbuf::lockedCount(), before);
  // A buffer destroyed while locked leaves the list too.
  c->lock();
  c.reset();
  EXPECT_EQ(CXbuf::lockedCount(), before);
}

// The statement runs in a child process. The crash box is sent to stderr there because the
// expected text is matched against that stream, together with exit code 250.
TEST(PixelBufferDeath, UnlockingAnUnlistedBufferIsFatal) {
  EXPECT_EXIT(
      {
        KFcrashBoxToStderr();
        DirectDrawFixture f;
        auto b = bufferOf(f, 4, 4, PLformat565());
        b->unlock();
      },
      testing::ExitedWithCode(250), "CRASH: unlock unknown");
}

TEST(PixelBufferDeath, TheHundredAndFirstLockIsFatal) {
  EXPECT_EXIT(
      {
        KFcrashBoxToStderr();
        DirectDrawFixture f;
        static std::unique_ptr<CXbuf> buffers[ZXbufLockMax + 1];
        for (auto& b : buffers) b = bufferOf(f, 2, 2, PLformat565());
        for (int i = 0; i < ZXbufLockMax; ++i) buffers[i]->lock();
        buffers[ZXbufLockMax]->lock();
      },
      testing::ExitedWithCode(250), "CRASH: buf lock exceeded");
}

TEST(PixelBuffer, LockingALostSurfaceRestoresIt) {
  DirectDrawFixture f;
  auto b = bufferOf(f, 4, 4, PLformat565());
  // The result of lock tells whether a restore happened, not whether the lock succeeded. An
  // ordinary lock therefore returns false, and success has to be read from pixels.
  EXPECT_FALSE(b->lock());
  b->unlock();
  PLddLoseSurfaces(f.dd());
  EXPECT_TRUE(b->surface->isLost());
  EXPECT_TRUE(b->lock()) << "a restore happened";
  EXPECT_NE(b->pixels, nullptr);
  EXPECT_FALSE(b->surface->isLost());
  b->unlock();
}

TEST(PixelBuffer, FailedLockDrawsNothing) {
  DirectDrawFixture f;
  auto b = bufferOf(f, 8, 8, PLformat565());
  PLsurfaceDesc held;
  ASSERT_EQ(b->surface->lock(nullptr, &held, 0), PLddOk);  // locked by someone else
  // The surface is already locked directly, so this lock fails and pixels stays null. The buffer
  // still enters the list, which is why the later unlock is accepted and not fatal as for an
  // unlisted buffer.
  b->lock();
  EXPECT_EQ(b->pixels, nullptr) << "the failure shows";
  ZXbufDrawText(b.get(), {0, 0}, "A", 0, 0xFFFF);
  b->unlock();
  EXPECT_EQ(CXbuf::lockedCount(), 0);
  // Ends the direct lock taken on the surface at the start, which the buffer's own unlock does not
  // stand for.
  b->surface->unlock();
}

TEST(PixelBuffer, WithoutVideoMemoryTheBufferHasNoSurface) {
  DirectDrawFixture f;
  CXbuf huge(16000, 16000, 0);  // more than the layer reports
  EXPECT_EQ(huge.kind, 0);
  EXPECT_EQ(huge.surface, nullptr);
  EXPECT_EQ(huge.pixels, nullptr);
  huge.fill(nullptr, 1);  // nothing happens
  CXbuf small(4, 4, 0);
  // The buffer without a surface is the source here. Nothing is asserted afterwards: the test
  // passes if the call returns.
  small.blit({0, 0}, huge, {0, 0, 4, 4}, 0);
}

TEST(PixelBuffer, FillAndKeyedBlit) {
  DirectDrawFixture f;
  CXbuf a(6, 4, 0), b(6, 4, 0);
  ASSERT_NE(a.kind, 0);
  a.fill(nullptr, 0x112233);
  // The right and bottom edges are exclusive, so the fill covers x and y from 1 to 2. Shifted by 2
  // in x, that block lands on columns 3 and 4 of the target, and (5, 3) keeps the old colour.
  const PLrect inner = {1, 1, 3, 3};
  b.fill(nullptr, 0);
  b.fill(&inner, 0x445566);
  // Makes colour 0 the transparent one, which the blit honours because its last argument is 1.
  b.surface->setColourKey(0, 0);
  a.blit({2, 0}, b, {0, 0, 4, 4}, 1);
  a.lock();
  EXPECT_EQ(pixelAt(a, 0, 0), 0x112233u);
  EXPECT_EQ(pixelAt(a, 2, 0), 0x112233u) << "key colour not copied";
  EXPECT_EQ(pixelAt(a, 3, 1), 0x445566u);
  EXPECT_EQ(pixelAt(a, 4, 2), 0x445566u);
  EXPECT_EQ(pixelAt(a, 5, 3), 0x112233u);
  a.unlock();
}

TEST(BufDrawText, TwoCharactersWriteTheirEightByEightBlock) {
  DirectDrawFixture f;
  auto b = bufferOf(f, 40, 40, PLformat565());
  b->fill(nullptr, 0x1234);
  b->lock();
  ZXbufDrawText(b.get(), {10, 20}, "A\xC4", 0x0000, 0xFFFF);  // A and A-umlaut
  for (i32 y = 0; y < 40; ++y) {
    for (i32 x = 0; x < 40; ++x) {
      const bool inside = x >= 10 && x <= 17 && y >= 20 && y <= 27;
      u32 expected = 0x1234;
      if (inside) {
        const u8 oem = ZXansiToOem[static_cast<u8>(x < 14 ? 'A' : '\xC4')];
        // A glyph is four pixels wide and its row sits in the upper half of the byte, leftmost
        // pixel in bit 7. At x = 16 the column is 6 % 4 = 2, so the mask is 0x20.
        const bool set = (ZXbuiltinFont[oem][y - 20] & (0x80 >> ((x - 10) % 4))) != 0;
        expected = set ? 0xFFFF : 0x0000;
      }
      ASSERT_EQ(pixelAt(*b, x, y), expected) << x << "," << y;
    }
  }
  // The A: a peak, its bar and legs; the umlaut sits on top of the same A.
  const char* rowsOfA[8] = {"....", ".#..", "#.#.", "###.", "#.#.", "#.#.", "....", "...."};
  const char* rowsOfUmlaut[8] = {"#.#.", ".#..", "#.#.", "###.", "#.#.", "#.#.", "....", "...."};
  // The loop above takes its expectation from the font and mapping tables, so a wrong table could
  // pass it. These pictures pin down the glyphs themselves.
  for (i32 y = 0; y < 8; ++y) {
    for (i32 x = 0; x < 4; ++x) {
      EXPECT_EQ(pixelAt(*b, 10 + x, 20 + y) == 0xFFFF, rowsOfA[y][x] == '#') << "A " << x << "," << y;
      EXPECT_EQ(pixelAt(*b, 14 + x, 20 + y) == 0xFFFF, rowsOfUmlaut[y][x] == '#') << "umlaut " << x << "," << y;
    }
  }
  b->unlock();
}

TEST(BufDrawText, ClippedAtEveryEdge) {
  DirectDrawFixture f;
  struct Case {
    ZXpoint at;
    const char* text;
  } cases[] = {{{-2, -3}, "WW"}, {{5, 6}, "WWWW"}, {{-100, 0}, "W"}, {{0, 100}, "W"}, {{-6, 2}, "MMM"}};
  // The starts cut the text at the top left, at the bottom right, and leave it wholly outside to
  // the left and below. With "MMM" at -6 the first character is hidden, the second is cut and the
  // third is whole.
  for (const Case& c : cases) {
    auto b = bufferOf(f, 9, 10, PLformatRgb24());
    b->fill(nullptr, 0x00AA00);
    b->lock();
    ZXbufDrawText(b.get(), c.at, c.text, 0x000000, 0xFFFFFF);
    const i32 length = static_cast<i32>(std::string(c.text).size());
    for (i32 y = 0; y < 10; ++y) {
      for (i32 x = 0; x < 9; ++x) {
        const bool inside = x >= c.at.x && x < c.at.x + 4 * length && y >= c.at.y && y < c.at.y + 8;
        u32 expected = 0x00AA00;
        if (inside) {
          // Only reached for pixels inside the text, so the index can't be negative. For text
          // starting at x = -6, the pixel at 0 gives 6 / 4 = 1, the second character, and column 6
          // % 4 = 2.
          const u8 oem = ZXansiToOem[static_cast<u8>(c.text[(x - c.at.x) / 4])];
          expected = (ZXbuiltinFont[oem][y - c.at.y] & (0x80 >> ((x - c.at.x) % 4))) ? 0xFFFFFF : 0;
        }
        ASSERT_EQ(pixelAt(*b, x, y), expected) << c.at.x << "," << c.at.y << " at " << x << "," << y;
      }
    }
    b->unlock();
  }
}

TEST(CodePage850, WindowsTextMapsToTheOemSet) {
  struct Case {
    u8 ansi;
    u8 oem;
  } cases[] = {{'A', 'A'}, {0xE4, 0x84}, {0xC4, 0x8E}, {0xF6, 0x94}, {0xDC, 0x9A}, {0xDF, 0xE1},
               {0xA7, 0xF5}, {0xE9, 0x82}, {0x80, 'E'}, {0x93, '"'}, {0x81, '?'}, {0x0A, 0x0A}};
  for (const Case& c : cases) EXPECT_EQ(ZXansiToOem[c.ansi], c.oem) << std::hex << int(c.ansi);
}
