// The scenes: the title (its letters fall into place), the second title
// model with the eight figures and the camera's path as check points, the
// menu backdrop, the world intros and the end sequence.
#include <cmath>
#include <string>

#include "tools/modelgen/content.h"
#include "tools/modelgen/timeline.h"

namespace modelgen {

namespace {

using artkit::Rgb;

// 5 x 7 block letters of the title.
const char* glyph(char c) {
  switch (c) {
    case 'K': return "X...XX..X.X.X..XX...X.X..X..X.X...X";
    case 'N': return "X...XXX..XX.X.XX..XXX...XX...XX...X";
    case 'A': return ".XXX.X...XX...XXXXXXX...XX...XX...X";
    case 'L': return "X....X....X....X....X....X....XXXXX";
    case 'F': return "XXXXXX....X....XXXX.X....X....X....";
    case 'I': return "XXXXX..X....X....X....X....X..XXXXX";
    default: return "X...XX...X.X.X...X...X.X.X...XX...X";  // X
  }
}

Mesh letter(char c, const Material& face, const Material& side) {
  Mesh m;
  const char* g = glyph(c);
  const f32 s = 0.2f;
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 5; ++col)
      if (g[row * 5 + col] == 'X') {
        const f32 x = (col - 2) * s, y = (row - 6) * s;
        Mesh cube;
        box(cube, side, {x - s / 2, y - s, -0.12f}, {x + s / 2, y, 0.12f});
        for (Triangle& t : cube.triangles) {
          if (t.face.z < -0.5f) t.material = cube.material(face);
        }
        m.add(cube);
      }
  return m;
}

// The colour at u (0 the first key, 1 the last) of a ramp through the keys.
Rgb ramp(const std::vector<Rgb>& keys, f32 u) {
  const f32 at = std::min(1.0f, std::max(0.0f, u)) * static_cast<f32>(keys.size() - 1);
  const size_t k = std::min(keys.size() - 2, static_cast<size_t>(at));
  const f32 f = at - static_cast<f32>(k);
  const Rgb a = keys[k], b = keys[k + 1];
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}

// A sky filling the view behind a scene, `z` ahead: a smooth ramp through the
// key colours from the top down, in strips too thin for a step to show.
void sky(Mesh& m, const std::vector<Rgb>& keys, f32 z, f32 halfWidth, f32 top, f32 bottom) {
  constexpr int kStrips = 48;
  for (int k = 0; k < kStrips; ++k) {
    const f32 y0 = top + (bottom - top) * k / kStrips, y1 = top + (bottom - top) * (k + 1) / kStrips;
    Material mat = glow(ramp(keys, (k + 0.5f) / kStrips));
    mat.twoSided = true;
    quad(m, mat, {-halfWidth, y0, z}, {halfWidth, y0, z}, {halfWidth, y1, z}, {-halfWidth, y1, z}, {0, 0, -1});
  }
}

// A sky dome of radius r about the scene's origin, the ramp running from the
// horizon (y 0) up to the top, with a ground disc of the colour below.
void skyDome(Mesh& m, const std::vector<Rgb>& keys, f32 r, Rgb ground) {
  constexpr int kRings = 24;
  for (int k = 0; k < kRings; ++k) {
    const f32 a0 = 0.5f * kPi * k / kRings, a1 = 0.5f * kPi * (k + 1) / kRings;
    Material mat = glow(ramp(keys, (k + 0.5f) / kRings));
    mat.twoSided = true;
    cylinder(m, mat, -r * std::sin(a0), -r * std::sin(a1), r * std::cos(a0), r * std::cos(a1), 16, {}, false, true);
  }
  cylinder(m, colour(ground), 0.01f, 0, r, r, 16, {}, true, false);
}

// The title's sky, from the top down to the horizon.
const std::vector<Rgb> kTitleSky = {{0.2f, 0.4f, 0.9f}, {0.45f, 0.7f, 1.0f}, {0.85f, 0.93f, 1.0f}};

// The title: "KNALLFIX" in blocks, 20 units in front of its origin, letters
// falling in one after the other and a bomb swinging on the last one, before
// a sky over green hills.
void title(Output& out) {
  const std::string word = "KNALLFIX";
  const Rgb colours[3] = {{1.0f, 0.3f, 0.1f}, {1.0f, 0.65f, 0.05f}, {1.0f, 0.9f, 0.2f}};
  Rig rig;
  for (size_t i = 0; i < word.size(); ++i) {
    Material face = colour(colours[i % 3]);
    face.emissive = {colours[i % 3].r * 0.5f, colours[i % 3].g * 0.5f, colours[i % 3].b * 0.5f};
    const Material side = colour(shade(colours[i % 3], 0.55f));
    const u32 part = out.part("title-" + std::to_string(i), letter(word[i], face, side));
    rig.parts.push_back({part, -1, {(static_cast<f32>(i) - 3.5f) * 1.2f, 0.6f, 20}});
  }
  Mesh bomb;
  sphere(bomb, shiny(colour(artkit::kBombBlack), 0.9f), {0, 0, 0}, {0.55f, 0.55f, 0.55f}, 12, 7);
  cylinder(bomb, colour(0.6f, 0.45f, 0.25f), -0.5f, -0.8f, 0.06f, 0.06f, 6);
  sphere(bomb, glow(1.0f, 0.8f, 0.2f), {0, -0.85f, 0}, {0.12f, 0.12f, 0.12f}, 6, 3);
  rig.parts.push_back({out.part("title-bomb", bomb), -1, {0, -2.2f, 20}});
  // Behind the letters: a day sky over the forest's green hills.
  Mesh setting;
  sky(setting, kTitleSky, 40, 45, -35, 6);
  Material hills = glow(shade(artkit::worlds()[0].floor, 0.8f));
  hills.twoSided = true;
  for (int k = 0; k < 7; ++k) {
    const f32 x = -42 + 14.0f * k, top = 1.5f - 2.5f * ((k * 3) % 4) / 3.0f;
    quad(setting, hills, {x - 10, 5, 39.5f}, {x - 1, top, 39.5f}, {x + 1, top, 39.5f}, {x + 10, 5, 39.5f}, {0, 0, -1});
  }
  sky(setting, {artkit::worlds()[0].floor, shade(artkit::worlds()[0].floor, 0.5f)}, 39, 45, 4, 35);
  rig.parts.push_back({out.part("title-setting", setting), -1, {0, 0, 0}});
  constexpr u32 kTitle = 0x67ab645b;
  rig.sequences = {{kTitle, 0, 2.5f, false}};
  rig.duration = 2.8f;
  rig.pose = [n = word.size()](f32 t, std::vector<PartPose>& p, std::vector<V3>&) {
    for (size_t i = 0; i < n; ++i) {
      const f32 start = 0.12f * i, u = std::min(1.0f, std::max(0.0f, (t - start) / 0.5f));
      // A fall with one small bounce.
      const f32 fall = u < 0.7f ? 1 - (u / 0.7f) * (u / 0.7f) : 0.12f * std::sin(kPi * (u - 0.7f) / 0.3f);
      p[i].move.y = -6 * fall;
      p[i].hidden = t < start;
    }
    const f32 b = ease(t, 1.3f, 2.1f);
    p[n].move.x = 8 * (1 - b);
    p[n].turn.z = 0.25f * std::sin(6 * t) * (1 - b) + 0.1f * std::sin(3 * t);
    p[n].size = V3{1, 1, 1} * (1 + 0.12f * std::max(0.0f, std::sin(8 * t)) * b);
  };
  out.sprite(0xa000fa21, "title", rig);
}

// The second title model: the eight figures waving on a round stage before
// a big bomb, and the camera's path as check points 0 (the camera) and 1
// (a point it looks toward), flying in from high up to the front.
void titlePath(Output& out) {
  Mesh stage;
  cylinder(stage, colour(0.3f, 0.55f, 0.9f), 0, -0.2f, 4.2f, 4.0f, 16);
  torus(stage, glow(1.0f, 0.85f, 0.2f), 4.05f, 0.08f, 16, 4, translate(0, -0.2f, 0));
  sphere(stage, shiny(colour(artkit::kBombBlack), 0.9f), {0, -2.2f, 2.8f}, {1.8f, 1.8f, 1.8f}, 12, 7);
  cylinder(stage, colour(0.6f, 0.45f, 0.25f), -3.8f, -4.6f, 0.15f, 0.15f, 6, translate(0, 0, 2.8f));
  sphere(stage, glow(1.0f, 0.8f, 0.2f), {0, -4.7f, 2.8f}, {0.3f, 0.3f, 0.3f}, 6, 3);
  // The stage stands on the forest's meadow under a day sky, ringed by trees.
  skyDome(stage, kTitleSky, 30, artkit::worlds()[0].floor);
  Rig rig;
  rig.parts.push_back({out.part("title-stage", stage), -1, {0, 0, 0}});
  for (int k = 0; k < 12; ++k) {
    const f32 a = 2 * kPi * (k + 0.5f) / 12, r = 9.0f + 2.5f * (k % 3);
    const Mesh tree = decorationModel(0, k % 3);
    rig.parts.push_back({out.part("title-tree" + std::to_string(k % 3), tree), 0, {r * std::sin(a), 0, r * std::cos(a)}});
  }
  std::vector<Biped> bipeds;
  for (int i = 0; i < 8; ++i) {
    const FigureParts& f = figureParts(i);
    const f32 a = (static_cast<f32>(i) - 3.5f) * 0.32f;
    const int root = static_cast<int>(rig.parts.size());
    rig.parts.push_back({f.body, 0, {2.6f * std::sin(a), -0.2f, -2.6f * std::cos(a) + 1.2f}});
    rig.parts.push_back({f.head, root, {0, -0.53f, 0}});
    rig.parts.push_back({f.armL, root, {-0.2f, -0.47f, 0}});
    rig.parts.push_back({f.armR, root, {0.2f, -0.47f, 0}});
    rig.parts.push_back({f.legL, root, {-0.08f, -0.26f, 0}});
    rig.parts.push_back({f.legR, root, {0.08f, -0.26f, 0}});
    bipeds.push_back({root, root + 1, root + 2, root + 3, root + 4, root + 5});
  }
  rig.markers = {{0, -1, {}}, {1, -1, {}}};
  constexpr u32 kPath = 0x8534c530;
  rig.sequences = {{kPath, 0, 4.0f, false}};
  rig.duration = 4.3f;
  rig.step = 0.04f;
  rig.pose = [bipeds](f32 t, std::vector<PartPose>& p, std::vector<V3>& m) {
    const f32 u = ease(t, 0, 4.0f);
    for (size_t i = 0; i < bipeds.size(); ++i) {
      const f32 a = (static_cast<f32>(i) - 3.5f) * 0.32f;
      p[bipeds[i].body].turn.y = -a;  // facing the middle of the front
      p[bipeds[i].armL].turn.z = 0.12f;
      p[bipeds[i].armR].turn.z = -0.12f;
      const f32 w = std::fmod(t + 0.13f * i, 1.0f);
      poseFigure(bipeds[i], i % 2 ? figure::kIntroWave : figure::kCheerJump, i % 2 ? w : std::fmod(w / 1.5f + 0.2f, 1.0f), p);
    }
    // From high and far to the side, round to the front, close and low.
    const f32 angle = -1.4f * (1 - u), radius = 16 - 9 * u, height = -9 + 6.8f * u;
    const V3 eye = {radius * std::sin(angle), height, -radius * std::cos(angle)};
    const V3 target = {0, -0.9f, 0.5f};
    m[0] = eye;
    m[1] = eye + normalised(target - eye);
  };
  out.sprite(0xa000f008, "title-path", rig);
}

Mesh smallBomb(f32 r) {
  Mesh m;
  sphere(m, shiny(colour(artkit::kBombBlack), 0.8f), {0, 0, 0}, {r, r, r}, 8, 5);
  m.materials[0].emissive = {0.08f, 0.08f, 0.14f};
  cylinder(m, colour(0.6f, 0.45f, 0.25f), -r * 0.9f, -r * 1.35f, r * 0.12f, r * 0.12f, 5, {}, false);
  sphere(m, glow(1.0f, 0.75f, 0.15f), {0, -r * 1.45f, 0}, V3{0.2f, 0.2f, 0.2f} * r, 5, 3);
  return m;
}

// The menu backdrop: a night sky in a smooth ramp with bombs drifting at the sides,
// which fly in during the opening and then bob.
void menuBackdrop(Output& out) {
  Mesh back;
  sky(back, {{0.05f, 0.06f, 0.2f}, {0.08f, 0.08f, 0.28f}, {0.12f, 0.1f, 0.34f}, {0.18f, 0.11f, 0.38f},
             {0.26f, 0.12f, 0.4f}, {0.36f, 0.14f, 0.4f}},
      4.5f, 9, -6.5f, 6.5f);
  // The stars lie flat on the sky, just in front of it: behind everything
  // the menus draw.
  Material star = glow(1, 1, 0.85f);
  star.twoSided = true;
  for (int k = 0; k < 14; ++k) {
    const f32 x = -8 + 16 * ((k * 37) % 97) / 97.0f, y = -6 + 12 * ((k * 53) % 89) / 89.0f, r = 0.06f;
    quad(back, star, {x, y - r, 4.49f}, {x + r, y, 4.49f}, {x, y + r, 4.49f}, {x - r, y, 4.49f}, {0, 0, -1});
  }
  const u32 backdrop = out.part("menu-sky", back), bomb = out.part("menu-bomb", smallBomb(0.45f));
  Rig rig;
  rig.parts.push_back({backdrop, -1, {0, 0, 0}});
  const V3 spots[6] = {{-4.6f, -2.2f, 3.5f}, {-5.2f, 0.6f, 3.8f}, {-4.2f, 2.8f, 3.4f},
                       {4.6f, -2.6f, 3.6f}, {5.0f, 0.4f, 3.5f},  {4.4f, 2.6f, 3.8f}};
  for (const V3& s : spots) rig.parts.push_back({bomb, -1, s});
  constexpr u32 kOpening = 0x9102740e, kLoop = 0xc89ad6d7;
  rig.sequences = {{kOpening, 0, 1.5f, false}, {kLoop, 2.0f, 6.0f, true}};
  rig.duration = 6.3f;
  rig.pose = [](f32 t, std::vector<PartPose>& p, std::vector<V3>&) {
    const f32 in = t < 2.0f ? ease(t, 0, 1.5f) : 1;
    const f32 phase = t < 2.0f ? 0 : (t - 2.0f) / 4.0f;  // one loop
    for (int k = 1; k <= 6; ++k) {
      const f32 side = k <= 3 ? -1.0f : 1.0f;
      p[k].move.x = side * 6 * (1 - in);
      p[k].move.y = 0.25f * std::sin(2 * kPi * (phase + 0.17f * k));
      p[k].turn.z = 0.3f * std::sin(2 * kPi * (phase + 0.29f * k));
      p[k].turn.y = 2 * kPi * phase * (k % 2 ? 1 : -1);
    }
  };
  out.sprite(0xa000fb60, "menu-backdrop", rig);
}

// A world intro: a little diorama of the world around the figure, which
// stands at the model's (0, -0.5, 0) at a tenth of its size; the pieces pop
// up during the first sequence and sway during the second.
void intro(Output& out, u32 id, const std::string& name, int world) {
  const bool finale = world < 0;
  const artkit::WorldLook& look = artkit::worlds()[finale ? 3 : world];
  Mesh ground;
  cylinder(ground, colour(finale ? Rgb{0.95f, 0.85f, 0.4f} : look.floor), -0.5f, -0.52f, 2.5f, 2.5f, 16, {}, true, false);
  const std::vector<Rgb> bands = finale ? std::vector<Rgb>{{0.1f, 0.05f, 0.25f}, {0.25f, 0.08f, 0.35f}, {0.5f, 0.15f, 0.35f}}
                                 : world == 0 ? std::vector<Rgb>{{0.45f, 0.7f, 1.0f}, {0.6f, 0.8f, 1.0f}, {0.8f, 0.9f, 1.0f}}
                                 : world == 1 ? std::vector<Rgb>{{0.02f, 0.02f, 0.1f}, {0.05f, 0.05f, 0.2f}, {0.1f, 0.08f, 0.3f}}
                                 : world == 2 ? std::vector<Rgb>{{0.55f, 0.7f, 0.95f}, {0.75f, 0.85f, 1.0f}, {0.92f, 0.96f, 1.0f}}
                                              : std::vector<Rgb>{{1.0f, 0.75f, 0.8f}, {1.0f, 0.85f, 0.7f}, {1.0f, 0.95f, 0.8f}};
  sky(ground, bands, 2.6f, 4, -3.5f, -0.5f);
  Rig rig;
  rig.parts.push_back({out.part(name + "-ground", ground), -1, {0, 0, 0}});
  // The pieces: the world's decorations (or, at the end, the crown on a
  // podium among bombs), scaled down around the figure.
  const int first = static_cast<int>(rig.parts.size());
  const V3 spots[6] = {{-0.45f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.6f}, {-0.9f, -0.5f, 1.2f},
                       {0.95f, -0.5f, 1.3f},  {-0.2f, -0.5f, 1.6f}, {0.35f, -0.5f, 1.9f}};
  if (finale) {
    Mesh podium;
    box(podium, colour(0.85f, 0.2f, 0.2f), {-0.15f, -0.18f, -0.15f}, {0.15f, 0, 0.15f});
    Mesh crown;
    cylinder(crown, shiny(colour(artkit::kGold), 0.8f), 0, -0.1f, 0.1f, 0.11f, 10, {}, false);
    for (int k = 0; k < 5; ++k)
      cylinder(crown, shiny(colour(artkit::kGold), 0.8f), -0.1f, -0.2f, 0.03f, 0, 4, translate(0.1f * std::sin(k * 1.2566f), 0, 0.1f * std::cos(k * 1.2566f)));
    rig.parts.push_back({out.part(name + "-podium", podium), -1, spots[1]});
    rig.parts.push_back({out.part(name + "-crown", crown), -1, spots[1] + V3{0, -0.2f, 0}});
    const u32 bomb = out.part(name + "-bomb", smallBomb(0.1f));
    for (int k : {0, 2, 3, 4, 5}) rig.parts.push_back({bomb, -1, spots[k] + V3{0, -0.1f, 0}});
  } else {
    for (int k = 0; k < 6; ++k) {
      const Mesh piece = decorationModel(world, k == 4 ? 0 : k);
      rig.parts.push_back({out.part(name + "-piece" + std::to_string(k), piece), -1, spots[k]});
    }
  }
  constexpr u32 kFirst = 0xd5f500b3, kSecond = 0x5099d1ac;
  rig.sequences = {{kFirst, 0, 2.5f, false}, {kSecond, 3.0f, 6.0f, false}};
  rig.duration = 6.3f;
  const int count = static_cast<int>(rig.parts.size());
  rig.pose = [first, count, finale](f32 t, std::vector<PartPose>& p, std::vector<V3>&) {
    for (int k = first; k < count; ++k) {
      const f32 start = 0.25f * (k - first);
      const f32 pop = t >= 3.0f ? 1 : ease(t, start, start + 0.5f);
      const f32 sway = t >= 3.0f ? std::sin(2 * kPi * (t - 3.0f) / 1.5f + k) : 0;
      p[k].size = V3{1, 1, 1} * (0.3f * pop);
      p[k].hidden = pop <= 0.01f;
      p[k].turn.z = 0.06f * sway;
      if (finale) {
        p[k].size = V3{1, 1, 1} * pop;
        p[k].turn.y = t * (k % 2 ? 1.5f : -1.2f);
      }
    }
  };
  out.sprite(id, name, rig);
}

}  // namespace

void makeScenes(Output& out) {
  title(out);
  titlePath(out);
  menuBackdrop(out);
  for (int w = 0; w < 4; ++w) intro(out, 0xa000fc41 + w, "intro" + std::to_string(w), w);
  intro(out, 0xa000fc45, "ending", -1);
}

}  // namespace modelgen
