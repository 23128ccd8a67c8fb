// A small reference rasteriser for the software renderer's tests: which
// pixels a convex polygon covers by the fill rule (pixel centres on integer
// coordinates, columns ceil(left) to ceil(right) - 1 of rows ceil(top) to
// ceil(bottom) - 1), computed in double precision. Pixels whose centre lies
// within a small distance of an edge are marked ambiguous: there the
// renderer's fixed-point stepping may decide either way.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace kftest {

struct RefPoint {
  float x, y;
};

struct RefGrid {
  int width, height;
  std::vector<char> covered, ambiguous;
  RefGrid(int w, int h) : width(w), height(h), covered(size_t(w) * h, 0), ambiguous(size_t(w) * h, 0) {}
  bool at(int x, int y) const { return covered[size_t(y) * width + x] != 0; }
  bool unsure(int x, int y) const { return ambiguous[size_t(y) * width + x] != 0; }
};

// The vertex as the renderer sets it up: held inside the screen, tiny values 0.
inline RefPoint refHeld(RefPoint p, float width, float height) {
  p.x = std::clamp(p.x, 0.0f, width);
  p.y = std::clamp(p.y, 0.0f, height);
  if (p.x < 0.0001f) p.x = 0.0f;
  if (p.y < 0.0001f) p.y = 0.0f;
  return p;
}

// Adds the coverage of the convex polygon (held vertices) to the grid.
inline void refCover(const std::vector<RefPoint>& poly, RefGrid& grid, double margin = 0.02) {
  const size_t n = poly.size();
  for (int row = 0; row < grid.height; ++row) {
    double left = 1e30, right = -1e30;
    int crossings = 0;
    for (size_t i = 0; i < n; ++i) {
      RefPoint a = poly[i], b = poly[(i + 1) % n];
      int ra = int(std::ceil(a.y)), rb = int(std::ceil(b.y));
      if (ra == rb) continue;
      if (ra > rb) std::swap(a, b), std::swap(ra, rb);
      if (row < ra || row >= rb) continue;
      double x = a.x + (row - double(a.y)) * (double(b.x) - a.x) / (double(b.y) - a.y);
      left = std::min(left, x);
      right = std::max(right, x);
      ++crossings;
    }
    if (crossings < 2) continue;
    int first = int(std::ceil(left)), end = int(std::ceil(right));
    for (int c = std::max(first, 0); c < std::min(end, grid.width); ++c) grid.covered[size_t(row) * grid.width + c] = 1;
    for (double edge : {left, right}) {
      double nearest = std::round(edge);
      if (std::fabs(edge - nearest) > margin) continue;
      for (int c = int(nearest) - 1; c <= int(nearest); ++c)
        if (c >= 0 && c < grid.width) grid.ambiguous[size_t(row) * grid.width + c] = 1;
    }
  }
}

}  // namespace kftest
