// The fifteen monster kinds 0xa000f010 + k (k 0..4) and 0xa000f011 + k
// (k 5..14), with their low-detail twins at + 0x30, all on the monster time
// line of timeline.h. Each kind is a small rig of body, head, two arms, two
// legs (or what stands in for them), a shell it can hide in and a ring that
// bursts when its shield goes.
#include <cmath>
#include <string>

#include "tools/modelgen/content.h"
#include "tools/modelgen/timeline.h"

namespace modelgen {

namespace {

using artkit::Rgb;

// Builds fifteen small monsters from simple meshes and hands each to Output twice, as a fine model
// and a low-detail twin. make() fills a Creature with meshes and joint places, makeMonsters()
// turns it into a Rig of eight parts in a fixed order, and poseMonster() moves those parts by the
// same indices when the rig's pose function is called with a time. Motion decides how a kind idles
// and walks; the other sequences are shared, apart from a roller's attack. Here y points down: the
// floor is y 0, higher points have negative y, and faces look along +z.
enum class Motion { walker, crawler, floater, roller, hopper, bouncer };

// One kind before it becomes a rig. Each mesh is modelled around its own joint, and the matching
// At vector places that joint on the body. A mesh left without triangles means that the kind has
// no such part.
struct Creature {
  const char* name;
  Motion motion = Motion::walker;
  Mesh body, head, armL, armR, legL, legR, shell;
  V3 headAt, armLAt, armRAt, legLAt, legRAt;
  f32 height = 0.8f;  // for the shell's size
};

// The level of detail. Fine models drop a fifth of the asked count by integer division, so seg(10)
// gives 8, seg(6) gives 5 and seg(4) stays 4; the low twin gets 4 segments and 2 rings whatever is
// asked.
struct Kit {
  bool fine;
  int seg(int n) const { return fine ? n - n / 5 : 4; }
  int rings(int n) const { return fine ? std::max(2, n - n / 5) : 2; }
};

// kEye is also the near-black of the bear's nose and the snowman's buttons, so a new eye colour
// shows there too.
const Material kEye = colour(0.05f, 0.05f, 0.07f), kWhite = colour(0.97f, 0.97f, 0.97f);

void eyes(Mesh& m, const Kit& k, V3 at, f32 apart, f32 r) {
  if (!k.fine) {  // one dark band across the face
    quad(m, kEye, {at.x - apart - r, at.y - r, at.z + 0.02f}, {at.x + apart + r, at.y - r, at.z + 0.02f},
         {at.x + apart + r, at.y + r, at.z + 0.02f}, {at.x - apart - r, at.y + r, at.z + 0.02f}, {0, 0, 1});
    return;
  }
  for (int s = -1; s <= 1; s += 2) {
    sphere(m, kWhite, {at.x + s * apart, at.y, at.z}, {r, r, r * 0.6f}, 6, 3);
    // The pupil sits r * 0.5 forward and is r * 0.3 deep, so it reaches r * 0.8, past the white's
    // r * 0.6; without the shift it would be buried.
    sphere(m, kEye, {at.x + s * apart, at.y, at.z + r * 0.5f}, {r * 0.5f, r * 0.5f, r * 0.3f}, 4, 2);
  }
}

// Runs from the joint at y 0 down to y = length, so that turning the part swings it from the
// shoulder or hip. An endRadius of 0 leaves off the end ball, as for legs that get a foot()
// instead.
void limb(Mesh& m, const Kit& k, const Material& mat, f32 length, f32 radius, const Material& end, f32 endRadius) {
  cylinder(m, mat, 0, length, radius, radius * 0.85f, k.seg(6), {}, false);
  if (endRadius > 0) sphere(m, end, {0, length, 0}, {endRadius, endRadius, endRadius}, k.seg(6), k.rings(3));
}

// drop is how far the sole lies below the joint and has to equal the joint's height over the
// floor: the bear's legs hang at y -0.2 and take drop 0.2, which puts the sole at y 0.
void foot(Mesh& m, const Material& mat, f32 drop, f32 w, f32 l) { box(m, mat, {-w, drop - 0.06f, -l * 0.4f}, {w, drop, l}); }

// makeMonsters() derives the ids from the same kind numbers, so renumbering a case moves its model
// to another id. Both detail levels run through one case, where k only lowers counts and drops
// small extras; the joints stay the same.
Creature make(int kind, const Kit& k) {
  Creature c;
  switch (kind) {
    case 0: {  // ant: three segments, six legs, antennae
      c.name = "ant";
      c.motion = Motion::crawler;
      c.height = 0.45f;
      const Material shell = shiny(colour(0.55f, 0.12f, 0.08f), 0.5f), leg = colour(0.25f, 0.08f, 0.05f);
      sphere(c.body, shell, {0, -0.22f, -0.2f}, {0.16f, 0.14f, 0.2f}, k.seg(8), k.rings(5));
      sphere(c.body, shell, {0, -0.24f, 0.04f}, {0.1f, 0.09f, 0.1f}, k.seg(6), k.rings(4));
      sphere(c.head, shell, {0, 0, 0.08f}, {0.13f, 0.12f, 0.12f}, k.seg(8), k.rings(5));
      eyes(c.head, k, {0, -0.03f, 0.18f}, 0.06f, 0.04f);
      cylinder(c.head, leg, -0.08f, -0.26f, 0.02f, 0.02f, 4, rotateZ(0.4f) * rotateX(0.5f), false);
      cylinder(c.head, leg, -0.08f, -0.26f, 0.02f, 0.02f, 4, rotateZ(-0.4f) * rotateX(0.5f), false);
      c.headAt = {0, -0.26f, 0.14f};
      // The three legs of a side share one mesh, so six legs move as the rig's two leg parts.
      for (int side = 0; side < 2; ++side) {
        Mesh& legs = side ? c.legR : c.legL;
        const f32 sx = side ? 1.0f : -1.0f;
        for (int j = 0; j < 3; ++j) {
          // The upper leg is 0.2 long and leans out by 0.9 rad, so it ends about 0.2 * sin 0.9 =
          // 0.156 out and 0.2 * cos 0.9 = 0.125 down. The lower leg starts at that point and drops
          // 0.11, to 0.235, just short of the floor 0.24 below the joint. Change these numbers
          // together.
          const Xf xf = translate(0, 0, -0.12f + 0.12f * j) * rotateZ(-sx * 0.9f);
          cylinder(legs, leg, 0, 0.2f, 0.025f, 0.025f, k.fine ? 4 : 3, xf, false);
          if (k.fine) cylinder(legs, leg, 0, 0.11f, 0.025f, 0.025f, 4, translate(sx * 0.156f, 0.125f, -0.12f + 0.12f * j), false);
        }
      }
      c.legLAt = {-0.08f, -0.24f, 0};
      c.legRAt = {0.08f, -0.24f, 0};
      break;
    }
    case 1: {  // bear: large and brown
      c.name = "bear";
      c.height = 0.85f;
      const Material fur = colour(0.5f, 0.3f, 0.14f), light = colour(0.78f, 0.6f, 0.4f);
      sphere(c.body, fur, {0, -0.38f, 0}, {0.26f, 0.24f, 0.22f}, k.seg(10), k.rings(6));
      if (k.fine) sphere(c.body, light, {0, -0.36f, 0.12f}, {0.16f, 0.16f, 0.12f}, k.seg(8), k.rings(4));
      sphere(c.head, fur, {0, -0.14f, 0}, {0.2f, 0.18f, 0.18f}, k.seg(10), k.rings(6));
      sphere(c.head, light, {0, -0.1f, 0.16f}, {0.09f, 0.07f, 0.07f}, k.seg(6), k.rings(3));
      if (k.fine) sphere(c.head, kEye, {0, -0.13f, 0.23f}, {0.035f, 0.03f, 0.03f}, 4, 2);
      for (int s = -1; s <= 1; s += 2) sphere(c.head, fur, {s * 0.14f, -0.3f, 0}, {0.07f, 0.07f, 0.05f}, k.seg(6), 2);
      eyes(c.head, k, {0, -0.2f, 0.16f}, 0.07f, 0.035f);
      c.headAt = {0, -0.6f, 0};
      limb(c.armL, k, fur, 0.24f, 0.07f, fur, 0.08f);
      limb(c.armR, k, fur, 0.24f, 0.07f, fur, 0.08f);
      c.armLAt = {-0.27f, -0.52f, 0};
      c.armRAt = {0.27f, -0.52f, 0};
      limb(c.legL, k, fur, 0.18f, 0.08f, fur, 0);
      foot(c.legL, light, 0.2f, 0.08f, 0.14f);
      limb(c.legR, k, fur, 0.18f, 0.08f, fur, 0);
      foot(c.legR, light, 0.2f, 0.08f, 0.14f);
      c.legLAt = {-0.12f, -0.2f, 0};
      c.legRAt = {0.12f, -0.2f, 0};
      break;
    }
    case 2: {  // ghost: white, floating, see-through
      c.name = "ghost";
      c.motion = Motion::floater;
      c.height = 0.75f;
      Material sheet = seeThrough(colour(0.95f, 0.96f, 1.0f), 0.8f);
      sheet.emissive = {0.3f, 0.3f, 0.35f};
      // The profile lists radius and y from the hem up to the closed top; the hem stays 0.15 clear
      // of the floor. The face goes on the body, since the ghost's head and leg meshes stay empty.
      lathe(c.body, sheet, {{0.3f, -0.15f}, {0.27f, -0.2f}, {0.3f, -0.25f}, {0.28f, -0.5f}, {0.22f, -0.68f}, {0.0f, -0.76f}},
            k.seg(10));
      eyes(c.body, k, {0, -0.5f, 0.25f}, 0.09f, 0.06f);
      sphere(c.body, kEye, {0, -0.36f, 0.27f}, {0.06f, 0.05f, 0.03f}, 6, 3);
      sphere(c.armL, sheet, {0, 0.05f, 0}, {0.07f, 0.12f, 0.07f}, k.seg(6), k.rings(3));
      sphere(c.armR, sheet, {0, 0.05f, 0}, {0.07f, 0.12f, 0.07f}, k.seg(6), k.rings(3));
      c.armLAt = {-0.3f, -0.42f, 0};
      c.armRAt = {0.3f, -0.42f, 0};
      break;
    }
    case 3: {  // cannon: a barrel on a carriage with two wheels
      c.name = "cannon";
      c.motion = Motion::roller;
      c.height = 0.6f;
      const Material iron = shiny(colour(0.3f, 0.3f, 0.35f), 0.7f), wood = colour(0.6f, 0.38f, 0.18f);
      box(c.body, wood, {-0.2f, -0.28f, -0.3f}, {0.2f, -0.12f, 0.2f});
      // Built along y and turned to lie along z, from -0.12 at the breech to 0.38 at the muzzle.
      // The barrel is the head, so the aim pose, which turns only the head, tilts it and leaves
      // the carriage still.
      cylinder(c.head, iron, 0, 0.5f, 0.13f, 0.11f, k.seg(10), translate(0, 0, -0.12f) * rotateX(kPi / 2));
      if (k.fine) torus(c.head, iron, 0.12f, 0.03f, k.seg(10), 4, translate(0, 0, 0.36f) * rotateX(kPi / 2));
      sphere(c.head, iron, {0, 0, -0.14f}, {0.12f, 0.12f, 0.12f}, k.seg(8), k.rings(4));
      c.headAt = {0, -0.36f, 0};
      // The wheels are the leg parts, so a roller's leg turn about x spins them. Their radius of
      // 0.2 matches the joint height of 0.2 and sets them on the floor.
      for (int s = 0; s < 2; ++s) {
        Mesh& wheel = s ? c.legR : c.legL;
        cylinder(wheel, wood, -0.04f, 0.04f, 0.2f, 0.2f, k.seg(10), rotateZ(kPi / 2));
        if (k.fine) cylinder(wheel, iron, -0.05f, 0.05f, 0.06f, 0.06f, k.seg(6), rotateZ(kPi / 2));
      }
      c.legLAt = {-0.25f, -0.2f, -0.05f};
      c.legRAt = {0.25f, -0.2f, -0.05f};
      break;
    }
    case 4: {  // jester: two-coloured, with a belled hat
      c.name = "jester";
      c.height = 0.85f;
      const Material red = colour(0.9f, 0.15f, 0.2f), yellow = colour(1.0f, 0.85f, 0.15f), skin = colour(artkit::kSkin);
      // The ball is red all round, and the yellow box covers most of its half with x above 0; the
      // low twin has no box and stays red.
      sphere(c.body, red, {-0.001f, -0.36f, 0}, {0.17f, 0.17f, 0.14f}, k.seg(8), k.rings(5));
      if (k.fine) box(c.body, yellow, {0, -0.5f, -0.13f}, {0.17f, -0.22f, 0.14f});
      if (k.fine) torus(c.body, yellow, 0.14f, 0.04f, k.seg(8), 3, translate(0, -0.52f, 0));
      sphere(c.head, skin, {0, -0.13f, 0}, {0.15f, 0.15f, 0.15f}, k.seg(10), k.rings(6));
      if (k.fine) sphere(c.head, red, {0, -0.11f, 0.15f}, {0.035f, 0.035f, 0.035f}, 4, 2);
      eyes(c.head, k, {0, -0.17f, 0.13f}, 0.055f, 0.03f);
      cylinder(c.head, red, -0.22f, -0.4f, 0.1f, 0.0f, k.seg(6), translate(-0.08f, 0, 0) * rotateZ(0.9f));
      cylinder(c.head, yellow, -0.22f, -0.4f, 0.1f, 0.0f, k.seg(6), translate(0.08f, 0, 0) * rotateZ(-0.9f));
      sphere(c.head, glow(1.0f, 0.9f, 0.3f), {-0.33f, -0.36f, 0}, {0.05f, 0.05f, 0.05f}, 4, 2);
      sphere(c.head, glow(1.0f, 0.9f, 0.3f), {0.33f, -0.36f, 0}, {0.05f, 0.05f, 0.05f}, 4, 2);
      c.headAt = {0, -0.55f, 0};
      limb(c.armL, k, yellow, 0.17f, 0.045f, skin, 0.055f);
      limb(c.armR, k, red, 0.17f, 0.045f, skin, 0.055f);
      c.armLAt = {-0.19f, -0.46f, 0};
      c.armRAt = {0.19f, -0.46f, 0};
      limb(c.legL, k, red, 0.2f, 0.05f, red, 0);
      foot(c.legL, yellow, 0.26f, 0.06f, 0.16f);
      limb(c.legR, k, yellow, 0.2f, 0.05f, yellow, 0);
      foot(c.legR, red, 0.26f, 0.06f, 0.16f);
      c.legLAt = {-0.08f, -0.26f, 0};
      c.legRAt = {0.08f, -0.26f, 0};
      break;
    }
    case 5: {  // the round chomping creature: two halves of a ball
      c.name = "chomper";
      c.motion = Motion::bouncer;
      c.height = 0.55f;
      const Material yellow = shiny(colour(1.0f, 0.85f, 0.1f), 0.4f), mouth = colour(0.5f, 0.05f, 0.05f);
      // Body and head are the lower and upper halves of a ball, each open at a rim of radius 0.27.
      // The thin dark discs close the rims and show as the mouth when the bouncer motion tips the
      // head.
      lathe(c.body, yellow, {{0.0f, 0.0f}, {0.18f, -0.04f}, {0.26f, -0.14f}, {0.27f, -0.27f}}, k.seg(10));
      cylinder(c.body, mouth, -0.27f, -0.275f, 0.26f, 0.26f, k.seg(10), {}, true, false);
      lathe(c.head, yellow, {{0.27f, 0.0f}, {0.26f, -0.13f}, {0.18f, -0.23f}, {0.0f, -0.27f}}, k.seg(10));
      cylinder(c.head, mouth, 0.004f, 0.0f, 0.26f, 0.26f, k.seg(10), {}, true, false);
      eyes(c.head, k, {0, -0.17f, 0.2f}, 0.09f, 0.05f);
      c.headAt = {0, -0.27f, -0.1f};
      break;
    }
    case 6: {  // penguin
      c.name = "penguin";
      c.height = 0.7f;
      const Material black = colour(0.1f, 0.1f, 0.16f), orange = colour(1.0f, 0.55f, 0.1f);
      sphere(c.body, black, {0, -0.3f, 0}, {0.2f, 0.28f, 0.18f}, k.seg(10), k.rings(6));
      sphere(c.body, kWhite, {0, -0.28f, 0.07f}, {0.15f, 0.22f, 0.13f}, k.seg(8), k.rings(5));
      sphere(c.head, black, {0, -0.1f, 0}, {0.15f, 0.14f, 0.14f}, k.seg(8), k.rings(5));
      cylinder(c.head, orange, 0, 0.12f, 0.05f, 0, k.seg(6), translate(0, -0.08f, 0.12f) * rotateX(kPi / 2));
      eyes(c.head, k, {0, -0.14f, 0.12f}, 0.055f, 0.035f);
      c.headAt = {0, -0.52f, 0};
      box(c.armL, black, {-0.03f, 0, -0.07f}, {0.03f, 0.25f, 0.07f});
      box(c.armR, black, {-0.03f, 0, -0.07f}, {0.03f, 0.25f, 0.07f});
      c.armLAt = {-0.2f, -0.45f, 0};
      c.armRAt = {0.2f, -0.45f, 0};
      // The legs are feet alone: with drop 0.06 the top of the box lies at the joint, so walking
      // rocks each foot about its top.
      foot(c.legL, orange, 0.06f, 0.06f, 0.14f);
      foot(c.legR, orange, 0.06f, 0.06f, 0.14f);
      c.legLAt = {-0.08f, -0.06f, 0};
      c.legRAt = {0.08f, -0.06f, 0};
      break;
    }
    case 7:
    case 8: {  // mushrooms: green (shells, transforms) and red (bumps along)
      const bool green = kind == 7;
      c.name = green ? "mushroom-green" : "mushroom-red";
      c.motion = green ? Motion::walker : Motion::hopper;
      c.height = 0.65f;
      const Material cap = shiny(colour(green ? Rgb{0.2f, 0.7f, 0.2f} : Rgb{0.9f, 0.12f, 0.1f}), 0.4f);
      const Material stem = colour(0.96f, 0.9f, 0.75f);
      cylinder(c.body, stem, -0.05f, -0.36f, 0.15f, 0.12f, k.seg(8));
      eyes(c.body, k, {0, -0.26f, 0.13f}, 0.05f, 0.035f);
      // The cap is the head while the eyes sit on the stem, so the transform pose can spin the cap
      // and leave the face in front.
      lathe(c.head, cap, {{0.3f, 0.0f}, {0.29f, -0.06f}, {0.24f, -0.16f}, {0.12f, -0.24f}, {0.0f, -0.26f}}, k.seg(10));
      cylinder(c.head, stem, 0.0f, -0.002f, 0.29f, 0.29f, k.seg(10), {}, true, false);
      for (int s = 0; s < (k.fine ? 5 : 3); ++s) {
        // Steps of 2.4 rad, close to the golden angle, keep the spots apart: with whole turns
        // taken off, the five lie at 0, 2.4, 4.8, 0.92 and 3.32 rad.
        const f32 a = s * 2.4f;
        sphere(c.head, kWhite, {0.17f * std::sin(a), -0.19f + 0.02f * (s % 2), 0.17f * std::cos(a)}, {0.05f, 0.03f, 0.05f}, 5, 2);
      }
      c.headAt = {0, -0.36f, 0};
      foot(c.legL, colour(0.55f, 0.35f, 0.15f), 0.05f, 0.06f, 0.1f);
      foot(c.legR, colour(0.55f, 0.35f, 0.15f), 0.05f, 0.06f, 0.1f);
      c.legLAt = {-0.08f, -0.05f, 0};
      c.legRAt = {0.08f, -0.05f, 0};
      break;
    }
    case 9: {  // pupsy: a round furry ball
      c.name = "pupsy";
      c.motion = Motion::bouncer;
      c.height = 0.5f;
      const Material fur = colour(0.95f, 0.55f, 0.75f), tuft = colour(0.85f, 0.4f, 0.65f);
      sphere(c.body, fur, {0, -0.24f, 0}, {0.22f, 0.2f, 0.22f}, k.seg(10), k.rings(6));
      for (int s = 0; s < (k.fine ? 10 : 4); ++s) {
        // As 7 and 10 share no factor, (s * 7) % 10 gives ten different levels in scattered order:
        // s 0, 1, 2, 3 give 0, 7, 4, 1, so h is -0.1, -0.31, -0.22, -0.13. The low twin's four
        // tufts are thus spread out as well.
        const f32 a = s * 2.4f, h = -0.1f - 0.3f * ((s * 7) % 10) / 10.0f;
        // The ball's radius at height h, measured from its centre at y -0.24: for h -0.1 it is
        // sqrt(0.05 - 0.0196), about 0.174. The bound of 0.01 keeps the root real if h is moved
        // off the ball; the heights used here don't reach it.
        const f32 r = std::sqrt(std::max(0.01f, 0.05f - (h + 0.24f) * (h + 0.24f))) * 1.0f;
        sphere(c.body, tuft, {r * std::sin(a) * 1.0f, h, r * std::cos(a)}, {0.07f, 0.07f, 0.07f}, 5, 3);
      }
      eyes(c.body, k, {0, -0.3f, 0.2f}, 0.08f, 0.06f);
      foot(c.legL, tuft, 0.04f, 0.06f, 0.08f);
      foot(c.legR, tuft, 0.04f, 0.06f, 0.08f);
      c.legLAt = {-0.1f, -0.04f, 0};
      c.legRAt = {0.1f, -0.04f, 0};
      break;
    }
    case 10: {  // robot: boxy, with an antenna
      c.name = "robot";
      c.height = 0.85f;
      const Material metal = shiny(colour(0.62f, 0.66f, 0.72f), 0.7f), dark = colour(0.3f, 0.32f, 0.38f);
      box(c.body, metal, {-0.18f, -0.52f, -0.13f}, {0.18f, -0.24f, 0.13f});
      // The panel starts on the chest's front face at z 0.13 and stands out by 0.01, or the metal
      // would hide it. The slit on the head does the same from z 0.12.
      box(c.body, glow(0.2f, 0.9f, 0.4f), {-0.08f, -0.44f, 0.13f}, {0.08f, -0.36f, 0.14f});
      box(c.head, metal, {-0.14f, -0.22f, -0.12f}, {0.14f, 0, 0.12f});
      box(c.head, glow(1.0f, 0.25f, 0.2f), {-0.1f, -0.15f, 0.12f}, {0.1f, -0.09f, 0.13f});
      cylinder(c.head, dark, -0.22f, -0.34f, 0.02f, 0.02f, 4, {}, false);
      sphere(c.head, glow(1.0f, 0.9f, 0.2f), {0, -0.36f, 0}, {0.04f, 0.04f, 0.04f}, 4, 2);
      c.headAt = {0, -0.54f, 0};
      box(c.armL, dark, {-0.04f, 0, -0.04f}, {0.04f, 0.22f, 0.04f}, {}, true);
      box(c.armR, dark, {-0.04f, 0, -0.04f}, {0.04f, 0.22f, 0.04f}, {}, true);
      c.armLAt = {-0.22f, -0.5f, 0};
      c.armRAt = {0.22f, -0.5f, 0};
      box(c.legL, dark, {-0.05f, 0, -0.05f}, {0.05f, 0.2f, 0.05f});
      foot(c.legL, metal, 0.24f, 0.07f, 0.12f);
      box(c.legR, dark, {-0.05f, 0, -0.05f}, {0.05f, 0.2f, 0.05f});
      foot(c.legR, metal, 0.24f, 0.07f, 0.12f);
      c.legLAt = {-0.09f, -0.24f, 0};
      c.legRAt = {0.09f, -0.24f, 0};
      break;
    }
    case 11: {  // toad: wide and green with big eyes on top
      c.name = "toad";
      c.motion = Motion::hopper;
      c.height = 0.45f;
      const Material skin = colour(0.35f, 0.6f, 0.2f), belly = colour(0.85f, 0.85f, 0.5f);
      sphere(c.body, skin, {0, -0.17f, 0}, {0.26f, 0.14f, 0.24f}, k.seg(10), k.rings(5));
      sphere(c.body, belly, {0, -0.13f, 0.08f}, {0.2f, 0.09f, 0.18f}, k.seg(8), k.rings(4));
      // The head is only two bumps, centred 0.1 to each side; eyes() below gets the same 0.1 as
      // its spacing, so the two have to agree.
      for (int s = -1; s <= 1; s += 2) sphere(c.head, skin, {s * 0.1f, -0.05f, 0}, {0.08f, 0.08f, 0.08f}, k.seg(6), k.rings(4));
      eyes(c.head, k, {0, -0.08f, 0.06f}, 0.1f, 0.045f);
      c.headAt = {0, -0.26f, 0.1f};
      box(c.legL, skin, {-0.14f, 0.1f, -0.12f}, {0.0f, 0.16f, 0.08f});
      box(c.legR, skin, {0.0f, 0.1f, -0.12f}, {0.14f, 0.16f, 0.08f});
      c.legLAt = {-0.14f, -0.16f, 0};
      c.legRAt = {0.14f, -0.16f, 0};
      break;
    }
    case 12: {  // snowman
      c.name = "snowman";
      c.motion = Motion::floater;
      c.height = 0.9f;
      const Material snow = colour(0.96f, 0.97f, 1.0f), stick = colour(0.45f, 0.28f, 0.12f);
      sphere(c.body, snow, {0, -0.18f, 0}, {0.22f, 0.19f, 0.22f}, k.seg(10), k.rings(5));
      sphere(c.body, snow, {0, -0.47f, 0}, {0.16f, 0.14f, 0.16f}, k.seg(8), k.rings(5));
      for (int s = 0; s < 2; ++s) sphere(c.body, kEye, {0, -0.42f - 0.08f * s, 0.155f}, {0.025f, 0.025f, 0.02f}, 4, 2);
      sphere(c.head, snow, {0, -0.11f, 0}, {0.12f, 0.11f, 0.12f}, k.seg(8), k.rings(5));
      cylinder(c.head, colour(1.0f, 0.5f, 0.1f), 0, 0.14f, 0.03f, 0, 6, translate(0, -0.1f, 0.1f) * rotateX(kPi / 2));
      eyes(c.head, k, {0, -0.15f, 0.1f}, 0.045f, 0.025f);
      cylinder(c.head, colour(0.15f, 0.15f, 0.2f), -0.2f, -0.22f, 0.16f, 0.16f, k.seg(8), {}, true, false);
      cylinder(c.head, colour(0.15f, 0.15f, 0.2f), -0.22f, -0.33f, 0.1f, 0.1f, k.seg(8), {}, true, false);
      // The band is 0.005 wider than the crown, so that it shows outside it.
      cylinder(c.head, colour(0.9f, 0.15f, 0.15f), -0.22f, -0.25f, 0.105f, 0.105f, k.seg(8), {}, false, false);
      c.headAt = {0, -0.6f, 0};
      cylinder(c.armL, stick, 0, 0.26f, 0.025f, 0.02f, 4, {}, false);
      cylinder(c.armR, stick, 0, 0.26f, 0.025f, 0.02f, 4, {}, false);
      c.armLAt = {-0.15f, -0.5f, 0};
      c.armRAt = {0.15f, -0.5f, 0};
      break;
    }
    case 13: {  // egg: cracks open as it hatches
      c.name = "egg";
      c.motion = Motion::walker;
      c.height = 0.55f;
      const Material shell = colour(0.98f, 0.95f, 0.85f), spot = colour(0.55f, 0.75f, 0.35f);
      // The lower shell ends in an open rim of radius 0.22 at y -0.3, where the upper shell, built
      // as the head, begins with the same radius. Closed they look like one egg, and the hatch
      // poses open it by lifting the head.
      lathe(c.body, shell, {{0.0f, -0.04f}, {0.15f, -0.07f}, {0.21f, -0.17f}, {0.22f, -0.3f}}, k.seg(10));
      for (int s = 0; s < 4; ++s) {
        const f32 a = s * 1.57f + 0.4f;
        sphere(c.body, spot, {0.2f * std::sin(a), -0.2f, 0.2f * std::cos(a)}, {0.04f, 0.04f, 0.03f}, 4, 2);
      }
      lathe(c.head, shell, {{0.22f, 0.0f}, {0.2f, -0.12f}, {0.13f, -0.24f}, {0.0f, -0.3f}}, k.seg(10));
      eyes(c.head, k, {0, -0.08f, 0.19f}, 0.06f, 0.035f);
      c.headAt = {0, -0.3f, 0};
      foot(c.legL, colour(1.0f, 0.6f, 0.1f), 0.06f, 0.05f, 0.1f);
      foot(c.legR, colour(1.0f, 0.6f, 0.1f), 0.06f, 0.05f, 0.1f);
      c.legLAt = {-0.08f, -0.06f, 0};
      c.legRAt = {0.08f, -0.06f, 0};
      break;
    }
    default: {  // wizard: robe and pointed hat, a staff
      c.name = "wizard";
      c.motion = Motion::floater;
      c.height = 0.9f;
      const Material robe = colour(0.35f, 0.2f, 0.75f), star = glow(1.0f, 0.9f, 0.3f), beard = colour(0.92f, 0.92f, 0.95f);
      cylinder(c.body, robe, 0, -0.5f, 0.24f, 0.1f, k.seg(10));
      if (k.fine) sphere(c.body, star, {0.0f, -0.25f, 0.19f}, {0.04f, 0.04f, 0.02f}, 4, 2);
      sphere(c.head, colour(artkit::kSkin), {0, -0.1f, 0}, {0.12f, 0.12f, 0.12f}, k.seg(8), k.rings(5));
      cylinder(c.head, beard, -0.06f, 0.12f, 0.09f, 0.0f, k.seg(6), translate(0, 0, 0.07f));
      eyes(c.head, k, {0, -0.13f, 0.11f}, 0.045f, 0.025f);
      cylinder(c.head, robe, -0.18f, -0.2f, 0.2f, 0.2f, k.seg(10), {}, true, false);
      cylinder(c.head, robe, -0.2f, -0.44f, 0.13f, 0.0f, k.seg(8), rotateX(-0.25f));
      c.headAt = {0, -0.52f, 0};
      limb(c.armL, k, robe, 0.2f, 0.05f, colour(artkit::kSkin), 0.045f);
      limb(c.armR, k, robe, 0.2f, 0.05f, colour(artkit::kSkin), 0.045f);
      // Part of the right arm's mesh, so the staff swings with it. It runs from 0.05 above the
      // shoulder to 0.45 below; with the shoulder at y -0.45 and the arm unturned, it just meets
      // the floor.
      cylinder(c.armR, colour(0.5f, 0.3f, 0.12f), 0.0f, 0.5f, 0.025f, 0.025f, 4, translate(0, -0.05f, 0.03f), false);
      sphere(c.armR, star, {0, -0.08f, 0.03f}, {0.06f, 0.06f, 0.06f}, k.seg(6), 2);
      c.armLAt = {-0.14f, -0.45f, 0};
      c.armRAt = {0.14f, -0.45f, 0};
      break;
    }
  }
  // The shell it hides in: a dome in a darker tone, and the shield's ring.
  lathe(c.shell, shiny(colour(0.45f, 0.3f, 0.15f), 0.6f),
        {{0.34f, 0.0f}, {0.32f, -0.15f}, {0.24f, -0.3f}, {0.12f, -0.38f}, {0.0f, -0.4f}}, k.seg(10));
  return c;
}

// Poses the monster for a sequence of the monster time line at u (0..1).
void poseMonster(Motion motion, f32 height, u32 seq, f32 u, std::vector<PartPose>& p) {
  using namespace monster;
  // The indices follow the order of rig.parts in makeMonsters(), and p has to hold all eight. Only
  // what a pose moves is written, so the parts must come in at rest.
  PartPose &body = p[0], &head = p[1], &armL = p[2], &armR = p[3], &legL = p[4], &legR = p[5], &shell = p[6],
           &ring = p[7];
  // Hidden from the start, so that only the shield-loss and shell sequences have to bring them
  // out.
  shell.hidden = true;
  ring.hidden = true;
  armL.turn.z = 0.15f;
  armR.turn.z = -0.15f;
  // One whole wave per sequence, 0 at both ends, so the loops built on it join without a jump.
  const f32 cyc = std::sin(2 * kPi * u);
  // The kind's own gait, with amount 0 for idle and 1 for walking. The floater's bob and the
  // roller's small shake don't use amount, so they go on in idle.
  auto move = [&](f32 amount) {
    switch (motion) {
      case Motion::walker:
        legL.turn.x = 0.6f * amount * cyc;
        legR.turn.x = -0.6f * amount * cyc;
        armL.turn.x = -0.5f * amount * cyc;
        armR.turn.x = 0.5f * amount * cyc;
        // The absolute value gives two lifts per cycle, one for each step.
        body.move.y = -0.04f * amount * std::fabs(cyc);
        break;
      case Motion::crawler:
        // The same turn about z on both sides raises one row of legs while the other presses down;
        // opposite turns about y swing both rows the same way along z.
        legL.turn.z = 0.3f * amount * cyc;
        legR.turn.z = 0.3f * amount * cyc;
        legL.turn.y = 0.35f * amount * cyc;
        legR.turn.y = -0.35f * amount * cyc;
        head.turn.x = 0.1f * amount * cyc;
        break;
      case Motion::floater:
        // Runs between 0 and -0.1, so a floater never sinks below its rest height.
        body.move.y = -0.05f - 0.05f * std::sin(2 * kPi * u);
        body.turn.z = 0.08f * amount * cyc;
        armL.turn.z = 0.4f + 0.3f * amount * cyc;
        armR.turn.z = -0.4f + 0.3f * amount * cyc;
        break;
      case Motion::roller:
        // One whole turn per cycle, so the wheels end a loop as they began it.
        legL.turn.x = legR.turn.x = 2 * kPi * u * amount;
        body.move.y = -0.01f * std::fabs(cyc);
        break;
      case Motion::hopper:
      case Motion::bouncer: {
        // Two hops per cycle. When walking, hop 0 on the ground squashes the body to 1.08 wide and
        // 0.9 high; hop 1 at the top brings it back to 1.
        const f32 hop = std::fabs(std::sin(kPi * u * 2));
        body.move.y = -0.12f * amount * hop;
        body.size = {1 + 0.08f * (1 - hop) * amount, 1 - 0.1f * (1 - hop) * amount, 1 + 0.08f * (1 - hop) * amount};
        head.turn.x = motion == Motion::bouncer ? -0.35f * amount * std::fabs(cyc) : 0;  // chomping
        break;
      }
    }
  };
  switch (seq) {
    case kIdle:
      move(0);
      // Breathing of 3 percent on top of the size left by move(). Motions that set no size rely on
      // it coming in as 1.
      body.size.y *= 1 + 0.03f * std::sin(2 * kPi * u);
      break;
    case kWalk: move(1); break;
    case kDeath: {
      const f32 f = ease(u, 0, 0.5f);
      // One and a half turns, so the monster ends facing away, flattened to a quarter of its
      // height and 1.3 times as wide.
      body.turn.y = 3 * kPi * ease(u, 0, 0.6f);
      body.size = {1 + 0.3f * f, 1 - 0.75f * f, 1 + 0.3f * f};
      head.turn.x = 0.5f * f;
      armL.turn.z = 1.4f * f;
      armR.turn.z = -1.4f * f;
      break;
    }
    case kDance: {
      // Four hops. The body makes one full turn and the limbs four whole swings, so each ends as
      // it began.
      const f32 hop = std::fabs(std::sin(4 * kPi * u));
      body.move.y = -0.15f * hop;
      body.turn.y = 2 * kPi * ease(u, 0.3f, 0.7f);
      armL.turn.z = 2.2f + 0.4f * std::sin(8 * kPi * u);
      armR.turn.z = -2.2f - 0.4f * std::sin(8 * kPi * u);
      legL.turn.x = 0.4f * std::sin(8 * kPi * u);
      legR.turn.x = -legL.turn.x;
      break;
    }
    case kShieldLoss:
      ring.hidden = false;
      ring.size = V3{1, 1, 1} * (0.6f + 1.2f * u);
      ring.move.y = 0.1f * u;
      // 40 rad is about 6.4 swings, not a whole number, so the factor 1 - u is what brings the
      // shudder to rest by the end.
      body.move.x = 0.04f * std::sin(40 * u) * (1 - u);
      head.turn.z = 0.2f * std::sin(30 * u) * (1 - u);
      break;
    case kLongPause:
      head.turn.y = 0.7f * std::sin(2 * kPi * u);
      body.size.y = 1 - 0.05f * std::sin(kPi * u);
      // Clears the slight lean of the arms set at the top.
      armL.turn.z = armR.turn.z = 0;
      break;
    case kAttack: {
      // Each stage stays at 1 once it is done, so the next has to fade it out, as 1 - strike does
      // for wind. The arms go from 0 to -2.6 at u 0.3 (-2.2 plus a reach of -0.4), to 1.0 at u
      // 0.5, hold until 0.6 and return to 0.
      const f32 wind = ease(u, 0, 0.3f), strike = ease(u, 0.3f, 0.5f), back = ease(u, 0.6f, 1.0f);
      const f32 reach = (wind * -0.4f + strike * 1.4f) * (1 - back);
      body.move.z = 0.12f * strike * (1 - back) - 0.05f * wind * (1 - strike);
      armL.turn.x = armR.turn.x = -2.2f * wind * (1 - strike) + reach;
      head.turn.x = motion == Motion::roller ? 0.25f * strike * (1 - back) : 0.2f * strike * (1 - back);
      // Has to come after the general body.move.z, which it replaces.
      if (motion == Motion::roller) body.move.z = -0.1f * strike * (1 - back);  // the recoil
      break;
    }
    // Full at u 0.7 and then held, so this sequence ends away from rest.
    case kAim: head.turn.x = -0.35f * ease(u, 0, 0.7f); break;
    case kShellClose:
    case kShellClosed:
    case kShellOpen: {
      // 1 means shut. That is where kShellClose ends and kShellOpen starts, so the three sequences
      // join up.
      const f32 closed = seq == kShellClose ? ease(u, 0, 1) : (seq == kShellOpen ? 1 - ease(u, 0, 1) : 1);
      // The scale below starts at 0.3, so a fully open dome would still be seen if it weren't
      // hidden.
      shell.hidden = closed < 0.02f;
      // The dome is modelled for a height of 0.8 and scaled to the kind. Shut, the factor is 1.05:
      // the bear gets 0.85 / 0.8 * 1.05, about 1.12, and the ant 0.45 / 0.8 * 1.05, about 0.59.
      shell.size = V3{1, 1, 1} * (height / 0.8f * (0.3f + 0.75f * closed));
      if (seq == kShellClosed) shell.turn.z = 0.05f * std::sin(2 * kPi * u);
      body.size = V3{1, 1, 1} * (1 - 0.5f * closed);
      break;
    }
    case kTransform:  // the green mushroom's change, and the egg's first hatch stage: a shake
      body.turn.z = 0.15f * std::sin(2 * kPi * 6 * u);
      head.size = V3{1, 1, 1} * (1 + 0.25f * std::sin(kPi * u));
      head.turn.y = 2 * kPi * u;
      break;
    case kHatch2:  // cracking: the top lifts and rattles
      // Ends lifted by 0.05, the offset at which kHatch3 begins, so the top doesn't jump between
      // the stages.
      head.move.y = -0.05f * ease(u, 0, 0.3f);
      head.turn.z = 0.12f * std::sin(2 * kPi * 5 * u);
      body.turn.z = 0.05f * std::sin(2 * kPi * 7 * u);
      break;
    case kHatch3:  // the top flies off and drops back, open
      // The top is highest, at -0.4, near u 0.36 and lands near u 0.71. Without the min the sine
      // would then turn negative and push it down into the body.
      head.move.y = -0.35f * std::sin(kPi * std::min(1.0f, u * 1.4f)) - 0.05f;
      head.turn.x = -1.2f * ease(u, 0, 0.6f);
      head.move.z = -0.2f * ease(u, 0, 0.7f);
      armL.turn.z = 2.0f * ease(u, 0.5f, 0.8f);
      armR.turn.z = -2.0f * ease(u, 0.5f, 0.8f);
      break;
    // Any other sequence shows the rest pose, with shell and ring hidden.
    default: break;
  }
}

}  // namespace

// The ghost's hem has radius 0.3, so this leaves a dark rim of 0.03 around it.
constexpr f32 kShadowRadius = 0.33f;

// Reports nothing itself: a failed part or sprite leaves its error in out, where finish() hands it
// on.
void makeMonsters(Output& out) {
  Mesh ring;
  torus(ring, glow(0.6f, 0.9f, 1.0f), 0.35f, 0.04f, 12, 4);
  // One ring serves all thirty models, so it is made before the loop.
  const u32 ringPart = out.part("shield-ring", ring);
  for (int kind = 0; kind < 15; ++kind) {
    // Kind 4 gets 0xa000f014 and kind 5 gets 0xa000f016; 0xa000f015 is left out. The fine ids end
    // at 0xa000f01f and the twins start at 0xa000f040, so they don't meet.
    const u32 id = kind < 5 ? 0xa000f010 + kind : 0xa000f011 + kind;
    for (int fine = 1; fine >= 0; --fine) {
      const Kit kit{fine != 0};
      Creature c = make(kind, kit);
      // A dark disc (a very flat cone) on the floor under the body, riding
      // with it: every kind keeps a dark edge against every world's floor,
      // the white ones on the ice and the toys' cream floor too. Opaque: an
      // untextured see-through surface comes out light with both renderers.
      // The low-detail twins keep to their triangle budget without it.
      if (kit.fine) cylinder(c.body, colour(0.1f, 0.1f, 0.14f), -0.01f, -0.03f, kShadowRadius, 0, 10, {}, false, true);
      // The tag also goes into the part names, such as part-bear-low-head, which keeps the twin's
      // files from overwriting the fine ones.
      const std::string tag = std::string(c.name) + (fine ? "" : "-low");
      // Parts a kind has none of stand in as the shared empty part, always hidden.
      u32 absent = 0;
      auto part = [&](const char* what, const Mesh& m) {
        if (m.triangles.empty()) {
          // 0 can stand for "not made yet", because part ids start at 0x60000000.
          static u32 empty = 0;
          if (!empty) {
            Mesh dot;
            box(dot, colour(0, 0, 0), {-0.001f, -0.001f, -0.001f}, {0.001f, 0, 0.001f});
            empty = out.part("empty", dot);
          }
          return empty;
        }
        return out.part(tag + "-" + what, m);
      };
      const Mesh* meshes[6] = {&c.body, &c.head, &c.armL, &c.armR, &c.legL, &c.legR};
      // Bit i stands for p[i]. The ghost lacks head and legs, so bits 1, 4 and 5 are set, which is
      // 0x32.
      for (int i = 0; i < 6; ++i)
        if (meshes[i]->triangles.empty()) absent |= 1u << i;
      Rig rig;
      // The order is the one poseMonster() indexes by. Parent 0 hangs a part on the body; shell
      // and ring have -1, so the body's shrinking and shudder don't carry over to them.
      rig.parts = {{part("body", c.body), -1, {0, 0, 0}},      {part("head", c.head), 0, c.headAt},
                   {part("arm-l", c.armL), 0, c.armLAt},      {part("arm-r", c.armR), 0, c.armRAt},
                   {part("leg-l", c.legL), 0, c.legLAt},      {part("leg-r", c.legR), 0, c.legRAt},
                   {part("shell", c.shell), -1, {0, 0, 0}},  {ringPart, -1, {0, -c.height * 0.5f, 0}}};
      rig.sequences = monster::sequences();
      rig.duration = monster::kDuration;
      // Captures copies, since c lasts for only one pass of the loop. A time for which no sequence
      // is found is posed as idle.
      rig.pose = [motion = c.motion, height = c.height, absent](f32 t, std::vector<PartPose>& p, std::vector<V3>&) {
        f32 u;
        const Sequence* s = sequenceAt(monster::sequences(), t, u);
        poseMonster(motion, height, s ? s->id : kIdle, u, p);
        // poseMonster() isn't told which parts a kind lacks and turns them all the same, so they
        // are hidden here.
        for (int i = 0; i < 6; ++i)
          if (absent & (1u << i)) p[i].hidden = true;
      };
      out.sprite(id + (fine ? 0 : 0x30), tag, rig);
    }
  }
}

}  // namespace modelgen
