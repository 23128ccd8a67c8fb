// Gameplay objects: the explosion and its flame arms, the items, the crown,
// the level exit, the teleporter pad, the conveyor belt, the ice tile, the
// turnstile, the special block and its debris, and the monsters' bombs.
#include <cmath>
#include <string>

#include "tools/modelgen/content.h"
#include "tools/modelgen/timeline.h"

namespace modelgen {

namespace {

using artkit::Rgb;

const Rgb kFireCore = {1.0f, 0.97f, 0.75f}, kFireMid = {1.0f, 0.72f, 0.15f}, kFireOuter = {1.0f, 0.4f, 0.05f};
const Rgb kSmokeDark = {0.28f, 0.26f, 0.25f}, kSmokeLight = {0.45f, 0.43f, 0.41f};

// A ball of fire or smoke: mostly self-lit, with a share of its colour lit
// as well so that the light rounds it off. The level light is strong enough
// to whiten anything fully lit, so smoke takes only a small lit share and
// stays grey. Opaque, since see-through untextured faces come out nearly
// white in the software driver.
Mesh puff(const Rgb& c, f32 litShare, int seg, int rings) {
  Material m;
  m.emissive = {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f};
  m.colour = {c.r * litShare, c.g * litShare, c.b * litShare};
  Mesh mesh;
  sphere(mesh, m, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, seg, rings);
  return mesh;
}
Mesh firePuff(const Rgb& c, int seg, int rings) { return puff(c, 0.45f, seg, rings); }
Mesh smokePuff(const Rgb& c) { return puff(c, 0.2f, 7, 4); }

// How far a ball of diameter inner must rise out of the centre of one of
// diameter outer to show as a bright disc on top of it (y points down).
f32 rise(f32 outer, f32 inner) { return -(0.5f * (outer - inner) + 0.06f * outer); }

// The explosion centre: a lumpy fireball (a ball and four lumps around it,
// red-orange outside, yellow inside, a white-hot core on top) swells in 0.1 s
// to about 0.9 of a cell and flickers while it holds; then the core, the
// yellow and the red go out one after another while dark and light puffs of
// smoke billow up around them and drift apart, gone by the end.
void explosion(Output& out) {
  const u32 outer = out.part("fire-outer", firePuff(kFireOuter, 8, 5)),
            mid = out.part("fire-mid", firePuff(kFireMid, 8, 5)),
            core = out.part("fire-core", firePuff(kFireCore, 6, 4)),
            dark = out.part("smoke-dark", smokePuff(kSmokeDark)),
            light = out.part("smoke-light", smokePuff(kSmokeLight));
  constexpr int kLumps = 4, kSmokes = 5;
  constexpr f32 kCentre = -0.1f;
  Rig rig;
  rig.parts = {{outer, -1, {0, kCentre, 0}}, {mid, -1, {0, kCentre, 0}}, {core, -1, {0, kCentre, 0}}};
  for (int k = 0; k < kLumps; ++k) {
    const f32 a = 1.5708f * k + 0.6f;
    rig.parts.push_back({outer, -1, {0.22f * std::cos(a), kCentre, 0.22f * std::sin(a)}});
  }
  for (int k = 0; k < kSmokes; ++k) {
    const f32 a = 1.2566f * k;
    rig.parts.push_back({k % 2 ? light : dark, -1, {0.18f * std::cos(a), kCentre - 0.1f, 0.18f * std::sin(a)}});
  }
  rig.sequences = {{kFuse, 0, kExplosionEnd, false}};
  rig.duration = kExplosionEnd + 0.2f;
  rig.step = 0.04f;
  rig.pose = [](f32 t, std::vector<PartPose>& p, std::vector<V3>&) {
    const f32 u = t / kExplosionEnd;
    const f32 swell = ease(t, 0, 0.1f);
    auto flicker = [t](f32 phase) { return 1 + 0.07f * std::sin(t * 70 + phase); };
    auto show = [&p](int i, f32 size, V3 stretch = {1, 1, 1}) {
      p[i].size = stretch * size;
      p[i].hidden = size <= 0.02f;
    };
    // The fire goes out from the inside: white, then yellow, then red.
    const f32 outerSize = 0.8f * swell * flicker(0) * (1 - ease(u, 0.55f, 0.9f));
    const f32 midSize = 0.6f * swell * flicker(2) * (1 - ease(u, 0.5f, 0.8f));
    const f32 coreSize = 0.38f * swell * flicker(4) * (1 - ease(u, 0.42f, 0.65f));
    show(0, outerSize);
    show(1, midSize);
    p[1].move.y = rise(outerSize, midSize);
    show(2, coreSize);
    p[2].move.y = p[1].move.y + rise(midSize, coreSize);
    for (int k = 0; k < kLumps; ++k) show(3 + k, 0.45f * swell * flicker(1.3f * k + 1) * (1 - ease(u, 0.5f, 0.85f)));
    // Smoke billows from under the fire, rises and spreads, and thins away.
    for (int k = 0; k < kSmokes; ++k) {
      const f32 start = 0.38f + 0.04f * k, grow = ease(u, start, start + 0.3f);
      const int i = 3 + kLumps + k;
      show(i, (0.35f + 0.3f * grow) * grow * (1 - ease(u, 0.8f + 0.03f * k, 1.0f)), {1, 0.8f, 1});
      p[i].move = {0.25f * grow * std::cos(1.2566f * k), -0.35f * grow, 0.25f * grow * std::sin(1.2566f * k)};
    }
  };
  out.sprite(0xa000fa0f, "explosion", rig);
}

// A flame arm of n cells along +x: overlapping puffs at every half cell
// (red-orange with a yellow heart on top, the heart larger near the centre)
// that appear as the reach t x 1.98 n / E passes them (full at half the
// end), flicker each at its own beat, and shrink away over the last quarter.
void flames(Output& out) {
  const u32 outer = out.part("flame-outer", firePuff(kFireOuter, 6, 4)),
            inner = out.part("flame-inner", firePuff(kFireMid, 6, 3));
  for (int n = 1; n <= 8; ++n) {
    Rig rig;
    const int puffs = 2 * n;
    for (int k = 0; k < puffs; ++k) {
      const f32 x = 0.5f * (k + 1);
      const f32 side = k % 2 ? 0.04f : -0.04f;  // a slight zigzag: puffs, not a bar
      rig.parts.push_back({outer, -1, {x, -0.3f, side}});
      rig.parts.push_back({inner, -1, {x, -0.3f, side}});
    }
    rig.sequences = {{kBurn, 0, kFlameEnd, false}};
    rig.duration = kFlameEnd + 0.2f;
    rig.step = 0.03f;
    rig.pose = [n, puffs](f32 t, std::vector<PartPose>& p, std::vector<V3>&) {
      const f32 reach = t * 1.98f * n / kFlameEnd;
      const f32 end = 1 - ease(t, 0.75f * kFlameEnd, kFlameEnd);
      for (int k = 0; k < puffs; ++k) {
        const f32 x = 0.5f * (k + 1);
        const f32 grow = std::min(1.0f, std::max(0.0f, (reach - x + 0.5f) / 0.5f));
        const f32 flicker = 1 + 0.12f * std::sin(t * 50 + k * 1.7f);
        const f32 near = 1 - x / (n + 0.5f);  // 1 at the centre, small at the tip
        const f32 s = grow * end * flicker * (k % 2 ? 0.62f : 0.72f) * (0.8f + 0.25f * near);
        const f32 heart = s * (0.35f + 0.35f * near);
        p[2 * k].size = V3{1, 1, 1} * s;
        p[2 * k + 1].size = V3{1, 1, 1} * heart;
        p[2 * k + 1].move.y = rise(s, heart);
        p[2 * k].hidden = p[2 * k + 1].hidden = s < 0.02f;
      }
    };
    out.sprite(0xa000fa0f + n, "flame" + std::to_string(n), rig);
  }
}

// An item: a badge 0.5 across lifted 0.15 off the floor, its symbol extruded
// on top, lying face up. Its dark sides keep it apart from every floor; the
// top's shape and colour tell the good kinds (a round blue badge) from the
// bad ones (a magenta diamond) and the random one (a green star).
enum class ItemClass { good, bad, random };

ItemClass itemClass(int kind) {
  if (kind == 10 || kind == 11) return ItemClass::bad;  // inverted controls, fast monsters
  return kind == 13 ? ItemClass::random : ItemClass::good;
}

// The outline of the badge's shape at radius r, in the x-z plane.
std::vector<P2> itemOutline(ItemClass c, f32 r) {
  std::vector<P2> pts;
  const int corners = c == ItemClass::good ? 8 : (c == ItemClass::bad ? 4 : 10);
  for (int i = 0; i < corners; ++i) {
    const f32 a = kPi * 2 * i / corners;
    const f32 rr = c == ItemClass::random && i % 2 ? r * 0.62f : r;
    pts.push_back({rr * std::sin(a), -rr * std::cos(a)});
  }
  return pts;
}

Mesh itemModel(int kind) {
  Mesh m;
  const ItemClass c = itemClass(kind);
  const Rgb top = c == ItemClass::good ? Rgb{0.25f, 0.55f, 1.0f}
                                       : (c == ItemClass::bad ? Rgb{0.85f, 0.15f, 0.7f} : Rgb{0.2f, 0.8f, 0.3f});
  const f32 r = c == ItemClass::bad ? 0.265f : 0.25f;  // a diamond's corners reach as far as a disc's rim
  // Lying flat: the outline's y runs toward +z, its depth upward (-y).
  const Xf flat = rotateX(kPi / 2);
  extrude(m, colour(artkit::kDark), itemOutline(c, r), 0.15f, 0.225f, flat);
  if (c == ItemClass::good) {
    cylinder(m, shiny(colour(top), 0.4f), -0.226f, -0.236f, r * 0.86f, 0, 8, {}, false, true);
  } else {
    extrude(m, shiny(colour(top), 0.4f), itemOutline(c, r * 0.86f), 0.225f, 0.232f, flat);
  }
  const artkit::Symbol sym = artkit::itemSymbol(kind);
  int layer = 0;
  for (const artkit::Shape& s : sym) {
    // At most eight corners a shape: round shapes are sampled more coarsely.
    std::vector<P2> pts;
    const size_t step = (s.points.size() + 7) / 8;
    for (size_t i = 0; i < s.points.size(); i += step) pts.push_back({s.points[i].x * 0.42f, s.points[i].y * 0.42f});
    const f32 y = -0.24f - 0.012f * layer++;
    // The symbol's y (down in the icon) runs toward the item's +z, lying flat.
    extrude(m, shiny(colour(s.colour), 0.3f), pts, 0, 0.05f, translate(0, y, 0) * flat);
  }
  return m;
}

void items(Output& out) {
  for (int k = 0; k < 14; ++k) out.object(0xa000fb10 + k, "item" + std::to_string(k), itemModel(k));
  out.object(0xa0006051, "item-auto-lay", itemModel(15));
  // The crown: a gold band with points and a red jewel (the pickup and the
  // carrier's crown alike).
  Mesh crown;
  const Material gold = shiny(colour(artkit::kGold), 0.8f);
  cylinder(crown, gold, 0, -0.12f, 0.17f, 0.18f, 10, {}, false);
  for (int k = 0; k < 5; ++k)
    cylinder(crown, gold, -0.12f, -0.26f, 0.045f, 0, 4, translate(0.16f * std::sin(k * 1.2566f), 0, 0.16f * std::cos(k * 1.2566f)));
  sphere(crown, shiny(colour(artkit::kRed)), {0, -0.07f, 0.18f}, {0.04f, 0.04f, 0.03f}, 6, 3);
  Mesh lifted;
  lifted.add(crown, translate(0, -0.15f, 0));
  out.object(0xa000fb25, "crown", lifted);
}

// The exit: two posts with an arch and two doors that swing open.
void exitGate(Output& out) {
  Mesh frame, doorL, doorR;
  const Material stone = colour(0.75f, 0.62f, 0.4f), wood = colour(0.6f, 0.35f, 0.15f), gold = colour(artkit::kGold);
  box(frame, stone, {-0.5f, -0.95f, -0.12f}, {-0.36f, 0, 0.12f});
  box(frame, stone, {0.36f, -0.95f, -0.12f}, {0.5f, 0, 0.12f});
  box(frame, colour(0.85f, 0.2f, 0.15f), {-0.5f, -1.05f, -0.14f}, {0.5f, -0.92f, 0.14f});
  sphere(frame, glow(artkit::kGold), {0, -1.12f, 0}, {0.08f, 0.08f, 0.08f}, 6, 3);
  box(doorL, wood, {0, -0.85f, -0.04f}, {0.36f, 0, 0.04f});
  box(doorL, gold, {0.26f, -0.5f, -0.06f}, {0.32f, -0.4f, 0.06f});
  box(doorR, wood, {-0.36f, -0.85f, -0.04f}, {0, 0, 0.04f});
  box(doorR, gold, {-0.32f, -0.5f, -0.06f}, {-0.26f, -0.4f, 0.06f});
  Rig rig;
  rig.parts = {{out.part("exit-frame", frame), -1, {0, 0, 0}},
               {out.part("exit-door-l", doorL), -1, {-0.36f, 0, 0}},
               {out.part("exit-door-r", doorR), -1, {0.36f, 0, 0}}};
  constexpr u32 kClosed = 0x2bbc5d43, kOpening = 0xa47083a4, kOpen = 0x09b629c8, kClosing = 0x130181c4;
  rig.sequences = {{kClosed, 0, 1, true}, {kOpening, 1.5f, 2.3f, false}, {kOpen, 2.5f, 3.5f, true},
                   {kClosing, 4.0f, 4.8f, false}};
  rig.duration = 5.0f;
  rig.pose = [](f32 t, std::vector<PartPose>& p, std::vector<V3>&) {
    f32 open = 0;
    if (t >= 1.5f && t <= 2.3f) open = ease(t, 1.5f, 2.3f);
    if (t >= 2.5f && t <= 3.5f) open = 1;
    if (t >= 4.0f) open = 1 - ease(t, 4.0f, 4.8f);
    p[1].turn.y = -1.6f * open;
    p[2].turn.y = 1.6f * open;
  };
  out.sprite(0xa000fb30, "exit", rig);
}

// The teleporter pad: a glowing ring on a disc; idle it pulses gently, and
// activated it flashes a column of light.
void teleporter(Output& out) {
  Mesh pad, ring, beam;
  cylinder(pad, colour(0.35f, 0.35f, 0.45f), 0, -0.05f, 0.45f, 0.42f, 12);
  Material glowDisc = textured(artkit::globalAnimation(artkit::kTeleporterSlot));
  glowDisc.emissive = {1, 1, 1};
  glowDisc.colour = {0, 0, 0};
  quad(pad, glowDisc, {-0.38f, -0.055f, 0.38f}, {0.38f, -0.055f, 0.38f}, {0.38f, -0.055f, -0.38f},
       {-0.38f, -0.055f, -0.38f}, {0, -1, 0});
  torus(ring, glow(0.3f, 0.95f, 1.0f), 0.4f, 0.04f, 12, 4);
  cylinder(beam, glow(0.6f, 0.95f, 1.0f, 0.45f), 0, -1.2f, 0.35f, 0.3f, 10, {}, false);
  Rig rig;
  rig.parts = {{out.part("teleporter-pad", pad), -1, {0, 0, 0}},
               {out.part("teleporter-ring", ring), -1, {0, -0.08f, 0}},
               {out.part("teleporter-beam", beam), -1, {0, 0, 0}}};
  rig.sequences = {{0xdc24b515, 0, 1, false}, {0xb192ae5c, 1.5f, 2.3f, false}};
  rig.duration = 2.5f;
  rig.pose = [](f32 t, std::vector<PartPose>& p, std::vector<V3>&) {
    p[1].move.y = -0.04f * std::sin(2 * kPi * std::min(t, 1.0f));
    const bool active = t >= 1.5f;
    const f32 u = active ? (t - 1.5f) / 0.8f : 0;
    p[1].move.y -= active ? 0.9f * u : 0;
    p[1].size = V3{1, 1, 1} * (active ? 1 + 0.3f * u : 1);
    p[2].hidden = !active || u > 0.98f;
    p[2].opacity = active ? std::sin(kPi * u) : 0;
    p[2].size = {1, 0.3f + 0.7f * ease(u, 0, 0.3f), 1};
  };
  out.sprite(0xa000fa20, "teleporter", rig);
}

void floorPieces(Output& out) {
  // The conveyor belt: its stripes run toward local -z by the global
  // texture animation of slot 0x31.
  Mesh belt;
  Material stripes = textured(artkit::globalAnimation(artkit::kConveyorSlot));
  quad(belt, stripes, {-0.5f, -0.03f, 0.5f}, {0.5f, -0.03f, 0.5f}, {0.5f, -0.03f, -0.5f}, {-0.5f, -0.03f, -0.5f},
       {0, -1, 0}, 0, 0, 1, 1);
  box(belt, colour(0.5f, 0.5f, 0.55f), {-0.5f, -0.06f, -0.5f}, {-0.44f, 0, 0.5f});
  box(belt, colour(0.5f, 0.5f, 0.55f), {0.44f, -0.06f, -0.5f}, {0.5f, 0, 0.5f});
  out.object(0xa000fb23, "conveyor", belt);
  // Ice: a glossy tile over the floor.
  Mesh ice;
  quad(ice, shiny(textured(artkit::kIceTexture), 0.9f), {-0.5f, -0.01f, -0.5f}, {0.5f, -0.01f, -0.5f},
       {0.5f, -0.01f, 0.5f}, {-0.5f, -0.01f, 0.5f}, {0, -1, 0});
  out.object(0xa000fb22, "ice", ice);
  // The turnstile: a post and two arms along local +-x, one cell each.
  Mesh bar;
  const Material red = colour(0.9f, 0.2f, 0.15f), white = colour(0.95f, 0.95f, 0.95f);
  cylinder(bar, colour(0.5f, 0.5f, 0.55f), 0, -0.8f, 0.14f, 0.12f, 8);
  for (int side = -1; side <= 1; side += 2)
    for (int k = 0; k < 4; ++k) {
      const f32 x0 = side * (0.12f + 0.345f * k), x1 = side * (0.12f + 0.345f * (k + 1));
      box(bar, k % 2 ? white : red, {std::min(x0, x1), -0.6f, -0.07f}, {std::max(x0, x1), -0.46f, 0.07f});
    }
  out.object(0xa000fb24, "turnstile", bar);
  // The special block: a mossy, spotted block, and its debris.
  Mesh special;
  box(special, textured(artkit::kBlockSpecialTexture), {-0.45f, -0.75f, -0.45f}, {0.45f, 0, 0.45f});
  stillSprite(out, 0xa000fb21, "block-special", special);
  for (int k = 0; k < 3; ++k) {
    Mesh piece;
    const V3 h = k == 0 ? V3{0.1f, 0.2f, 0.1f} : (k == 1 ? V3{0.14f, 0.08f, 0.06f} : V3{0.07f, 0.22f, 0.07f});
    box(piece, textured(artkit::kBlockSpecialTexture), {-h.x, -h.y, -h.z}, {h.x, 0, h.z}, {}, true);
    out.object(0xa0006240 + k, "block-special-debris" + std::to_string(k), piece);
  }
}

void monsterBombs(Output& out) {
  Mesh snowball;  // thrown by the robot and the snowman
  sphere(snowball, colour(0.95f, 0.97f, 1.0f), {0, 0, 0}, {0.14f, 0.14f, 0.14f}, 8, 5);
  sphere(snowball, glow(1.0f, 0.5f, 0.1f), {0, -0.12f, 0}, {0.05f, 0.05f, 0.05f}, 6, 3);
  out.object(0xa0001020, "monster-bomb", snowball);
  Mesh spell;  // the wizard's: a glowing purple orb with a star
  sphere(spell, glow(0.7f, 0.3f, 1.0f, 0.85f), {0, 0, 0}, {0.14f, 0.14f, 0.14f}, 8, 5);
  sphere(spell, glow(1.0f, 0.95f, 0.6f), {0, 0, 0}, {0.06f, 0.06f, 0.06f}, 6, 3);
  out.object(0xa0001021, "wizard-bomb", spell);
}

}  // namespace

void makeGameplay(Output& out) {
  explosion(out);
  flames(out);
  items(out);
  exitGate(out);
  teleporter(out);
  floorPieces(out);
  monsterBombs(out);
}

}  // namespace modelgen
