// modelgen: the game's models, one function a family, each writing its
// entries into the output.
#pragma once

#include <string>

#include "tools/artkit/art.h"
#include "tools/modelgen/output.h"

namespace modelgen {

inline Material colour(const artkit::Rgb& c) { return colour(c.r, c.g, c.b); }
inline Material glow(const artkit::Rgb& c, f32 opacity = 1) { return glow(c.r, c.g, c.b, opacity); }
inline artkit::Rgb shade(const artkit::Rgb& c, f32 f) {
  auto cl = [](f32 v) { return v < 0 ? 0 : (v > 1 ? 1 : v); };
  return {cl(c.r * f), cl(c.g * f), cl(c.b * f)};
}

// A smooth step from 0 to 1 over u in [a, b].
inline f32 ease(f32 u, f32 a, f32 b) {
  if (u <= a) return 0;
  if (u >= b) return 1;
  const f32 x = (u - a) / (b - a);
  return x * x * (3 - 2 * x);
}

// The parts of a two-legged character, as indices into its rig (-1: none).
struct Biped {
  int body = -1, head = -1, armL = -1, armR = -1, legL = -1, legR = -1;
};

// Poses a biped for one of the figure sequences (timeline.h) at u (0..1).
void poseFigure(const Biped& b, u32 sequence, f32 u, std::vector<PartPose>& p);

void makeFigures(Output& out);
void makeMonsters(Output& out);
void makeArena(Output& out);      // worlds: scenery, walls, blocks, ramps, decorations, debris
void makeGameplay(Output& out);   // explosion, flames, items, crown, exit, teleporter, belts, barrier
void makeOverlays(Output& out);   // HUD images, portraits, icons, frames
void makeScenes(Output& out);     // title, camera path, menu backdrop, world intros

// A sprite of one still part that loops the idle sequence 0x83cb6c7b over
// one second: blocks and decorations, which the game animates by it.
void stillSprite(Output& out, u32 id, const std::string& name, const Mesh& mesh);

// Figure part models shared with the scenes (made by makeFigures).
struct FigureParts {
  u32 body, head, armL, armR, legL, legR;
};
const FigureParts& figureParts(int figure);
// Decoration n of a world (data/decorations.md), as the arena and the world intros show it.
Mesh decorationModel(int world, int n);
Rig figureRig(const FigureParts& parts);

}  // namespace modelgen
