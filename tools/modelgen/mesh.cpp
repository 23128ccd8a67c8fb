/*
 * Builds triangle meshes from parametric shapes and writes a finished mesh as text. A shape
 * registers its material first, computes corners in its own space, sends them through corner() to
 * apply the transform, and hands them to addTriangle, which drops slivers and settles the face
 * normal. Corner normals must point outward, because they, not the corner order, decide which way
 * a face looks. Mesh::add merges one mesh into another, and objectText turns the collected
 * materials and triangles into shared, numbered lists and the groups that refer to them.
 */
#include "tools/modelgen/mesh.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

namespace modelgen {

namespace {

// Compares every field of Material exactly, with no tolerance. A field added to Material has to be
// compared here too, or materials differing only in it would be merged.
bool sameMaterial(const Material& a, const Material& b) {
  auto eq = [](V3 p, V3 q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
  return eq(a.colour, b.colour) && eq(a.emissive, b.emissive) && a.opacity == b.opacity &&
         a.specular == b.specular && a.texture == b.texture && a.twoSided == b.twoSided;
}

}  // namespace

// A linear search keeps the list free of duplicates. Materials are only appended here, so indices
// already stored in triangles stay valid.
int Mesh::material(const Material& m) {
  for (size_t i = 0; i < materials.size(); ++i)
    if (sameMaterial(materials[i], m)) return static_cast<int>(i);
  materials.push_back(m);
  return static_cast<int>(materials.size() - 1);
}

// The other mesh must not be this one, since push_back could invalidate the loop over its
// triangles.
void Mesh::add(const Mesh& other, const Xf& xf) {
  for (const Triangle& t : other.triangles) {
    Triangle n = t;
    // The index in the other mesh means nothing here, so the material is looked up or added in
    // this mesh's own list.
    n.material = material(other.materials[t.material]);
    for (Corner& c : n.c) {
      c.p = xf.point(c.p);
      c.n = xf.normal(c.n);
    }
    n.face = xf.normal(t.face);
    triangles.push_back(n);
  }
}

void Mesh::bounds(V3& low, V3& high) const {
  // Starting with low above high lets the first corner replace both. An empty mesh would keep
  // these inverted values, hence the reset to zero at the end.
  low = {1e30f, 1e30f, 1e30f};
  high = {-1e30f, -1e30f, -1e30f};
  for (const Triangle& t : triangles)
    for (const Corner& c : t.c) {
      low = {std::min(low.x, c.p.x), std::min(low.y, c.p.y), std::min(low.z, c.p.z)};
      high = {std::max(high.x, c.p.x), std::max(high.y, c.p.y), std::max(high.z, c.p.z)};
    }
  if (triangles.empty()) low = high = {0, 0, 0};
}

void addTriangle(Mesh& mesh, int material, Corner a, Corner b, Corner c, bool smooth) {
  Triangle t;
  t.c[0] = a;
  t.c[1] = b;
  t.c[2] = c;
  const V3 cr = cross(b.p - a.p, c.p - a.p);
  // The cross product's length is twice the triangle's area, so coinciding or collinear corners
  // give nearly zero and no usable plane.
  if (length(cr) < 1e-10f) return;  // degenerate: a pole's sliver
  V3 face = normalised(cr);
  // The sum of the corner normals picks the side of the plane. Only the face normal is turned; the
  // corners keep the order they came in, so shapes need not wind their triangles consistently.
  if (dot(face, a.n + b.n + c.n) < 0) face = face * -1.0f;
  t.face = face;
  t.material = material;
  t.smooth = smooth;
  mesh.triangles.push_back(t);
}

namespace {

// Takes position and normal in the shape's own space. They need different treatment: the normal
// ignores the translation and is renormalised after scaling.
Corner corner(const Xf& xf, V3 p, V3 n, f32 u = 0, f32 v = 0) { return {xf.point(p), xf.normal(n), u, v}; }

// Splits the quad along the diagonal a to c, so the corners must follow its outline. All four
// share the normal n, and the texture rectangle runs from (u0, v0) at a to (u1, v1) at c.
void flatQuad(Mesh& mesh, int mat, const Xf& xf, V3 a, V3 b, V3 c, V3 d, V3 n, f32 u0, f32 v0, f32 u1, f32 v1) {
  const Corner ca = corner(xf, a, n, u0, v0), cb = corner(xf, b, n, u1, v0), cc = corner(xf, c, n, u1, v1),
               cd = corner(xf, d, n, u0, v1);
  addTriangle(mesh, mat, ca, cb, cc, false);
  addTriangle(mesh, mat, ca, cc, cd, false);
}

}  // namespace

void quad(Mesh& mesh, const Material& m, V3 a, V3 b, V3 c, V3 d, V3 n, f32 u0, f32 v0, f32 u1, f32 v1,
          const Xf& xf) {
  flatQuad(mesh, mesh.material(m), xf, a, b, c, d, n, u0, v0, u1, v1);
}

// The face normals are fixed per side, so lo must hold the smaller coordinate on each axis for
// them to point outward. Without the bottom the box has five quads, ten triangles; with it,
// twelve.
void box(Mesh& mesh, const Material& m, V3 lo, V3 hi, const Xf& xf, bool bottom) {
  const int mat = mesh.material(m);
  // y points down: the top is at lo.y. Texture v runs down each side.
  flatQuad(mesh, mat, xf, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {0, -1, 0},
           0, 0, 1, 1);
  if (bottom)
    flatQuad(mesh, mat, xf, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z},
             {0, 1, 0}, 0, 0, 1, 1);
  flatQuad(mesh, mat, xf, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 0, -1},
           0, 0, 1, 1);
  flatQuad(mesh, mat, xf, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {0, 0, 1},
           0, 0, 1, 1);
  flatQuad(mesh, mat, xf, {lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {-1, 0, 0},
           0, 0, 1, 1);
  flatQuad(mesh, mat, xf, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {1, 0, 0},
           0, 0, 1, 1);
}

// Rings run from the pole at the smallest y, the top, to the one at the largest. With 8 segments
// and 4 rings the two end rings give 8 triangles each and the two between give 16 each, 48 in all.
void sphere(Mesh& mesh, const Material& m, V3 centre, V3 radii, int segments, int rings, const Xf& xf) {
  const int mat = mesh.material(m);
  auto at = [&](int ring, int seg) {
    const f32 theta = kPi * ring / rings, phi = 2 * kPi * seg / segments;
    const V3 unit = {std::sin(theta) * std::sin(phi), -std::cos(theta), std::sin(theta) * std::cos(phi)};
    const V3 p = centre + mul(unit, radii);
    // Dividing by the radii gives the true normal of an ellipsoid, so no radius may be zero. With
    // radii (2, 1, 1) the unit point (0.6, -0.8, 0) gives (0.3, -0.8, 0) before normalising,
    // steeper than the direction from the centre.
    const V3 n = normalised({unit.x / radii.x, unit.y / radii.y, unit.z / radii.z});
    // The last column, seg equal to segments, lies on the first one but has u = 1 instead of 0, so
    // the texture doesn't run backwards across the seam.
    return corner(xf, p, n, static_cast<f32>(seg) / segments, static_cast<f32>(ring) / rings);
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const Corner a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
      // At the first ring a and b meet in the pole, and at the last c and d do, so each end ring
      // needs just one triangle per segment.
      if (r > 0) addTriangle(mesh, mat, a, b, c, true);
      if (r < rings - 1) addTriangle(mesh, mat, a, c, d, true);
    }
}

void lathe(Mesh& mesh, const Material& m, const std::vector<ProfilePoint>& profile, int segments, const Xf& xf) {
  const int mat = mesh.material(m);
  const size_t n = profile.size();
  // Profile normals: perpendicular to the neighbours' chord.
  std::vector<P2> normals(n);
  for (size_t i = 0; i < n; ++i) {
    // The end points have one neighbour only, so they stand in for the missing one and take the
    // direction of their single edge.
    const ProfilePoint a = profile[i == 0 ? 0 : i - 1], b = profile[i + 1 < n ? i + 1 : n - 1];
    f32 dr = b.r - a.r, dy = b.y - a.y;
    // Outward for a profile that runs from the bottom up (decreasing y).
    P2 nn = {-dy, dr};
    const f32 l = std::sqrt(nn.x * nn.x + nn.y * nn.y);
    // Coinciding neighbours leave a zero normal here rather than a division by zero.
    if (l > 1e-9f) nn = {nn.x / l, nn.y / l};
    normals[i] = nn;
  }
  auto at = [&](size_t i, int seg) {
    const f32 phi = 2 * kPi * seg / segments, s = std::sin(phi), c = std::cos(phi);
    const V3 p = {profile[i].r * s, profile[i].y, profile[i].r * c};
    V3 nrm = {normals[i].x * s, normals[i].y, normals[i].x * c};
    // Texture v follows the point's index, not the distance along the profile, so unevenly spaced
    // points stretch the texture.
    return corner(xf, p, nrm, static_cast<f32>(seg) / segments, static_cast<f32>(i) / (n - 1));
  };
  for (size_t i = 0; i + 1 < n; ++i)
    for (int s = 0; s < segments; ++s) {
      Corner a = at(i, s), b = at(i, s + 1), c = at(i + 1, s + 1), d = at(i + 1, s);
      // Where the profile touches the axis, with r = 0, two corners of the quad coincide and
      // addTriangle drops the empty half.
      addTriangle(mesh, mat, a, b, c, true);
      addTriangle(mesh, mat, a, c, d, true);
    }
}

void cylinder(Mesh& mesh, const Material& m, f32 y0, f32 y1, f32 r0, f32 r1, int segments, const Xf& xf, bool caps,
              bool smooth) {
  const int mat = mesh.material(m);
  // The heights y0 and y1 must differ. A cone from r0 = 1 at y0 = 0 to r1 = 0 at y1 = 2 has slope
  // 0.5, so its side normals lean towards the tip; equal radii give 0 and purely radial normals.
  const f32 slope = (r0 - r1) / (y1 - y0);  // radial normal component per unit of y
  for (int s = 0; s < segments; ++s) {
    const f32 pa = 2 * kPi * s / segments, pb = 2 * kPi * (s + 1) / segments, pm = (pa + pb) / 2;
    auto side = [&](f32 phi, f32 y, f32 r) {
      const f32 sn = std::sin(phi), cs = std::cos(phi);
      // Flat shading uses the angle at the middle of the segment for all four corners, while
      // smooth shading uses each corner's own, which neighbouring segments share.
      const f32 ph = smooth ? phi : pm;
      const V3 n = normalised({std::sin(ph), slope, std::cos(ph)});
      return corner(xf, {r * sn, y, r * cs}, n, phi / (2 * kPi), y == y0 ? 1.0f : 0.0f);
    };
    const Corner a = side(pa, y0, r0), b = side(pb, y0, r0), c = side(pb, y1, r1), d = side(pa, y1, r1);
    addTriangle(mesh, mat, a, b, c, smooth);
    addTriangle(mesh, mat, a, c, d, smooth);
    if (caps) {
      for (int end = 0; end < 2; ++end) {
        const f32 y = end ? y1 : y0, r = end ? r1 : r0;
        // A pointed end has no disc to close.
        if (r <= 0) continue;
        // Each cap looks away from the other end, whichever of y0 and y1 is larger.
        const V3 n = {0, (end ? (y1 > y0 ? 1.0f : -1.0f) : (y1 > y0 ? -1.0f : 1.0f)), 0};
        // Caps are built one wedge per segment around the centre and stay flat even when the side
        // is smooth. The texture's centre sits on the axis, with its circle of radius 0.5 on the
        // rim.
        addTriangle(mesh, mat, corner(xf, {0, y, 0}, n, 0.5f, 0.5f),
                    corner(xf, {r * std::sin(pa), y, r * std::cos(pa)}, n, 0.5f + 0.5f * std::sin(pa), 0.5f + 0.5f * std::cos(pa)),
                    corner(xf, {r * std::sin(pb), y, r * std::cos(pb)}, n, 0.5f + 0.5f * std::sin(pb), 0.5f + 0.5f * std::cos(pb)),
                    false);
      }
    }
  }
}

void torus(Mesh& mesh, const Material& m, f32 radius, f32 tube, int segments, int sides, const Xf& xf) {
  const int mat = mesh.material(m);
  // Lies in the x-z plane around the y axis.
  auto at = [&](int s, int k) {
    const f32 phi = 2 * kPi * s / segments, th = 2 * kPi * k / sides;
    const V3 dir = {std::sin(phi), 0, std::cos(phi)};
    // The angle th goes around the tube, starting at the outermost point. With radius 2 and tube
    // 0.5 the distance from the axis runs from 2.5 at th = 0 to 1.5 halfway round, where the
    // normal points back at the axis.
    const V3 n = dir * std::cos(th) + V3{0, std::sin(th), 0};
    return corner(xf, dir * radius + n * tube, n, static_cast<f32>(s) / segments, static_cast<f32>(k) / sides);
  };
  for (int s = 0; s < segments; ++s)
    for (int k = 0; k < sides; ++k) {
      const Corner a = at(s, k), b = at(s + 1, k), c = at(s + 1, k + 1), d = at(s, k + 1);
      addTriangle(mesh, mat, a, b, c, true);
      addTriangle(mesh, mat, a, c, d, true);
    }
}

namespace {

// Ear clipping of a simple polygon: triangles as index triples.
std::vector<std::array<size_t, 3>> triangulate(const std::vector<P2>& poly) {
  std::vector<std::array<size_t, 3>> out;
  // Indices of the corners not yet cut off, in outline order.
  std::vector<size_t> left(poly.size());
  for (size_t i = 0; i < poly.size(); ++i) left[i] = i;
  f32 area = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const P2 a = poly[i], b = poly[(i + 1) % poly.size()];
    // The sum is twice the signed area; its sign tells which way round the outline runs.
    area += a.x * b.y - b.x * a.y;
  }
  const f32 sign = area >= 0 ? 1.0f : -1.0f;
  // Multiplying by the outline's sign makes a convex corner positive for either direction of
  // travel, so the tests below need one case only.
  auto turn = [&](P2 a, P2 b, P2 c) { return sign * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)); };
  auto inside = [&](P2 p, P2 a, P2 b, P2 c) { return turn(a, b, p) > 0 && turn(b, c, p) > 0 && turn(c, a, p) > 0; };
  size_t guard = 0;
  while (left.size() > 3 && guard++ < 10000) {
    bool clipped = false;
    for (size_t i = 0; i < left.size(); ++i) {
      // Neighbours are taken among the remaining corners, wrapping at both ends. For the square
      // (0,0), (1,0), (1,1), (0,1) the first ear is {3, 0, 1}, which leaves {1, 2, 3} as the final
      // triangle.
      const size_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
      // Reflex and straight corners can't be ears.
      if (turn(poly[ia], poly[ib], poly[ic]) <= 1e-7f) continue;
      bool empty = true;
      // A remaining corner inside the candidate means the cut would cross the outline. The test is
      // strict, so a point exactly on an edge doesn't block it.
      for (size_t k : left)
        if (k != ia && k != ib && k != ic && inside(poly[k], poly[ia], poly[ib], poly[ic])) empty = false;
      if (!empty) continue;
      out.push_back({ia, ib, ic});
      left.erase(left.begin() + static_cast<long>(i));
      clipped = true;
      // The erase shifts the indices in left, so the search starts again from the beginning.
      break;
    }
    if (!clipped) break;  // not simple: give up on the rest
  }
  // Outlines of fewer than three points yield no triangles.
  if (left.size() == 3) out.push_back({left[0], left[1], left[2]});
  return out;
}

}  // namespace

