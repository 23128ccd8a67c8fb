// Screenshots: the run-length packets, the dump names, and a file of a known
// surface read back by ImageMagick and by Pillow.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/surfaces/pixel_buffer.h"
#include "graphics/surfaces/screenshot.h"
#include "platform/video/pixel_formats.h"
#include "tests/support/child_process.h"
#include "tests/support/dd_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// The tests build pixel data whose right result is known, pass it to the screenshot code, and
// compare the packets, names or file that come out. For the packet tests, each byte v becomes the
// three-byte pixel v, v+1, v+2, so a misplaced byte shows up in the output. Where whole packets
// would be long, only their headers are compared. The file tests work in a temporary current
// folder, because dump names are relative to it, and leave the decoding to outside programs.
std::vector<u8> pixelsOf(const std::vector<u8>& values) {
  std::vector<u8> out;
  for (u8 v : values) out.insert(out.end(), {v, static_cast<u8>(v + 1), static_cast<u8>(v + 2)});
  return out;
}

// The length handed to the encoder is in pixels, not bytes: eight values give 24 bytes of input
// but a length of 8. An empty list passes a length of 0 and must add no packet.
std::vector<u8> encode(const std::vector<u8>& values) {
  std::vector<u8> pixels = pixelsOf(values), out;
  ZXtgaEncodeRleRow(out, pixels.data(), static_cast<i32>(values.size()), 3);
  return out;
}

// The packet headers of an encoded row, skipping the pixels.
std::vector<u8> headers(const std::vector<u8>& packets) {
  std::vector<u8> out;
  for (size_t i = 0; i < packets.size();) {
    const u8 h = packets[i];
    out.push_back(h);
    // With the high bit set, one pixel follows for the whole run, so 0x84 is stepped over with 4
    // bytes. Otherwise the low seven bits plus one give the number of pixels: 0x02 is followed by
    // 9 bytes, a step of 10.
    i += 1 + ((h & 0x80) ? 3 : 3 * ((h & 0x7F) + 1));
  }
  return out;
}

std::string run(const std::string& program, const std::vector<std::string>& args) {
  ChildProcess child(program, args);
  int code = child.finish();
  // ASSERT_EQ cannot be used in a function that returns a value, so a failing program is reported
  // and its output is still compared by the caller.
  EXPECT_EQ(code, 0) << program << ": " << child.err();
  return child.out();
}

}  // namespace

TEST(TgaRle, PacketsOfTheRow) {
  // Five equal pixels give 0x80 | (5 - 1) = 0x84 and one stored pixel; the three different ones
  // give 3 - 1 = 0x02 and all nine bytes.
  EXPECT_EQ(encode({7, 7, 7, 7, 7, 1, 2, 3}),
            (std::vector<u8>{0x84, 7, 8, 9, 0x02, 1, 2, 3, 2, 3, 4, 3, 4, 5}));
  // A packet holds at most 128 pixels, so 130 equal ones split into 128 (0xFF) and 2 (0x81).
  EXPECT_EQ(headers(encode(std::vector<u8>(130, 9))), (std::vector<u8>{0xFF, 0x81}));
  std::vector<u8> alternating;
  for (int i = 0; i < 200; ++i) alternating.push_back(static_cast<u8>(i % 2 ? 10 : 20));
  // The same limit holds without runs: 200 = 128 + 72, giving 0x7F and 0x47.
  EXPECT_EQ(headers(encode(alternating)), (std::vector<u8>{0x7F, 0x47}));
  EXPECT_EQ(encode({5}), (std::vector<u8>{0x00, 5, 6, 7}));
  EXPECT_EQ(headers(encode({1, 2, 3, 3, 4})), (std::vector<u8>{0x01, 0x81, 0x00})) << "pending pixels go before a run";
  EXPECT_EQ(encode({}), std::vector<u8>{});
}

