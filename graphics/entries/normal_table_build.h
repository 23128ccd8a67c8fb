// The built-in normal tables of 3D objects: the vertices of an icosahedron
// with its poles on the y axis, subdivided recursively, every new vertex the
// normalised midpoint of an edge, in the order they are made. Twice gives the
// 162 normals that one-byte indices address, four times the 2562 of two-byte
// indices (whose first 162 are the smaller table).
//
// Only the standard library is used, so that the archive writer builds the
// same tables as the game.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace ZXnormalTableBuild {

using Normal = std::array<float, 3>;

inline std::vector<Normal> build(int subdivisions) {
  using Point = std::array<double, 3>;
  const double ringY = 1.0 / std::sqrt(5.0), ringR = 2.0 / std::sqrt(5.0);
  const double step = std::acos(-1.0) / 5.0;  // 36 degrees
  // Top, bottom, then the upper ring (azimuths 0, 72, ...) and the lower ring
  // (36, 108, ...) alternating, the azimuth measured from +z towards +x.
  std::vector<Point> points = {{0, 1, 0}, {0, -1, 0}};
  for (int k = 0; k < 5; ++k) {
    points.push_back({ringR * std::sin(2 * k * step), ringY, ringR * std::cos(2 * k * step)});
    points.push_back({ringR * std::sin((2 * k + 1) * step), -ringY, ringR * std::cos((2 * k + 1) * step)});
  }
  auto upper = [](int k) { return 2 + 2 * (k % 5); };
  auto lower = [](int k) { return 3 + 2 * (k % 5); };
  std::vector<std::array<int, 3>> faces;
  for (int k = 0; k < 5; ++k) faces.push_back({0, upper(k), upper(k + 1)});
  for (int k = 0; k < 5; ++k) {
    faces.push_back({upper(k), lower(k), upper(k + 1)});
    faces.push_back({lower(k), upper(k + 1), lower(k + 1)});
  }
  for (int k = 0; k < 5; ++k) faces.push_back({1, lower(k + 1), lower(k)});

  for (int pass = 0; pass < subdivisions; ++pass) {
    std::map<std::pair<int, int>, int> midpoints;
    auto midpoint = [&](int a, int b) {
      auto key = std::minmax(a, b);
      auto found = midpoints.find(key);
      if (found != midpoints.end()) return found->second;
      Point m = {points[a][0] + points[b][0], points[a][1] + points[b][1], points[a][2] + points[b][2]};
      const double length = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
      for (double& c : m) c /= length;
      points.push_back(m);
      const int index = static_cast<int>(points.size()) - 1;
      midpoints.emplace(key, index);
      return index;
    };
    std::vector<std::array<int, 3>> finer;
    for (const auto& f : faces) {
      const int ab = midpoint(f[0], f[1]), bc = midpoint(f[1], f[2]), ca = midpoint(f[2], f[0]);
      finer.push_back({f[0], ab, ca});
      finer.push_back({ab, f[1], bc});
      finer.push_back({ca, bc, f[2]});
      finer.push_back({ab, bc, ca});
    }
    faces = std::move(finer);
  }
  std::vector<Normal> out;
  for (const Point& p : points)
    out.push_back({static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
  return out;
}

// The index of the table normal closest in direction to (x, y, z).
inline std::uint32_t nearest(const std::vector<Normal>& table, float x, float y, float z) {
  std::uint32_t best = 0;
  float bestDot = -2.0f;
  const float length = std::sqrt(x * x + y * y + z * z);
  if (length > 0) x /= length, y /= length, z /= length;
  for (std::uint32_t i = 0; i < table.size(); ++i) {
    const float d = table[i][0] * x + table[i][1] * y + table[i][2] * z;
    if (d > bestDot) bestDot = d, best = i;
  }
  return best;
}

}  // namespace ZXnormalTableBuild
