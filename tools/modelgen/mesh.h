// modelgen: triangle meshes built from procedural shapes (boxes, spheres,
// cylinders, cones, tori, lathes, extrusions, quads), each shape in one
// material and transformed as it is added.
#pragma once

#include <string>
#include <vector>

#include "tools/modelgen/geometry.h"

namespace modelgen {

struct Material {
  V3 colour = {0.8f, 0.8f, 0.8f};  // ambient and diffuse
  V3 emissive = {0, 0, 0};
  f32 opacity = 1;
  f32 specular = 0;  // highlight strength; 0: none
  u32 texture = 0;
  bool twoSided = false;
};

inline Material colour(f32 r, f32 g, f32 b) {
  Material m;
  m.colour = {r, g, b};
  return m;
}
// Self-lit: shows its colour without any light (overlays, menu scenes, fire).
inline Material glow(f32 r, f32 g, f32 b, f32 opacity = 1) {
  Material m;
  m.colour = {0, 0, 0};
  m.emissive = {r, g, b};
  m.opacity = opacity;
  return m;
}
inline Material textured(u32 texture, f32 brightness = 1) {
  Material m;
  m.colour = {brightness, brightness, brightness};
  m.texture = texture;
  return m;
}
inline Material shiny(Material m, f32 specular = 0.6f) {
  m.specular = specular;
  return m;
}
inline Material seeThrough(Material m, f32 opacity) {
  m.opacity = opacity;
  return m;
}

struct Corner {
  V3 p, n;
  f32 u = 0, v = 0;
};

struct Triangle {
  Corner c[3];
  V3 face;
  int material = 0;
  bool smooth = false;
};

struct Mesh {
  std::vector<Material> materials;
  std::vector<Triangle> triangles;

  // The index of a material equal to m, added when new.
  int material(const Material& m);
  size_t triangleCount() const { return triangles.size(); }
  void add(const Mesh& other, const Xf& xf = {});
  // The box around every corner.
  void bounds(V3& low, V3& high) const;
};

// Adds a triangle; its face normal is the one of its plane that agrees with
// the corners' normals (a degenerate triangle is dropped).
void addTriangle(Mesh& mesh, int material, Corner a, Corner b, Corner c, bool smooth);

// Shapes, each in the transform xf. Boxes and extrusions are flat-shaded,
// round things smooth.
void box(Mesh& mesh, const Material& m, V3 low, V3 high, const Xf& xf = {}, bool bottom = false);
void sphere(Mesh& mesh, const Material& m, V3 centre, V3 radii, int segments, int rings, const Xf& xf = {});
// A cylinder or cone along y from y0 to y1 with radii r0 and r1 (0: a point).
void cylinder(Mesh& mesh, const Material& m, f32 y0, f32 y1, f32 r0, f32 r1, int segments, const Xf& xf = {},
              bool caps = true, bool smooth = true);
void torus(Mesh& mesh, const Material& m, f32 radius, f32 tube, int segments, int sides, const Xf& xf = {});
// A surface of revolution about y of the profile (r = radius, y), which runs
// from the bottom up (y decreasing, since y points down).
struct ProfilePoint {
  f32 r, y;
};
void lathe(Mesh& mesh, const Material& m, const std::vector<ProfilePoint>& profile, int segments, const Xf& xf = {});
// A simple polygon (x, y) extruded along z from z0 to z1.
struct P2 {
  f32 x, y;
};
void extrude(Mesh& mesh, const Material& m, const std::vector<P2>& polygon, f32 z0, f32 z1, const Xf& xf = {});
// A flat quad with corners a, b, c, d (counter-clockwise seen from the side
// its normal n looks to) and texture coordinates over [u0, u1] x [v0, v1].
void quad(Mesh& mesh, const Material& m, V3 a, V3 b, V3 c, V3 d, V3 n, f32 u0 = 0, f32 v0 = 0, f32 u1 = 1,
          f32 v1 = 1, const Xf& xf = {});

// The object's text form (tools/bitpack/README.md) of the mesh: one level,
// one frame, texture-coordinate set 0. False (with the reason) when the mesh
// has too many vertices for one frame.
bool objectText(const Mesh& mesh, const std::string& comment, std::string& text, std::string& error);

}  // namespace modelgen
