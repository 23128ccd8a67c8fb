/*
 * Paints shapes into a colour buffer with a matching coverage buffer, and maps the result to
 * palette indices. The shape methods go through put, which clips and marks coverage; noise changes
 * colours only, and outline grows the covered area. Order matters: later paint covers earlier
 * paint, and outline must come before fillUnpainted, which leaves no bare texel for it to grow
 * into. Finally indices asks Palette::nearest for each painted texel and leaves the others at 0.
 */
#include "tools/texgen/canvas.h"

#include <algorithm>
#include <cmath>

namespace texgen {

namespace {

f32 clamp01(f32 v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Value noise on a grid of `cells` x `cells` that wraps.
f32 latticeValue(int x, int y, u32 seed) {
  // A hash instead of a stored table: the same x, y and seed give the same value in -1..1, so
  // neighbouring cells agree on their shared corners.
  u32 h = static_cast<u32>(x) * 374761393u + static_cast<u32>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFF) / 32767.5f - 1.0f;
}

}  // namespace

// Takes the next free entries and silently stops at 256. shades must be at least 2, as the
// position divides by shades - 1. With 24 shades, 0 to 14 climb from 22% of the base towards it,
// and 15 to 23 go up to 70% of the way to white.
void Palette::addRamp(Rgb base, int shades) {
  for (int s = 0; s < shades && used < 256; ++s) {
    const f32 f = static_cast<f32>(s) / (shades - 1);
    Rgb c;
    if (f < 0.65f) {  // dark to the base colour
      const f32 k = 0.22f + 0.78f * f / 0.65f;
      c = {base.r * k, base.g * k, base.b * k};
    } else {  // the base colour to a light tint
      const f32 k = (f - 0.65f) / 0.35f * 0.7f;
      c = {base.r + (1 - base.r) * k, base.g + (1 - base.g) * k, base.b + (1 - base.b) * k};
    }
    // Never pure black: that is the colour key's.
    c = {std::max(c.r, 0.02f), std::max(c.g, 0.02f), std::max(c.b, 0.02f)};
    colours[used++] = c;
  }
}

// The search skips index 0, so a painted colour never becomes transparent. Green differences weigh
// most, and a tie keeps the lower index.
u8 Palette::nearest(Rgb c) const {
  int best = 1;
  f32 bestD = 1e30f;
  for (int i = 1; i < used; ++i) {
    const Rgb p = colours[i];
    const f32 d = 0.3f * (p.r - c.r) * (p.r - c.r) + 0.59f * (p.g - c.g) * (p.g - c.g) + 0.11f * (p.b - c.b) * (p.b - c.b);
    if (d < bestD) bestD = d, best = i;
  }
  return static_cast<u8>(best);
}

std::vector<u8> Palette::bytes() const {
  std::vector<u8> out;
  for (const Rgb& c : colours)
    for (f32 v : {c.r, c.g, c.b}) out.push_back(static_cast<u8>(std::lround(clamp01(v) * 255)));
  return out;
}

// Uses 1 + 8 * 24 + 32 + 16 = 241 of the 256 entries, so a new ramp of more than 15 shades would
// be cut short. world must be a valid index into artkit::worlds().
Palette worldPalette(int world) {
  const artkit::WorldLook& w = artkit::worlds()[world];
  Palette p;
  for (Rgb c : {w.floor, w.floorDark, w.wall, w.wallRim, w.block, w.blockTrim, w.accent, w.ground})
    p.addRamp(c, 24);
  p.addRamp({0.75f, 0.75f, 0.78f}, 32);  // greys to white
  p.addRamp({0.95f, 0.9f, 0.3f}, 16);    // a bright yellow for arrows and dots
  return p;
}

Palette commonPalette() {
  Palette p;
  for (Rgb c : std::initializer_list<Rgb>{{0.9f, 0.12f, 0.12f}, {1.0f, 0.5f, 0.05f}, {1.0f, 0.85f, 0.1f},
                                          {0.2f, 0.75f, 0.2f}, {0.1f, 0.75f, 0.85f}, {0.15f, 0.35f, 0.95f},
                                          {0.55f, 0.2f, 0.82f}, {0.95f, 0.3f, 0.8f}, {0.55f, 0.32f, 0.14f},
                                          {0.98f, 0.78f, 0.6f}, {0.65f, 0.82f, 0.98f}, {0.72f, 0.72f, 0.76f},
                                          {0.8f, 0.9f, 0.4f}, {0.2f, 0.2f, 0.28f}})
    p.addRamp(c, 16);
  // Brings the total to 1 + 14 * 16 + 15 = 240 entries.
  p.addRamp({0.8f, 0.8f, 0.8f}, 15);
  return p;
}

void Canvas::put(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  rgb_[static_cast<size_t>(y) * w_ + x] = c;
  on_[static_cast<size_t>(y) * w_ + x] = 1;
}

void Canvas::fill(Rgb c) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) put(x, y, c);
}

