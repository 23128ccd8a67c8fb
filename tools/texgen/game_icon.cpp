#include "tools/texgen/game_icon.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/texgen/canvas.h"
#include "tools/texgen/png_file.h"

namespace texgen {

namespace {

constexpr int kSamples = 4;  // painted at four times the side, then averaged

// The bomb on a canvas whose side stands for 64 units.
Canvas paintBomb(int side) {
  Canvas c(side, side);
  const f32 k = side / 64.0f;
  auto at = [k](f32 x, f32 y) { return P2{x * k, y * k}; };
  // The body (the bomb model's diffuse colour) with a shine at the upper left.
  c.ellipse(29 * k, 38 * k, 23 * k, 23 * k, {0.22f, 0.22f, 0.32f});
  c.ellipse(31 * k, 40 * k, 19 * k, 19 * k, {0.27f, 0.27f, 0.4f});
  c.ellipse(21 * k, 29 * k, 7 * k, 6 * k, {0.62f, 0.64f, 0.82f});
  c.ellipse(19 * k, 27 * k, 3 * k, 2.5f * k, {0.95f, 0.95f, 1.0f});
  // The cap and the fuse (the fuse model's brown) bending up to the right.
  c.polygon({at(35, 13), at(45, 19), at(40, 27), at(30, 21)}, {0.5f, 0.5f, 0.58f});
  c.polygon({at(40, 16), at(43, 12), at(48, 10), at(49, 13), at(45, 14), at(43, 18)}, {0.55f, 0.4f, 0.2f});
  // The spark: an orange star, a yellow one inside, a white heart.
  for (const auto& [r, colour] : {std::pair{10.0f, Rgb{1.0f, 0.55f, 0.1f}}, std::pair{6.5f, Rgb{1.0f, 0.9f, 0.3f}}}) {
    std::vector<P2> star;
    for (int n = 0; n < 16; ++n) {
      const f32 a = n * 3.14159265f / 8, rr = n % 2 ? r * 0.45f : r;
      star.push_back(at(51 + rr * std::cos(a), 11 + rr * std::sin(a)));
    }
    c.polygon(star, colour);
  }
  c.ellipse(51 * k, 11 * k, 2.5f * k, 2.5f * k, {1.0f, 1.0f, 0.95f});
  c.outline(artkit::kDark, std::max(1, static_cast<int>(std::lround(1.5f * k))));
  return c;
}

}  // namespace

std::vector<u8> gameIcon(int side) {
  Canvas c = paintBomb(side * kSamples);
  std::vector<u8> rgba(static_cast<size_t>(side) * side * 4, 0);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      f32 r = 0, g = 0, b = 0;
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const int px = x * kSamples + sx, py = y * kSamples + sy;
          if (!c.painted(px, py)) continue;
          const Rgb& p = c.at(px, py);
          r += p.r, g += p.g, b += p.b;
          ++covered;
        }
      if (covered == 0) continue;
      u8* out = &rgba[(static_cast<size_t>(y) * side + x) * 4];
      out[0] = static_cast<u8>(std::lround(r / covered * 255));
      out[1] = static_cast<u8>(std::lround(g / covered * 255));
      out[2] = static_cast<u8>(std::lround(b / covered * 255));
      out[3] = static_cast<u8>(std::lround(covered * 255.0f / (kSamples * kSamples)));
    }
  return rgba;
}

bool writeGameIcon(int side, const std::string& path, std::string& error) {
  return writePng(path, side, side, gameIcon(side), error);
}

}  // namespace texgen