TEST(DumpNames, NumberedFromOneAndSixDigitsAfter999) {
  kftest::TempFolder folder;
  kftest::ScopedCurrentFolder here(folder.path());
  EXPECT_STREQ(ZXnextFreeFileName(".\\dump", ".tga"), ".\\dump001.tga");
  kftest::writeFile(folder / "dump001.tga", "x");
  kftest::writeFile(folder / "DUMP002.TGA", "x");  // names compare without case
  // Asking for a name does not reserve it; the number moves on only because files 1 and 2 now
  // exist.
  EXPECT_STREQ(ZXnextFreeFileName(".\\dump", ".tga"), ".\\dump003.tga");
  for (int n = 3; n <= 999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "dump%03i.tga", n);
    kftest::writeFile(folder / name, "");
  }
  EXPECT_STREQ(ZXnextFreeFileName(".\\dump", ".tga"), ".\\dump001000.tga");
}

TEST(Screenshot, FileThatCannotBeCreatedIsReported) {
  kftest::TraceCapture trace;
  const u8 pixels[4] = {};
  ZXpixelFormat format;
  format.bytesPerPixel = 2;
  EXPECT_FALSE(ZXwriteTga(pixels, 2, 1, 4, format, "/nonexistent-folder/shot.tga"));
  EXPECT_TRUE(trace.has("$$$ ZXwriteTga: cannot create /nonexistent-folder/shot.tga\n")) << trace.lines().size();
}

// A 565 surface wider than 2,730 pixels (the most a fixed 8 KiB row buffer
// holds), written by the screenshot code and read back by two independent
// readers. ImageMagick keeps the file's bottom-up order unless told to
// orient the image.
TEST(Screenshot, ReadBackByImageMagickAndPillow) {
  kftest::TempFolder folder;
  kftest::ScopedCurrentFolder here(folder.path());
  DirectDrawFixture f;
  // At three bytes a pixel, a row takes 2800 * 3 = 8400 bytes, more than 8192.
  const i32 w = 2800, h = 3;
  CXbuf buffer;
  PLsurface* s = f.surface(w, h, PLformat565());
  buffer.fromSurface(s);
  s->release();
  buffer.lock();
  ASSERT_NE(buffer.pixels, nullptr);
  // Rows are addressed by the pitch, in bytes, which need not equal w * 2.
  auto put = [&](i32 x, i32 y, u16 v) { PLwritePixel(buffer.pixels + y * buffer.pitch + x * 2, 2, v); };
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 0; x < w; ++x) put(x, y, 0x001F);  // blue
  put(0, 0, 0xF800);      // pure red, top left
  put(w - 1, 2, 0x07E0);  // pure green, bottom right
  put(5, 1, 0xFFFF);      // white
  // With a null name the file gets the next free dump name in the current folder. The pixels are
  // read here, so this has to happen before the unlock.
  ASSERT_TRUE(ZXwriteTga(buffer.pixels, w, h, buffer.pitch, buffer, nullptr));
  buffer.unlock();
  ASSERT_TRUE(kftest::fileExists(folder / "dump001.tga"));

  const std::string file = folder / "dump001.tga";
  EXPECT_EQ(run("/usr/bin/identify", {"-format", "%w %h %m", file}), "2800 3 TGA");
  std::string magick = run("/usr/bin/convert", {file, "-auto-orient", "-format", "%[pixel:p{0,0}] %[pixel:p{2799,2}] %[pixel:p{5,1}] %[pixel:p{1,0}]", "info:"});
  // Five-bit channels widen to 31 * 8 = 248 and the six-bit green to 63 * 4 = 252, so white does
  // not come back as 255.
  EXPECT_EQ(magick, "srgb(248,0,0) srgb(0,252,0) srgb(248,252,248) srgb(0,0,248)") << magick;
  const std::string script =
      "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
      "print(im.size, im.mode, im.getpixel((0, 0)), im.getpixel((2799, 2)), im.getpixel((5, 1)), im.getpixel((9, 2)))\n";
  EXPECT_EQ(run("/usr/bin/python3", {"-c", script, file}),
            "(2800, 3) RGB (248, 0, 0) (0, 252, 0) (248, 252, 248) (0, 0, 248)\n");
}