void Canvas::rect(f32 x0, f32 y0, f32 x1, f32 y1, Rgb c) {
  for (int y = static_cast<int>(std::ceil(y0 - 0.5f)); y < static_cast<int>(std::ceil(y1 - 0.5f)); ++y)
    for (int x = static_cast<int>(std::ceil(x0 - 0.5f)); x < static_cast<int>(std::ceil(x1 - 0.5f)); ++x) put(x, y, c);
}

void Canvas::ellipse(f32 cx, f32 cy, f32 rx, f32 ry, Rgb c) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const f32 dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1) put(x, y, c);
    }
}

void Canvas::polygon(const std::vector<P2>& pts, Rgb c) {
  const size_t n = pts.size();
  for (int y = 0; y < h_; ++y) {
    const f32 py = y + 0.5f;
    std::vector<f32> xs;
    for (size_t i = 0; i < n; ++i) {
      const P2 a = pts[i], b = pts[(i + 1) % n];
      // The half-open test counts a corner lying on the scan line once per crossing, so crossings
      // pair up, and it skips level edges, which would divide by 0.
      if ((a.y <= py) != (b.y <= py)) xs.push_back(a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2)
      for (int x = static_cast<int>(std::ceil(xs[k] - 0.5f)); x < static_cast<int>(std::ceil(xs[k + 1] - 0.5f)); ++x)
        put(x, y, c);
  }
}

void Canvas::noise(f32 cell, f32 amount, u32 seed) {
  // Rounds to a whole number of cells so the pattern can repeat: width 64 with cell 10 gives 6
  // cells of about 10.7 pixels. Both directions use this count, so cells stretch on a canvas that
  // is not square.
  const int cells = std::max(1, static_cast<int>(std::lround(w_ / cell)));
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const f32 gx = static_cast<f32>(x) * cells / w_, gy = static_cast<f32>(y) * cells / h_;
      const int ix = static_cast<int>(gx), iy = static_cast<int>(gy);
      const f32 fx = gx - ix, fy = gy - iy;
      // The remainder turns the corner past the last cell into corner 0, which joins opposite
      // edges.
      auto v = [&](int a, int b) { return latticeValue(a % cells, b % cells, seed); };
      const f32 sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
      const f32 n = (v(ix, iy) * (1 - sx) + v(ix + 1, iy) * sx) * (1 - sy) + (v(ix, iy + 1) * (1 - sx) + v(ix + 1, iy + 1) * sx) * sy;
      Rgb& c = at(x, y);
      const f32 k = 1 + amount * n;
      c = {clamp01(c.r * k), clamp01(c.g * k), clamp01(c.b * k)};
    }
}

void Canvas::outline(Rgb c, int width) {
  for (int pass = 0; pass < width; ++pass) {
    // New texels go into a copy; marking them in on_ at once would let the outline spread further
    // within the same pass.
    std::vector<u8> grow = on_;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        if (on_[static_cast<size_t>(y) * w_ + x]) continue;
        bool near = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < w_ && ny < h_ && on_[static_cast<size_t>(ny) * w_ + nx]) near = true;
          }
        if (near) {
          rgb_[static_cast<size_t>(y) * w_ + x] = c;
          grow[static_cast<size_t>(y) * w_ + x] = 1;
        }
      }
    on_ = grow;
  }
}

void Canvas::fillUnpainted(Rgb c) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (!painted(x, y)) put(x, y, c);
}

void Canvas::symbol(const artkit::Symbol& s, f32 scale, f32 dx, f32 dy) {
  for (const artkit::Shape& shape : s) {
    std::vector<P2> px;
    // The offset is a fraction of the canvas, added after scaling: with scale 1, dx 0 and width
    // 64, x = 0.25 lands at pixel 48.
    for (const P2& p : shape.points) px.push_back({(p.x * scale + dx + 0.5f) * w_, (p.y * scale + dy + 0.5f) * h_});
    polygon(px, shape.colour);
  }
}

std::vector<u8> Canvas::indices(const Palette& p) const {
  std::vector<u8> out(rgb_.size(), 0);
  for (size_t i = 0; i < rgb_.size(); ++i)
    if (on_[i]) out[i] = p.nearest(rgb_[i]);
  return out;
}

}  // namespace texgen
