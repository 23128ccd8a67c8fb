// The worlds' arena models: scenery (floor and surroundings) for each arena
// size with and without the floor grid, walls, blocks, ramps, debris and the
// level decorations of data/decorations.md.
#include <cmath>
#include <string>

#include "tools/modelgen/content.h"
#include "tools/modelgen/timeline.h"

namespace modelgen {

// Builds the meshes of the four worlds from boxes, cylinders, balls and quads and files each under
// a fixed id. makeArena drives it: for each world it hands walls, ramps, debris and scenery to the
// output as plain objects, while blocks and decorations go through stillSprite, which wraps them
// in a one-part rig with a pose that does nothing. The world index w picks textures and the
// colours of artkit::worlds() and goes into the ids, so it has to stay within 0 to 3. y points
// down: models stand on y = 0 and rise toward negative y.
void stillSprite(Output& out, u32 id, const std::string& name, const Mesh& mesh) {
  Rig rig;
  rig.parts = {{out.part(name, mesh), -1, {0, 0, 0}}};
  rig.sequences = {{kFuse, 0, 1, true}};
  rig.duration = 1.5f;
  rig.pose = [](f32, std::vector<PartPose>&, std::vector<V3>&) {};
  out.sprite(id, name, rig);
}

namespace {

using artkit::Rgb;
using artkit::worldTexture;

// Indexed by the same w as artkit::worlds(). The tests on w below rely on this order: 1 makes the
// maze walls glow, 3 puts the bow on the toys' block.
const char* kWorldName[4] = {"forest", "maze", "ice", "toys"};

// A box whose sides and top carry their own textures (no bottom).
void texturedBox(Mesh& m, V3 lo, V3 hi, const Material& side, const Material& top) {
  const int s = m.material(side);
  // The box goes into a scratch mesh first because a triangle's material is an index into its own
  // mesh's list. Each triangle gets an index valid in m before it is copied over.
  Mesh sides;
  box(sides, side, lo, hi);
  for (Triangle t : sides.triangles) {
    // The top's normal has y = -1 and the sides' have y = 0, so -0.5 parts the two cleanly.
    if (t.face.y < -0.5f) t.material = m.material(top);
    else t.material = s;
    m.triangles.push_back(t);
  }
}

// One flat face: all three corners share the normal n. The texture's lower edge runs from a to b
// and the middle of its upper edge sits at c.
void triangle(Mesh& m, const Material& mat, V3 a, V3 b, V3 c, V3 n) {
  addTriangle(m, m.material(mat), {a, n, 0, 1}, {b, n, 1, 1}, {c, n, 0.5f, 0}, false);
}

Mesh wall(int w) {
  Mesh m;
  Material side = textured(worldTexture(w, artkit::kWallSide)), top = textured(worldTexture(w, artkit::kWallTop));
  if (w == 1) {  // neon walls glow a little
    // Has to happen before texturedBox, which enters both materials into the mesh as they are at
    // that moment.
    side.emissive = top.emissive = {0.35f, 0.35f, 0.35f};
  }
  texturedBox(m, {-0.5f, -0.75f, -0.5f}, {0.5f, 0, 0.5f}, side, top);
  return m;
}

Mesh block(int w) {
  Mesh m;
  const Material face = textured(worldTexture(w, artkit::kBlock));
  Material top = face;
  texturedBox(m, {-0.45f, -0.75f, -0.45f}, {0.45f, 0, 0.45f}, face, top);
  if (w == 3) {  // the gift box's bow: two crossed loops
    Material bow = colour(artkit::worlds()[3].blockTrim);
    // Each loop is a single quad without a back, so it needs to be drawn from both sides. The
    // loops stand on the block's top at y = -0.75.
    bow.twoSided = true;
    quad(m, bow, {-0.2f, -0.95f, 0}, {0.2f, -0.95f, 0}, {0.2f, -0.75f, 0}, {-0.2f, -0.75f, 0}, {0, 0, -1});
    quad(m, bow, {0, -0.95f, -0.2f}, {0, -0.95f, 0.2f}, {0, -0.75f, 0.2f}, {0, -0.75f, -0.2f}, {1, 0, 0});
  }
  return m;
}

// A ramp rising 0.75 toward +z over its cell.
Mesh ramp(int w) {
  Mesh m;
  const Material slope = textured(worldTexture(w, artkit::kRamp));
  const Material side = colour(shade(artkit::worlds()[w].wall, 0.9f));
  // Square to the slope: the surface runs along (0, -0.75, 1), and its product with (0, -1, -0.75)
  // is 0.75 - 0.75 = 0. A change of the ramp's height has to change this too.
  const V3 n = normalised({0, -1, -0.75f});
  // v runs toward -z: the texture's arrows point up the slope.
  quad(m, slope, {-0.5f, -0.75f, 0.5f}, {0.5f, -0.75f, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, n, 0, 0, 1, 1);
  // The slope comes down to the floor at z = -0.5, so this upright back and two triangular sides
  // are enough to close the ramp.
  quad(m, side, {-0.5f, -0.75f, 0.5f}, {0.5f, -0.75f, 0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 0, 1});
  triangle(m, side, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {0.5f, -0.75f, 0.5f}, {1, 0, 0});
  triangle(m, side, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {-0.5f, -0.75f, 0.5f}, {-1, 0, 0});
  return m;
}

// k picks a cube, a flat slab or a tilted stick for 0 to 2; for another k the mesh stays empty.
Mesh debris(int w, int k) {
  Mesh m;
  const Material face = textured(worldTexture(w, artkit::kBlock));
  if (k == 0) box(m, face, {-0.1f, -0.2f, -0.1f}, {0.1f, 0, 0.1f}, {}, true);
  if (k == 1) box(m, face, {-0.14f, -0.08f, -0.06f}, {0.14f, 0, 0.06f}, {}, true);
  if (k == 2) box(m, face, {-0.06f, -0.24f, -0.06f}, {0.06f, 0, 0.06f}, rotateZ(0.3f), true);
  return m;
}

// ------------------------------------------------------------------ decorations

Mesh tree(f32 size) {
  // Every measure is multiplied by size, so the tree grows from its foot at y = 0. Both crown
  // balls top out at 0.96 x size: about 2 units for the size of 2.1 used below.
  Mesh m;
  cylinder(m, colour(0.45f, 0.28f, 0.12f), 0, -0.35f * size, 0.09f * size, 0.07f * size, 6);
  sphere(m, colour(0.2f, 0.6f, 0.18f), {0, -0.62f * size, 0}, {0.38f * size, 0.34f * size, 0.38f * size}, 9, 5);
  sphere(m, colour(0.28f, 0.7f, 0.22f), {0.12f * size, -0.78f * size, 0.08f * size}, V3{0.2f, 0.18f, 0.2f} * size, 7, 4);
  return m;
}

Mesh pine(const Material& needles, bool snow) {
  Mesh m;
  cylinder(m, colour(0.42f, 0.26f, 0.12f), 0, -0.2f, 0.07f, 0.06f, 6);
  for (int k = 0; k < 3; ++k) {
    // Three cones, each 0.34 high and narrower than the one under it. They start at -0.18, -0.38
    // and -0.58, so each begins 0.14 below the tip of the last and no trunk shows between them.
    const f32 y = -0.18f - 0.2f * k, r = 0.4f - 0.1f * k;
    cylinder(m, needles, y, y - 0.34f, r, 0, 8);
    if (snow) cylinder(m, colour(0.97f, 0.98f, 1.0f), y - 0.22f, y - 0.34f, r * 0.35f, 0, 8, {}, false);
  }
  return m;
}

}  // namespace

// World and number share one switch key: world 2, decoration 4 is case 24. n therefore has to stay
// below 10, or it would run into the next world's cases.
Mesh decorationModel(int w, int n) {
  Mesh m;
  const artkit::WorldLook& look = artkit::worlds()[w];
  switch (w * 10 + n) {
    case 0: return tree(1.0f);
    case 1: return pine(colour(0.12f, 0.45f, 0.16f), false);
    case 2:
      cylinder(m, colour(0.5f, 0.32f, 0.14f), 0, -0.3f, 0.3f, 0.26f, 10, {}, false);
      // The pale cut face lies 0.001 above the trunk's end, just enough to keep the two surfaces
      // from coinciding.
      cylinder(m, colour(0.85f, 0.7f, 0.45f), -0.3f, -0.301f, 0.26f, 0.26f, 10, {}, true, false);
      return m;
    case 3:
      sphere(m, colour(0.55f, 0.55f, 0.52f), {0, -0.2f, 0}, {0.42f, 0.3f, 0.38f}, 8, 4);
      sphere(m, colour(0.3f, 0.55f, 0.2f), {0.05f, -0.42f, 0}, {0.25f, 0.1f, 0.22f}, 7, 3);
      return m;
    // Number 4 of each world is a large piece centred on (0.5, -0.5), a corner of its own cell, so
    // that it spreads evenly over the four cells meeting there. Cases 14, 24 and 34 keep the same
    // centre.
    case 4: {
      Mesh t = tree(2.1f);
      m.add(t, translate(0.5f, 0, -0.5f));
      return m;
    }
    case 5: {
      cylinder(m, colour(0.3f, 0.55f, 0.2f), 0, -0.02f, 0.42f, 0.42f, 10, {}, true, false);
      const Rgb petals[4] = {{0.95f, 0.2f, 0.2f}, {1.0f, 0.9f, 0.2f}, {0.9f, 0.4f, 0.9f}, {1, 1, 1}};
      for (int k = 0; k < 6; ++k) {
        // Six steps of 1.05 radians make 6.3, about one full turn, so the flowers are evenly
        // spaced round the bed.
        const f32 a = k * 1.05f, r = 0.25f;
        sphere(m, colour(petals[k % 4]), {r * std::sin(a), -0.08f, r * std::cos(a)}, {0.07f, 0.06f, 0.07f}, 6, 3);
      }
      return m;
    }
    case 10:
      cylinder(m, glow(look.wall), 0, -0.9f, 0.16f, 0.16f, 8);
      torus(m, glow(look.block), 0.22f, 0.05f, 10, 4, translate(0, -0.6f, 0));
      return m;
    case 11:
      box(m, colour(shade(look.wall, 0.5f)), {-0.3f, -0.3f, -0.3f}, {0.3f, 0, 0.3f});
      sphere(m, glow(look.accent), {0, -0.52f, 0}, {0.22f, 0.22f, 0.22f}, 10, 5);
      return m;
    case 12:
      sphere(m, shiny(colour(0.95f, 0.1f, 0.15f)), {-0.14f, -0.16f, 0}, {0.16f, 0.16f, 0.16f}, 8, 5);
      sphere(m, shiny(colour(0.95f, 0.1f, 0.15f)), {0.16f, -0.14f, 0.04f}, {0.16f, 0.16f, 0.16f}, 8, 5);
      cylinder(m, colour(0.2f, 0.7f, 0.2f), -0.3f, -0.62f, 0.03f, 0.03f, 4, rotateZ(0.35f), false);
      cylinder(m, colour(0.2f, 0.7f, 0.2f), -0.3f, -0.62f, 0.03f, 0.03f, 4, rotateZ(-0.35f), false);
      return m;
    case 13:
      box(m, glow(look.block), {-0.45f, -0.85f, -0.15f}, {-0.25f, 0, 0.15f});
      box(m, glow(look.block), {0.25f, -0.85f, -0.15f}, {0.45f, 0, 0.15f});
      box(m, glow(look.blockTrim), {-0.45f, -1.0f, -0.15f}, {0.45f, -0.85f, 0.15f});
      return m;
    case 14:
      for (int k = 0; k < 3; ++k) {
        // Half the width of a tier: 0.9, 0.65, 0.4. Each tier is 0.5 high and starts where the one
        // below ends, 1.5 in all.
        const f32 s = 0.9f - 0.25f * k;
        box(m, glow(k % 2 ? look.block : look.wall), {0.5f - s, -0.5f * (k + 1), -0.5f - s},
            {0.5f + s, -0.5f * k, -0.5f + s});
      }
      return m;
    case 15:
      cylinder(m, glow(look.accent, 0.8f), 0, -0.03f, 0.35f, 0.35f, 12, {}, true, false);
      return m;
    case 20:
      // Four crystals of falling height, 0.9, 0.78, 0.66 and 0.54, set round the middle and each
      // leaning by its own angle.
      for (int k = 0; k < 4; ++k)
        cylinder(m, seeThrough(shiny(colour(0.7f, 0.9f, 1.0f)), 0.8f), 0, -0.9f + 0.12f * k, 0.12f, 0, 6,
                 translate(0.15f * std::sin(k * 1.6f), 0, 0.15f * std::cos(k * 1.6f)) * rotateZ(0.3f * std::sin(k * 2.1f)));
      return m;
    case 21: return pine(colour(0.1f, 0.35f, 0.25f), true);
    case 22:
      sphere(m, colour(0.97f, 0.98f, 1.0f), {0, -0.12f, 0}, {0.42f, 0.22f, 0.4f}, 8, 4);
      sphere(m, colour(0.93f, 0.96f, 1.0f), {0.1f, -0.3f, 0.05f}, {0.22f, 0.16f, 0.22f}, 7, 4);
      return m;
    case 23:
      box(m, seeThrough(shiny(colour(0.6f, 0.85f, 1.0f)), 0.7f), {-0.4f, -0.7f, -0.4f}, {0.4f, 0, 0.4f});
      return m;
    case 24: {
      lathe(m, colour(0.97f, 0.98f, 1.0f), {{0.95f, 0}, {0.9f, -0.35f}, {0.7f, -0.7f}, {0.4f, -0.92f}, {0.0f, -1.0f}}, 12,
            translate(0.5f, 0, -0.5f));
      box(m, colour(0.2f, 0.3f, 0.55f), {0.3f, -0.45f, 0.35f}, {0.7f, 0, 0.5f});
      return m;
    }
    case 25:
      cylinder(m, shiny(colour(0.55f, 0.8f, 0.98f)), 0, -0.02f, 0.4f, 0.4f, 12, {}, true, false);
      return m;
    case 30: {
      const Rgb c[3] = {look.wall, look.wallRim, look.blockTrim};
      for (int k = 0; k < 3; ++k)
        box(m, colour(c[k]), {-0.35f + 0.05f * k, -0.3f * (k + 1), -0.35f + 0.05f * k}, {0.35f - 0.05f * k, -0.3f * k, 0.35f - 0.05f * k});
      return m;
    }
    case 31:
      sphere(m, shiny(colour(0.95f, 0.2f, 0.15f)), {0, -0.35f, 0}, {0.35f, 0.35f, 0.35f}, 10, 6);
      // The hoop is turned first and then lifted to the ball's centre; the other way round, the
      // turn would swing it off the ball. It reaches 0.33 + 0.05 = 0.38, so it stands 0.03 out of
      // the ball's 0.35.
      torus(m, colour(0.97f, 0.97f, 0.97f), 0.33f, 0.05f, 12, 4, translate(0, -0.35f, 0) * rotateX(kPi / 2));
      torus(m, colour(0.2f, 0.4f, 0.95f), 0.33f, 0.05f, 12, 4, translate(0, -0.35f, 0) * rotateZ(kPi / 2));
      return m;
    case 32:
      // The profile is a list of radius and y pairs, from the point on the floor up to the handle.
      // The red ring lies at y = -0.4, where the profile is widest.
      lathe(m, shiny(colour(1.0f, 0.8f, 0.15f)), {{0.0f, 0}, {0.2f, -0.15f}, {0.38f, -0.4f}, {0.2f, -0.55f}, {0.05f, -0.6f}, {0.04f, -0.8f}, {0.0f, -0.8f}}, 10);
      torus(m, colour(0.9f, 0.2f, 0.2f), 0.36f, 0.04f, 10, 4, translate(0, -0.4f, 0));
      return m;
    case 33:
      cylinder(m, colour(0.95f, 0.95f, 0.95f), -0.1f, -0.75f, 0.16f, 0.16f, 8);
      cylinder(m, colour(0.9f, 0.15f, 0.15f), -0.75f, -1.0f, 0.16f, 0, 8);
      // 2.094 radians is a third of a turn, which spaces the three fins evenly.
      for (int k = 0; k < 3; ++k)
        box(m, colour(0.2f, 0.4f, 0.95f), {-0.02f, -0.35f, 0.1f}, {0.02f, 0, 0.32f}, rotateY(k * 2.094f));
      return m;
    case 34:
      for (int k = 0; k < 4; ++k) {
        // The two bits of k choose the corner: the lower one x, the upper one z.
        const f32 x = k % 2 ? 1.2f : -0.2f, z = k / 2 ? 0.2f : -1.2f;
        cylinder(m, colour(look.wall), 0, -1.1f, 0.2f, 0.2f, 8, translate(x, 0, z));
        cylinder(m, colour(look.wallRim), -1.1f, -1.4f, 0.26f, 0, 8, translate(x, 0, z));
      }
      box(m, colour(look.blockTrim), {-0.2f, -0.7f, -1.2f}, {1.2f, 0, 0.2f});
      return m;
    // Reached by decoration 5 of world 3, the one number makeArena asks for that has no case of
    // its own.
    default: {
      const Rgb c[2] = {look.wallRim, look.wall};
      for (int k = 0; k < 4; ++k) {
        const f32 x0 = -0.45f + 0.45f * (k % 2), z0 = -0.45f + 0.45f * (k / 2);
        // k + k / 2 gives 0, 1, 3, 4, so the colours run 0, 1 in the first row and 1, 0 in the
        // second: a checkerboard.
        quad(m, colour(c[(k + k / 2) % 2]), {x0, -0.02f, z0}, {x0 + 0.45f, -0.02f, z0}, {x0 + 0.45f, -0.02f, z0 + 0.45f},
             {x0, -0.02f, z0 + 0.45f}, {0, -1, 0});
      }
      return m;
    }
  }
}

namespace {

// ------------------------------------------------------------------ scenery

// Low pieces of the world's own look around the arena.
Mesh surroundingPiece(int w, int k) {
  Mesh m;
  const artkit::WorldLook& look = artkit::worlds()[w];
  // Three sizes in turn, 1, 1.25 and 1.5. Where the colour goes by k % 2, size and colour together
  // repeat only after six pieces.
  const f32 s = 1.0f + 0.25f * (k % 3);
  switch (w) {
    case 0:
      cylinder(m, colour(0.42f, 0.26f, 0.12f), 0, -0.3f * s, 0.1f, 0.08f, 4, {}, false, false);
      cylinder(m, colour(k % 2 ? Rgb{0.14f, 0.45f, 0.16f} : Rgb{0.25f, 0.58f, 0.2f}), -0.25f * s, -1.3f * s, 0.5f * s, 0, 7,
               {}, true, false);
      break;
    case 1:
      box(m, glow(k % 2 ? look.wall : look.block), {-0.15f, -0.9f * s, -0.15f}, {0.15f, 0, 0.15f});
      box(m, glow(look.accent), {-0.2f, -1.0f * s, -0.2f}, {0.2f, -0.9f * s, 0.2f});
      break;
    case 2:
      cylinder(m, colour(k % 2 ? Rgb{0.1f, 0.35f, 0.25f} : Rgb{0.8f, 0.92f, 1.0f}), 0, -1.2f * s, 0.45f * s, 0, 7, {}, true,
               false);
      cylinder(m, colour(0.97f, 0.98f, 1.0f), -0.8f * s, -1.2f * s, 0.15f * s, 0, 7, {}, false, false);
      break;
    default: {
      const Rgb c[3] = {look.wall, look.wallRim, look.blockTrim};
      box(m, colour(c[k % 3]), {-0.4f, -0.5f * s, -0.4f}, {0.4f, 0, 0.4f});
      // The upper box starts where the lower one ends and takes the next of the three colours, so
      // the two never use the same entry.
      box(m, colour(c[(k + 1) % 3]), {-0.25f, -0.85f * s, -0.25f}, {0.25f, -0.5f * s, 0.25f});
      break;
    }
  }
  return m;
}

// Unlike the other models, which are centred on their cell, this one has the arena's corner at the
// origin and its floor runs from 0 to size along x and z.
Mesh scenery(int w, int size, bool grid) {
  Mesh m;
  const artkit::WorldLook& look = artkit::worlds()[w];
  const Material floor = textured(worldTexture(w, grid ? artkit::kFloorGrid : artkit::kFloor));
  for (int z = 0; z < size; ++z)
    for (int x = 0; x < size; ++x)
      quad(m, floor, {f32(x), 0, f32(z)}, {f32(x + 1), 0, f32(z)}, {f32(x + 1), 0, f32(z + 1)}, {f32(x), 0, f32(z + 1)},
           {0, -1, 0});
  // The surroundings: ground tiles two cells wide around the arena, a little
  // lower, then a ring of the world's own scenery.
  // The tiles' edges meet the arena's on every side (an odd size ends the
  // last tile inside at one cell), so no gap runs along the floor.
  const Material ground = textured(worldTexture(w, artkit::kGround));
  const int ring = 4;
  // For size 17 the edges are -4, -2, 0, 2 and so on to 16, then 17, 19, 21. The middle loop stops
  // short of size, so that edge is not entered twice.
  std::vector<int> edges;
  for (int e = -ring; e < 0; e += 2) edges.push_back(e);
  for (int e = 0; e < size; e += 2) edges.push_back(e);
  for (int e = size; e <= size + ring; e += 2) edges.push_back(e);
  for (size_t j = 0; j + 1 < edges.size(); ++j)
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
      const f32 x0 = f32(edges[i]), x1 = f32(edges[i + 1]), z0 = f32(edges[j]), z1 = f32(edges[j + 1]);
      // 0 and size are both edges, so a tile lies either wholly inside the arena or wholly
      // outside. The inside ones are left out, as the floor is already there.
      if (x0 >= 0 && x1 <= f32(size) && z0 >= 0 && z1 <= f32(size)) continue;
      // The texture spans two cells, so a tile one cell wide shows half of it instead of squeezing
      // the whole picture in.
      quad(m, ground, {x0, 0.02f, z0}, {x1, 0.02f, z0}, {x1, 0.02f, z1}, {x0, 0.02f, z1}, {0, -1, 0}, 0, 0,
           (x1 - x0) / 2, (z1 - z0) / 2);
    }
  // A kerb around the floor.
  const Material kerb = colour(shade(look.wall, 0.8f));
  // The kerb reaches down to y = 0.02, the height of the ground, and so hides the step between
  // floor and ground. This pair runs past the corners; the other pair stops at 0 and size so the
  // corners are not built twice.
  box(m, kerb, {-0.15f, -0.08f, -0.15f}, {f32(size) + 0.15f, 0.02f, 0});
  box(m, kerb, {-0.15f, -0.08f, f32(size)}, {f32(size) + 0.15f, 0.02f, f32(size) + 0.15f});
  box(m, kerb, {-0.15f, -0.08f, 0}, {0, 0.02f, f32(size)});
  box(m, kerb, {f32(size), -0.08f, 0}, {f32(size) + 0.15f, 0.02f, f32(size)});
  // Scenery pieces along the outside, every few cells.
  for (int k = 0; k < 4 * size; k += 3) {
    const int side = k / size, along = k % size;
    const f32 out = -1.6f - 0.6f * ((k * 7) % 3);
    V3 at;
    // out is negative: sides 0 and 3 use it as it is, sides 1 and 2 subtract it from size to land
    // beyond the far edge. Sides 2 and 3 count backward, which keeps the walk going round.
    if (side == 0) at = {f32(along) + 0.5f, 0, out};
    if (side == 1) at = {f32(size) - out, 0, f32(along) + 0.5f};
    if (side == 2) at = {f32(size - along) - 0.5f, 0, f32(size) - out};
    if (side == 3) at = {out, 0, f32(size - along) - 0.5f};
    const Mesh piece = surroundingPiece(w, k / 3);
    // The piece turns about its own axis before it is moved into place. k serves as an angle in
    // radians, so neighbours face different ways.
    m.add(piece, translate(at) * rotateY(static_cast<f32>(k)));
  }
  return m;
}

}  // namespace

void makeArena(Output& out) {
  for (int w = 0; w < 4; ++w) {
    const std::string tag = kWorldName[w];
    // Each world owns a block of 0x100 ids. Scenery takes the low end and block, wall and ramp sit
    // at 0xf0 to 0xf2, clear of it.
    const u32 base = 0xa0005100 + w * 0x100;
    out.object(base + 0xf1, tag + "-wall", wall(w));
    stillSprite(out, base + 0xf0, tag + "-block", block(w));
    out.object(base + 0xf2, tag + "-ramp", ramp(w));
    // Sixteen ids a world, the last world's starting at 0xa0006230. The special block's debris in
    // gameplay.cpp begins at 0xa0006240, so there is no room for a fifth world here.
    for (int k = 0; k < 3; ++k)
      out.object(0xa0006200 + w * 0x10 + k, tag + "-debris" + std::to_string(k), debris(w, k));
    for (int n = 0; n < 6; ++n)
      stillSprite(out, 0xa0007000 + w * 0x100 + n, tag + "-decoration" + std::to_string(n), decorationModel(w, n));
    // Sizes 17, 19 and 21 start at 0x00, 0x10 and 0x20 of the world's block, and the version with
    // the grid is 0x0f further on.
    for (int t = 0; t < 3; ++t)
      for (int grid = 0; grid < 2; ++grid)
        out.object(base + t * 0x10 + (grid ? 0x0f : 0), tag + "-scenery" + std::to_string(17 + 2 * t) + (grid ? "-grid" : ""),
                   scenery(w, 17 + 2 * t, grid != 0));
  }
}

}  // namespace modelgen
