// texgen: a small painting surface in colour and coverage, turned into
// palette indices at the end, and the palettes it is turned through.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/artkit/art.h"

namespace texgen {

using artkit::P2;
using artkit::Rgb;

// A palette: index 0 is the colour key (black, transparent); the others are
// ramps of shades, dark to light, of a few base colours.
struct Palette {
  std::array<Rgb, 256> colours{};
  int used = 1;
  void addRamp(Rgb base, int shades = 16);
  u8 nearest(Rgb c) const;
  std::vector<u8> bytes() const;
};
// The palette of a world (its own colours) or of everything shared.
Palette worldPalette(int world);
Palette commonPalette();

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), rgb_(static_cast<size_t>(w) * h, Rgb{0, 0, 0}), on_(rgb_.size(), 0) {}
  int width() const { return w_; }
  int height() const { return h_; }

  void fill(Rgb c);
  void rect(f32 x0, f32 y0, f32 x1, f32 y1, Rgb c);  // in pixels
  void ellipse(f32 cx, f32 cy, f32 rx, f32 ry, Rgb c);
  void polygon(const std::vector<P2>& points, Rgb c);  // in pixels, even-odd
  // Multiplies the brightness by 1 + amount * (noise in -1..1) of the given
  // cell size in pixels, seamless over the canvas.
  void noise(f32 cell, f32 amount, u32 seed);
  // A dark outline `width` pixels wide around the painted area.
  void outline(Rgb c, int width);
  // Paints every texel still unpainted (a background behind what is drawn).
  void fillUnpainted(Rgb c);
  // Paints a symbol of the unit square (-0.5 .. 0.5) scaled into the canvas.
  void symbol(const artkit::Symbol& s, f32 scale, f32 dx = 0, f32 dy = 0);

  Rgb& at(int x, int y) { return rgb_[static_cast<size_t>(y) * w_ + x]; }
  bool painted(int x, int y) const { return on_[static_cast<size_t>(y) * w_ + x] != 0; }
  // Palette indices, rows from the top; unpainted texels are 0 (keyed).
  std::vector<u8> indices(const Palette& p) const;

 private:
  void put(int x, int y, Rgb c);
  int w_, h_;
  std::vector<Rgb> rgb_;
  std::vector<u8> on_;
};

// Writes every palette and texture of the game into a folder with the
// description textures.bitdesc; false with the reason.
bool writeTextures(const std::string& folder, std::string& error);

}  // namespace texgen