void extrude(Mesh& mesh, const Material& m, const std::vector<P2>& poly, f32 z0, f32 z1, const Xf& xf) {
  const int mat = mesh.material(m);
  const size_t n = poly.size();
  for (const auto& t : triangulate(poly))
    for (int end = 0; end < 2; ++end) {
      const f32 z = end ? z1 : z0;
      // The end at z1 looks away from z0 and the other the opposite way, for either order of the
      // two.
      const V3 nz = {0, 0, end ? (z1 > z0 ? 1.0f : -1.0f) : (z1 > z0 ? -1.0f : 1.0f)};
      Corner c[3];
      for (int k = 0; k < 3; ++k) {
        const P2 p = poly[t[k]];
        // One unit of x or y spans the whole texture, centred on the origin: x from -0.5 to 0.5
        // maps to u from 0 to 1.
        c[k] = corner(xf, {p.x, p.y, z}, nz, 0.5f + p.x, 0.5f + p.y);
      }
      addTriangle(mesh, mat, c[0], c[1], c[2], false);
    }
  f32 area = 0;
  for (size_t i = 0; i < n; ++i) area += poly[i].x * poly[(i + 1) % n].y - poly[(i + 1) % n].x * poly[i].y;
  for (size_t i = 0; i < n; ++i) {
    const P2 a = poly[i], b = poly[(i + 1) % n];
    // The edge turned by a quarter: from (0, 0) to (1, 0) it gives (0, -1), which is outward when
    // the area is positive. An outline running the other way needs the sign reversed.
    V3 sn = normalised({b.y - a.y, a.x - b.x, 0});
    if (area < 0) sn = sn * -1.0f;
    flatQuad(mesh, mat, xf, {a.x, a.y, z0}, {b.x, b.y, z0}, {b.x, b.y, z1}, {a.x, a.y, z1}, sn, 0, 0, 1, 1);
  }
}

