// Overlay images (drawn in the overlay pass): rectangles in the x-y plane (+y
// down) centred on the origin, facing -z, self-lit and two-sided: the
// highlight frame, portraits, team bars, item icons and the inventory's
// empty cells. All are unit squares but the portraits and the team bars.
#include <string>

#include "tools/modelgen/content.h"

namespace modelgen {

namespace {

using artkit::Rgb;

Material flat(const Rgb& c) {
  Material m = glow(c);
  m.twoSided = true;
  return m;
}

// A rectangle at depth z (larger: further behind).
void panel(Mesh& m, const Material& mat, f32 x0, f32 y0, f32 x1, f32 y1, f32 z = 0) {
  quad(m, mat, {x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}, {0, 0, -1});
}

// A frame of bars `width` wide just inside the square's edge.
void frame(Mesh& m, const Material& mat, f32 half, f32 width, f32 z = 0) {
  panel(m, mat, -half, -half, half, -half + width, z);
  panel(m, mat, -half, half - width, half, half, z);
  panel(m, mat, -half, -half + width, -half + width, half - width, z);
  panel(m, mat, half - width, -half + width, half, half - width, z);
}

// The portraits' side: they are drawn at scale 8 on the set-up lines, which
// stand 3.5 apart, at 8 in the corners of the multiplayer display (1.9 from
// the screen's edge) and at 9 in the figure picker and the single-player
// display; 0.4 keeps every one of them whole and clear of its neighbours.
constexpr f32 kPortraitSide = 0.4f;
// The team bars' half width and height: at 10 x 4 on the set-up lines (3.5
// apart), at 5 x 3.5 left of the names of a team table (rows 2.25 apart, the
// names 2 to the bar's right) and at 10 x 2 under a display's counter, so
// that the bars stay apart and clear of the names.
constexpr f32 kTeamBarHalf[2] = {0.35f, 0.275f};

Mesh picture(u32 texture, f32 side = 1.0f) {
  Mesh m;
  Material mat = textured(texture, 0);
  mat.emissive = {1, 1, 1};
  mat.twoSided = true;
  const f32 h = side / 2;
  quad(m, mat, {-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, -1}, 0, 0, 1, 1);
  return m;
}

Mesh emptyCell(const Rgb& rim) {
  Mesh m;
  frame(m, flat(artkit::kDark), 0.5f, 0.05f);
  frame(m, flat(rim), 0.45f, 0.06f);
  panel(m, flat({0.16f, 0.18f, 0.26f}), -0.39f, -0.39f, 0.39f, 0.39f, 0.001f);
  return m;
}

}  // namespace

void makeOverlays(Output& out) {
  // The highlight frame: a bright outline with a dark edge either side,
  // which stays thin when stretched.
  Mesh highlight;
  frame(highlight, flat(artkit::kDark), 0.5f, 0.02f);
  frame(highlight, flat({1.0f, 0.85f, 0.15f}), 0.48f, 0.042f);
  frame(highlight, flat(artkit::kDark), 0.438f, 0.015f);
  out.object(0xa0006033, "highlight-frame", highlight);
  for (int i = 0; i < 8; ++i)
    out.object(0xa0006035 + i, "portrait" + std::to_string(i), picture(artkit::portraitTexture(i), kPortraitSide));
  for (int t = 0; t < 4; ++t) {
    Mesh bar;
    panel(bar, flat(artkit::kDark), -kTeamBarHalf[0], -kTeamBarHalf[1], kTeamBarHalf[0], kTeamBarHalf[1], 0.001f);
    panel(bar, flat(artkit::kTeams[t]), 0.05f - kTeamBarHalf[0], 0.07f - kTeamBarHalf[1], kTeamBarHalf[0] - 0.05f,
          kTeamBarHalf[1] - 0.07f);
    out.object(0xa0006060 + t, "team-bar" + std::to_string(t), bar);
  }
  for (int k = 0; k < 14; ++k) out.object(0xa000fb40 + k, "icon" + std::to_string(k), picture(artkit::iconTexture(k)));
  out.object(0xa000fb55, "icon-crown", picture(artkit::iconTexture(14)));
  out.object(0xa0006081, "icon-auto-lay", picture(artkit::iconTexture(15)));
  out.object(0xa000fb4e, "inventory-stock-cell", emptyCell({0.55f, 0.58f, 0.65f}));
  out.object(0xa000fb4f, "inventory-special-slot", emptyCell(artkit::kGold));
  out.object(0xa000fb50, "inventory-slot", emptyCell({0.45f, 0.7f, 1.0f}));
}

}  // namespace modelgen
