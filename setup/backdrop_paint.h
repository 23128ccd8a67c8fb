// What the backdrop shows, painted into a pixel buffer: the gradient of
// string 8 ("RRGGBBrrggbbT": two colours, then "0" for bands from top to
// bottom, anything else for diagonal bands from the top-right corner to the
// bottom-left one; 12 characters or fewer give "0000ff0000001") and the
// titles of strings 2 to 4 (DejaVu Sans standing for Arial).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"

struct PixelBuffer {
  int width = 0, height = 0;
  std::vector<u32> pixels;  // 0xRRGGBB, row after row from the top
  PixelBuffer(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h)) {}
  u32& at(int x, int y) { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

struct Gradient {
  u32 first = 0x0000ff, second = 0x000000;
  bool diagonal = true;
};

Gradient ParseGradient(std::string_view text);
// Step i of 256: (first * (255 - i) + second * i) / 255 for each channel.
u32 GradientStep(const Gradient& g, int i);
void PaintGradient(PixelBuffer& buffer, const Gradient& g);
// White titles: the product name (40 pixels, bold italic) with its bottom at
// (10, 50), the subtitle (20 pixels, bold italic) with its top there, the
// bottom line (16 pixels, thin) at the bottom right, 10 pixels in. False
// when the fonts are missing (nothing is drawn then).
bool PaintTitles(PixelBuffer& buffer, const std::string& title, const std::string& subtitle,
                 const std::string& bottomLine);