// The groups are composed first because doing so fills the position, normal and texture-coordinate
// lists, though these precede them in the text. On failure error is set and text is left as it
// was.
bool objectText(const Mesh& mesh, const std::string& comment, std::string& text, std::string& error) {
  std::map<std::tuple<long, long, long>, int> positions, normals;
  std::map<std::pair<long, long>, int> uvs;
  std::vector<V3> posList, normList;
  std::vector<std::pair<f32, f32>> uvList;
  // Values are compared after rounding to a grid of 1/q, since corners computed along different
  // paths rarely match bit for bit. At q = 1e5 the coordinates 0.123456 and 0.123464 both become
  // 12346 and share one vertex.
  auto key = [](V3 v, f32 q) {
    return std::tuple<long, long, long>(std::lround(v.x * q), std::lround(v.y * q), std::lround(v.z * q));
  };
  auto pos = [&](V3 p) {
    // The list's size is the index the new entry will get. If the key exists, emplace changes
    // nothing and returns the earlier index, so the first value seen is the one written.
    auto [it, added] = positions.emplace(key(p, 1e5f), static_cast<int>(posList.size()));
    if (added) posList.push_back(p);
    return it->second;
  };
  auto nrm = [&](V3 n) {
    // The grid for normals is coarser, 0.001, which merges nearly equal directions and helps to
    // stay within the 2048 limit.
    auto [it, added] = normals.emplace(key(n, 1e3f), static_cast<int>(normList.size()));
    if (added) normList.push_back(n);
    return it->second;
  };
  auto uv = [&](f32 u, f32 v) {
    auto [it, added] = uvs.emplace(std::pair<long, long>(std::lround(u * 1e4f), std::lround(v * 1e4f)),
                                   static_cast<int>(uvList.size()));
    if (added) uvList.push_back({u, v});
    return it->second;
  };

  // Groups: one per material and shading, primitives of up to 170 triangles.
  std::string groups;
  char buf[160];
  for (size_t mat = 0; mat < mesh.materials.size(); ++mat)
    for (int smooth = 0; smooth < 2; ++smooth) {
      std::string prims;
      int inPrim = 0, primCount = 0;
      const bool textured = mesh.materials[mat].texture != 0;
      for (const Triangle& t : mesh.triangles) {
        if (t.material != static_cast<int>(mat) || t.smooth != (smooth == 1)) continue;
        if (inPrim == 0) {
          // The check comes before a new primitive is opened, so a group holds at most 255 * 170 =
          // 43350 triangles.
          if (primCount == 255) {
            error = "too many triangles of one material";
            return false;
          }
          prims += "prim";
          ++primCount;
        }
        std::snprintf(buf, sizeof buf, " face=%d", nrm(t.face));
        prims += buf;
        for (int k = 0; k < 3; ++k) {
          const Corner& c = t.c[k];
          std::string entry = std::to_string(pos(c.p));
          if (textured) entry += "/" + std::to_string(uv(c.u, c.v));
          // A smooth triangle names a normal at each corner, a flat one only its face normal at
          // the first. The first flat, untextured triangle of a mesh, with three distinct corners,
          // reads "prim face=0 0*0 1 2".
          if (smooth || k == 0) entry += "*" + std::to_string(nrm(smooth ? c.n : t.face));
          prims += " " + entry;
        }
        if (++inPrim == 170) {
          prims += "\n";
          inPrim = 0;
        }
      }
      // A material used with one kind of shading only gets no empty second group.
      if (prims.empty()) continue;
      // Ends a partly filled primitive; a full one has already got its line break.
      if (inPrim) prims += "\n";
      std::snprintf(buf, sizeof buf, "group %zu list%s\n", mat, smooth ? " gouraud" : "");
      groups += buf;
      groups += prims;
    }
  // The lists are shared by all groups, so the limit applies to the mesh as a whole and can be
  // checked only once every triangle has been visited.
  if (posList.size() > 2048 || normList.size() > 2048) {
    error = "more than 2048 vertices or normals in one frame";
    return false;
  }

  text = "# " + comment + "\n";
  for (size_t i = 0; i < mesh.materials.size(); ++i) {
    const Material& m = mesh.materials[i];
    // Material lines count from 1 but group lines use the index from 0, so group 0 draws with the
    // first material listed.
    std::snprintf(buf, sizeof buf, "material %zu ambient=%.3f,%.3f,%.3f diffuse=%.3f,%.3f,%.3f emissive=%.3f,%.3f,%.3f",
                  i + 1, m.colour.x, m.colour.y, m.colour.z, m.colour.x, m.colour.y, m.colour.z, m.emissive.x,
                  m.emissive.y, m.emissive.z);
    text += buf;
    if (m.opacity < 1) {
      std::snprintf(buf, sizeof buf, " opacity=%.3f", m.opacity);
      text += buf;
    }
    // Bit 2 marks a two-sided material and bit 1 a specular one, so a material that is both gets
    // flags=3. Like opacity, specular and texture, flags are written only when they differ from
    // the default.
    u32 flags = m.twoSided ? 2 : 0;
    if (m.specular > 0) {
      std::snprintf(buf, sizeof buf, " specular=%.2f,%.2f,%.2f power=12", m.specular, m.specular, m.specular);
      text += buf;
      flags |= 1;
    }
    if (m.texture) {
      std::snprintf(buf, sizeof buf, " texture=0x%08x", m.texture);
      text += buf;
    }
    if (flags) text += " flags=" + std::to_string(flags);
    text += "\n";
  }
  text += "level\nframe encoding=32\n";
  for (const V3& p : posList) {
    // Five decimals match the grid used to merge positions, so distinct entries stay distinct in
    // the text.
    std::snprintf(buf, sizeof buf, "v %.5f %.5f %.5f\n", p.x, p.y, p.z);
    text += buf;
  }
  for (const V3& n : normList) {
    std::snprintf(buf, sizeof buf, "n %.4f %.4f %.4f\n", n.x, n.y, n.z);
    text += buf;
  }
  text += "uvset 0\n";
  for (auto [u, v] : uvList) {
    std::snprintf(buf, sizeof buf, "uv %.4f %.4f\n", u, v);
    text += buf;
  }
  text += groups;
  return true;
}

}  // namespace modelgen
