// artkit: what the model, texture and sound generators share: the colours of
// the figures, worlds and teams, the flat symbols of the items (drawn as
// icons and extruded as models), and the ids of textures and palettes.
#pragma once

#include <array>
#include <cmath>
#include <vector>

#include "base/types.h"

namespace artkit {

struct Rgb {
  f32 r, g, b;
};

// ------------------------------------------------------------------ ids

// Palettes 0xFFFF0400 + n: 1..4 the worlds, 5 everything shared.
constexpr u8 kWorldPalette[4] = {1, 2, 3, 4};
constexpr u8 kCommonPalette = 5;

// Textures (0x50000000 - 0x51FFFFFF).
constexpr u32 worldTexture(int world, int kind) { return 0x50000000u + world * 0x100u + kind; }
enum WorldTexture { kFloor = 0, kFloorGrid = 1, kWallSide = 2, kWallTop = 3, kBlock = 4, kRamp = 5, kGround = 6 };
constexpr u32 kIceTexture = 0x50001000;
constexpr u32 kBlockSpecialTexture = 0x50001001;
constexpr u32 iconTexture(int n) { return 0x50002000u + n; }  // 0..13 items, 14 crown, 15 auto-lay
constexpr u32 portraitTexture(int figure) { return 0x50003000u + figure; }
// Global texture animations 0x8000ss00 + frame.
constexpr u32 kConveyorSlot = 0x31, kTeleporterSlot = 0x32;
constexpr int kAnimationFrames = 8;
constexpr u32 globalAnimation(u32 slot) { return 0x800000ffu | slot << 8; }
constexpr u32 globalFrame(u32 slot, int frame) { return 0x80000000u | slot << 8 | static_cast<u32>(frame); }

// ------------------------------------------------------------------ colours

// The eight figures: main colour and a second one, and their headgear.
struct FigureLook {
  Rgb main, second;
  const char* headgear;
};
inline const std::array<FigureLook, 8>& figures() {
  static const std::array<FigureLook, 8> f = {{
      {{0.90f, 0.12f, 0.10f}, {0.95f, 0.95f, 0.95f}, "cap"},
      {{0.12f, 0.30f, 0.92f}, {0.85f, 0.85f, 0.90f}, "helmet"},
      {{0.15f, 0.75f, 0.20f}, {0.98f, 0.85f, 0.20f}, "bow"},
      {{0.98f, 0.85f, 0.10f}, {0.20f, 0.20f, 0.25f}, "antenna"},
      {{0.95f, 0.95f, 0.95f}, {0.30f, 0.55f, 0.95f}, "hat"},
      {{0.14f, 0.14f, 0.17f}, {0.95f, 0.20f, 0.20f}, "headband"},
      {{0.98f, 0.52f, 0.08f}, {0.45f, 0.25f, 0.10f}, "ears"},
      {{0.58f, 0.20f, 0.82f}, {0.90f, 0.80f, 0.95f}, "hood"},
  }};
  return f;
}
constexpr Rgb kSkin = {0.98f, 0.80f, 0.62f};
constexpr Rgb kDark = {0.08f, 0.07f, 0.09f};

// Team markers: hues far from every world's floor.
constexpr Rgb kTeams[4] = {{1.0f, 0.15f, 0.15f}, {0.15f, 0.45f, 1.0f}, {1.0f, 0.85f, 0.1f}, {0.95f, 0.2f, 0.9f}};

// A world's colours: floor light and dark, wall, wall rim, block, block
// trim, accent.
struct WorldLook {
  Rgb floor, floorDark, wall, wallRim, block, blockTrim, accent, ground;
};
inline const std::array<WorldLook, 4>& worlds() {
  static const std::array<WorldLook, 4> w = {{
      // forest: moss and leaf greens, bark browns, mushroom red
      {{0.45f, 0.68f, 0.28f}, {0.36f, 0.58f, 0.22f}, {0.16f, 0.40f, 0.14f}, {0.28f, 0.55f, 0.20f},
       {0.86f, 0.66f, 0.38f}, {0.55f, 0.36f, 0.16f}, {0.85f, 0.15f, 0.12f}, {0.30f, 0.45f, 0.18f}},
      // neon maze: night blue floor, cyan and magenta walls, yellow dots
      {{0.10f, 0.12f, 0.32f}, {0.07f, 0.08f, 0.24f}, {0.10f, 0.80f, 0.90f}, {0.60f, 1.00f, 1.00f},
       {0.92f, 0.20f, 0.80f}, {1.00f, 0.70f, 0.95f}, {1.00f, 0.92f, 0.20f}, {0.04f, 0.04f, 0.12f}},
      // ice: white and pale blue, deep blue shadows
      {{0.86f, 0.93f, 0.98f}, {0.74f, 0.85f, 0.95f}, {0.45f, 0.68f, 0.92f}, {0.98f, 0.99f, 1.00f},
       {0.62f, 0.86f, 0.95f}, {0.22f, 0.40f, 0.75f}, {0.20f, 0.35f, 0.80f}, {0.92f, 0.95f, 1.00f}},
      // toys: primary red, yellow, blue on cream
      {{0.97f, 0.92f, 0.78f}, {0.90f, 0.84f, 0.68f}, {0.20f, 0.40f, 0.90f}, {0.95f, 0.20f, 0.15f},
       {0.92f, 0.18f, 0.18f}, {1.00f, 0.85f, 0.15f}, {0.15f, 0.70f, 0.30f}, {0.60f, 0.75f, 0.95f}},
  }};
  return w;
}

// ------------------------------------------------------------------ symbols

// A flat symbol in the unit square (x right, y down, both -0.5 .. 0.5): shapes
// drawn in order, each a simple polygon in one colour.
struct P2 {
  f32 x, y;
};
struct Shape {
  std::vector<P2> points;
  Rgb colour;
};
using Symbol = std::vector<Shape>;

inline std::vector<P2> ellipse(f32 cx, f32 cy, f32 rx, f32 ry, int n = 14, f32 from = 0, f32 to = 6.2831853f) {
  std::vector<P2> p;
  const bool whole = to - from > 6.28f;
  for (int i = 0; i < n + (whole ? 0 : 1); ++i) {
    const f32 a = from + (to - from) * i / n;
    p.push_back({cx + rx * std::sin(a), cy - ry * std::cos(a)});
  }
  return p;
}
inline std::vector<P2> rect(f32 x0, f32 y0, f32 x1, f32 y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

constexpr Rgb kBombBlack = {0.16f, 0.16f, 0.22f};
constexpr Rgb kFlameOrange = {1.0f, 0.55f, 0.05f};
constexpr Rgb kFlameYellow = {1.0f, 0.9f, 0.3f};
constexpr Rgb kWhite = {0.97f, 0.97f, 0.97f};
constexpr Rgb kRed = {0.92f, 0.12f, 0.15f};
constexpr Rgb kGreen = {0.2f, 0.8f, 0.25f};
constexpr Rgb kBlue = {0.2f, 0.45f, 0.95f};
constexpr Rgb kGold = {1.0f, 0.8f, 0.1f};

// The symbol of item kind 0..13, 14 the crown, 15 auto-lay.
inline Symbol itemSymbol(int kind) {
  switch (kind) {
    case 0:  // one bomb more: a bomb with a plus
      return {{ellipse(-0.06f, 0.06f, 0.3f, 0.3f), kBombBlack},
              {rect(-0.1f, -0.33f, 0.02f, -0.2f), {0.6f, 0.45f, 0.25f}},
              {{{0.18f, -0.44f}, {0.46f, -0.44f}, {0.46f, -0.16f}, {0.18f, -0.16f}}, kGreen},
              {rect(0.28f, -0.42f, 0.36f, -0.18f), kWhite},
              {rect(0.2f, -0.34f, 0.44f, -0.26f), kWhite}};
    case 1:  // more range: a flame
      return {{{{0.0f, -0.46f}, {0.12f, -0.2f}, {0.3f, -0.02f}, {0.32f, 0.2f}, {0.16f, 0.4f}, {-0.16f, 0.4f},
                {-0.32f, 0.2f}, {-0.28f, -0.05f}, {-0.12f, -0.18f}},
               kFlameOrange},
              {{{0.0f, -0.1f}, {0.14f, 0.08f}, {0.14f, 0.26f}, {0.0f, 0.36f}, {-0.14f, 0.26f}, {-0.12f, 0.06f}},
               kFlameYellow}};
    case 2:  // speed: a running shoe
      return {{{{-0.38f, -0.22f}, {-0.05f, -0.22f}, {0.02f, 0.0f}, {0.34f, 0.06f}, {0.44f, 0.18f}, {0.42f, 0.28f},
                {-0.4f, 0.28f}},
               {0.2f, 0.55f, 0.95f}},
              {rect(-0.42f, 0.24f, 0.44f, 0.34f), kWhite},
              {rect(-0.3f, -0.12f, -0.1f, -0.06f), kWhite}};
    case 3:  // remote trigger: a detonator box with a plunger
      return {{rect(-0.32f, -0.02f, 0.32f, 0.38f), {0.85f, 0.15f, 0.12f}},
              {rect(-0.05f, -0.34f, 0.05f, -0.02f), {0.7f, 0.7f, 0.75f}},
              {rect(-0.24f, -0.42f, 0.24f, -0.32f), {0.75f, 0.75f, 0.8f}},
              {rect(-0.2f, 0.1f, 0.2f, 0.18f), kGold}};
    case 4:  // shield
      return {{{{-0.36f, -0.38f}, {0.36f, -0.38f}, {0.34f, 0.05f}, {0.0f, 0.44f}, {-0.34f, 0.05f}},
               {0.2f, 0.5f, 0.95f}},
              {{{-0.2f, -0.26f}, {0.2f, -0.26f}, {0.19f, 0.0f}, {0.0f, 0.26f}, {-0.19f, 0.0f}}, {0.85f, 0.92f, 1.0f}}};
    case 5:  // kick: a boot, sole forward
      return {{{{-0.2f, -0.44f}, {0.08f, -0.44f}, {0.1f, 0.02f}, {0.38f, 0.08f}, {0.44f, 0.3f}, {-0.24f, 0.3f}},
               {0.55f, 0.3f, 0.12f}},
              {rect(-0.26f, 0.26f, 0.46f, 0.38f), kBombBlack},
              {rect(-0.24f, -0.44f, 0.12f, -0.34f), {0.8f, 0.55f, 0.25f}}};
    case 6: {  // heart
      std::vector<P2> h;
      for (int i = 0; i < 24; ++i) {
        const f32 t = 6.2831853f * i / 24;
        h.push_back({0.026f * 16 * std::pow(std::sin(t), 3.0f),
                     -0.026f * (13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)) + 0.04f});
      }
      return {{h, {0.95f, 0.15f, 0.3f}}};
    }
    case 7: {  // ghost: walk through blocks
      std::vector<P2> g = ellipse(0, -0.08f, 0.32f, 0.32f, 10, -1.5708f, 1.5708f);
      g.push_back({0.32f, 0.42f});
      g.push_back({0.16f, 0.3f});
      g.push_back({0.0f, 0.42f});
      g.push_back({-0.16f, 0.3f});
      g.push_back({-0.32f, 0.42f});
      return {{g, {0.92f, 0.94f, 1.0f}},
              {ellipse(-0.12f, -0.1f, 0.06f, 0.09f, 8), kBombBlack},
              {ellipse(0.12f, -0.1f, 0.06f, 0.09f, 8), kBombBlack}};
    }
    case 8:  // slow motion: a snail
      return {{{{-0.46f, 0.3f}, {0.3f, 0.3f}, {0.4f, 0.1f}, {0.44f, -0.2f}, {0.36f, -0.2f}, {0.3f, 0.04f},
                {-0.4f, 0.2f}},
               {0.75f, 0.85f, 0.35f}},
              {ellipse(-0.06f, 0.0f, 0.28f, 0.28f, 14), {0.7f, 0.4f, 0.15f}},
              {ellipse(-0.06f, 0.0f, 0.14f, 0.14f, 10), {0.95f, 0.7f, 0.35f}},
              {ellipse(-0.06f, 0.0f, 0.05f, 0.05f, 6), {0.7f, 0.4f, 0.15f}}};
    case 9:  // extra life: a little figure's head with a plus
      return {{ellipse(-0.08f, 0.08f, 0.3f, 0.3f), {0.98f, 0.8f, 0.62f}},
              {ellipse(-0.08f, -0.12f, 0.3f, 0.12f, 12, -1.5708f, 1.5708f), kRed},
              {ellipse(-0.18f, 0.08f, 0.04f, 0.06f, 6), kBombBlack},
              {ellipse(0.02f, 0.08f, 0.04f, 0.06f, 6), kBombBlack},
              {rect(0.28f, -0.44f, 0.36f, -0.16f), kGreen},
              {rect(0.18f, -0.34f, 0.46f, -0.26f), kGreen}};
    case 10:  // invert controls: two swapped arrows
      return {{{{-0.44f, -0.18f}, {-0.14f, -0.4f}, {-0.14f, -0.26f}, {0.4f, -0.26f}, {0.4f, -0.1f}, {-0.14f, -0.1f},
                {-0.14f, 0.04f}},
               {0.95f, 0.35f, 0.85f}},
              {{{0.44f, 0.2f}, {0.14f, 0.42f}, {0.14f, 0.28f}, {-0.4f, 0.28f}, {-0.4f, 0.12f}, {0.14f, 0.12f},
                {0.14f, -0.02f}},
               {0.3f, 0.85f, 0.95f}}};
    case 11:  // fast monsters: lightning
      return {{{{0.1f, -0.46f}, {0.3f, -0.46f}, {0.08f, -0.08f}, {0.28f, -0.08f}, {-0.16f, 0.46f}, {-0.04f, 0.04f},
                {-0.24f, 0.04f}},
               {1.0f, 0.88f, 0.1f}}};
    case 12:  // throw: a glove
      return {{ellipse(0.0f, 0.02f, 0.28f, 0.3f, 14), kWhite},
              {rect(-0.3f, -0.42f, -0.06f, -0.1f), kWhite},
              {{{0.22f, -0.16f}, {0.42f, -0.3f}, {0.46f, -0.18f}, {0.28f, 0.02f}}, kWhite},
              {rect(-0.22f, 0.26f, 0.22f, 0.42f), kRed}};
    case 13: {  // random: a question mark
      std::vector<P2> hook = ellipse(0.0f, -0.14f, 0.26f, 0.24f, 10, -1.9f, 2.4f);
      const std::vector<P2> inner = ellipse(0.0f, -0.14f, 0.12f, 0.11f, 10, -1.9f, 2.4f);
      hook.insert(hook.end(), inner.rbegin(), inner.rend());
      const Rgb pink = {0.95f, 0.3f, 0.85f};
      return {{hook, pink}, {rect(-0.07f, -0.02f, 0.07f, 0.2f), pink}, {ellipse(0.0f, 0.34f, 0.08f, 0.08f, 8), pink}};
    }
    case 14:  // crown
      return {{{{-0.42f, 0.3f}, {-0.42f, -0.3f}, {-0.2f, -0.02f}, {0.0f, -0.4f}, {0.2f, -0.02f}, {0.42f, -0.3f},
                {0.42f, 0.3f}},
               kGold},
              {ellipse(0.0f, 0.12f, 0.07f, 0.07f, 8), kRed}};
    default:  // auto-lay: three bombs in a row with an A
      return {{ellipse(-0.26f, 0.18f, 0.18f, 0.18f, 10), kBombBlack},
              {ellipse(0.0f, 0.18f, 0.18f, 0.18f, 10), kBombBlack},
              {ellipse(0.26f, 0.18f, 0.18f, 0.18f, 10), kBombBlack},
              {{{0.0f, -0.46f}, {0.2f, -0.04f}, {0.08f, -0.04f}, {0.0f, -0.24f}, {-0.08f, -0.04f}, {-0.2f, -0.04f}},
               kGold}};
  }
}

}  // namespace artkit
