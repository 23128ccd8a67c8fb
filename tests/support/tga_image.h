// Reading and writing the 24-bit TGA images of the screenshots (run-length
// encoded, rows bottom first) for tests that compare a frame with a stored
// reference image.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"

namespace kftest {

struct TgaImage {
  int width = 0, height = 0;
  std::vector<u32> pixels;  // 0xRRGGBB, top row first
};

// A 24-bit TGA, run-length encoded or not; an empty image when it is not one.
TgaImage readTga(const std::string& bytes);
// An uncompressed 24-bit TGA of the image.
std::string tgaBytes(const TgaImage& image);

// How far two images are apart: pixels whose red, green or blue differ by
// more than `tolerance`; every pixel when the sizes differ.
size_t pixelsApart(const TgaImage& a, const TgaImage& b, int tolerance);

}  // namespace kftest
