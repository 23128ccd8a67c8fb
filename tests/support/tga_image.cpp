/*
 * Converts between TGA bytes and pixels held top row first, and counts differing pixels. The
 * reader collects rows in file order and flips them only once the count is right, so a refused
 * file leaves the image empty. The writer walks the rows backwards to match.
 */
#include "tests/support/tga_image.h"

#include <algorithm>
#include <cstdlib>

namespace kftest {

namespace {
constexpr size_t kHeaderSize = 18;
constexpr u8 kTrueColour = 2, kTrueColourRle = 10;
}  // namespace

TgaImage readTga(const std::string& bytes) {
  TgaImage image;
  if (bytes.size() < kHeaderSize) return image;
  const auto* p = reinterpret_cast<const u8*>(bytes.data());
  if ((p[2] != kTrueColour && p[2] != kTrueColourRle) || p[16] != 24) return image;
  // Low byte first: 0x80 and 0x02 give 128 + 512 = 640.
  const int width = p[12] | p[13] << 8, height = p[14] | p[15] << 8;
  const size_t count = size_t(width) * height;
  std::vector<u32> bottomUp;
  bottomUp.reserve(count);
  auto pixelAt = [&](size_t at) { return u32{p[at + 2]} << 16 | u32{p[at + 1]} << 8 | p[at]; };
  // Byte 0 is the length of an identification field between header and pixels.
  size_t i = kHeaderSize + p[0];
  while (bottomUp.size() < count && i < bytes.size()) {
    if (p[2] == kTrueColour) {
      if (i + 3 > bytes.size()) break;
      bottomUp.push_back(pixelAt(i));
      i += 3;
      continue;
    }
    const u8 h = p[i++];
    // The low seven bits hold the count less one: 0x82 repeats one 3-byte colour three times, 0x02
    // is followed by three colours in 9 bytes.
    const size_t n = (h & 0x7F) + 1u;
    const size_t length = h & 0x80 ? 3 : 3 * n;
    if (i + length > bytes.size()) break;
    for (size_t k = 0; k < n; ++k) bottomUp.push_back(pixelAt(i + (h & 0x80 ? 0 : 3 * k)));
    i += length;
  }
  // Truncated data leaves too few pixels, and a last packet running past the image too many.
  if (bottomUp.size() != count) return image;
  image.width = width;
  image.height = height;
  image.pixels.resize(count);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.pixels[size_t(y) * width + x] = bottomUp[size_t(height - 1 - y) * width + x];
  return image;
}

std::string tgaBytes(const TgaImage& image) {
  std::string out(kHeaderSize, '\0');
  out[2] = static_cast<char>(kTrueColour);
  out[12] = static_cast<char>(image.width & 0xFF), out[13] = static_cast<char>(image.width >> 8);
  out[14] = static_cast<char>(image.height & 0xFF), out[15] = static_cast<char>(image.height >> 8);
  out[16] = 24;
  for (int y = image.height - 1; y >= 0; --y)
    for (int x = 0; x < image.width; ++x) {
      const u32 c = image.pixels[size_t(y) * image.width + x];
      out += static_cast<char>(c & 0xFF);
      out += static_cast<char>(c >> 8 & 0xFF);
      out += static_cast<char>(c >> 16 & 0xFF);
    }
  return out;
}

size_t pixelsApart(const TgaImage& a, const TgaImage& b, int tolerance) {
  // One above the larger count, so the result is not 0 even for images without pixels.
  if (a.width != b.width || a.height != b.height) return std::max(a.pixels.size(), b.pixels.size()) + 1;
  size_t apart = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i)
    for (int shift = 0; shift < 24; shift += 8)
      if (std::abs(int(a.pixels[i] >> shift & 0xFF) - int(b.pixels[i] >> shift & 0xFF)) > tolerance) {
        ++apart;
        // A pixel counts once, however many of its channels differ.
        break;
      }
  return apart;
}

}  // namespace kftest
