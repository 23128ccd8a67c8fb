// The game's palettes and textures: tiles, walls, crates and the like of each
// world, the shared ice and belt patterns, the item icons and the portraits.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "tools/texgen/canvas.h"

namespace texgen {

namespace {

using artkit::kDark;

Rgb mix(Rgb a, Rgb b, f32 t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb scaled(Rgb a, f32 k) { return {std::min(1.0f, a.r * k), std::min(1.0f, a.g * k), std::min(1.0f, a.b * k)}; }

class Writer {
 public:
  explicit Writer(std::string folder) : folder_(std::move(folder)) {}

  void palette(u8 number, const Palette& p) {
    const std::string file = "palette" + std::to_string(number) + ".pal";
    save(file, p.bytes());
    char line[160];
    std::snprintf(line, sizeof line, "palette %u file=%s method=2 name=\"palettes/%u\"\n", number, file.c_str(), number);
    desc_ += line;
    palettes_[number] = p;
  }
  // A texture of three levels through palette `number`; colour-keyed (index
  // 0) only when some texel is left unpainted: keyed polygons are held back
  // and drawn far to near at the end of a frame, opaque ones are resolved
  // once per pixel as they come.
  void texture(u32 id, u8 number, const std::string& name, const Canvas& c) {
    const std::string file = name + ".tex";
    const std::vector<u8> texels = c.indices(palettes_[number]);
    save(file, texels);
    const bool keyed = std::find(texels.begin(), texels.end(), u8{0}) != texels.end();
    char line[256];
    std::snprintf(line, sizeof line,
                  "texture 0x%08x palette=%u width=%d height=%d levels=3 flags=%d file=%s method=2 name=\"textures/%s\"\n",
                  id, number, c.width(), c.height(), keyed ? 1 : 0, file.c_str(), name.c_str());
    desc_ += line;
  }
  bool finish(std::string& error) {
    save("textures.bitdesc", std::vector<u8>(desc_.begin(), desc_.end()));
    error = error_;
    return error_.empty();
  }

 private:
  void save(const std::string& file, const std::vector<u8>& bytes) {
    const std::string path = folder_ + "/" + file;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
      if (error_.empty()) error_ = "cannot write " + path;
    }
    if (f) std::fclose(f);
  }
  std::string folder_, desc_ = "# Made by texgen: the game's palettes and textures.\n", error_;
  Palette palettes_[256];
};

// Lines along the texture's edges (a tile's border, seamless when tiled).
void border(Canvas& c, f32 width, Rgb colour) {
  const f32 s = static_cast<f32>(c.width());
  c.rect(0, 0, s, width, colour);
  c.rect(0, s - width, s, s, colour);
  c.rect(0, 0, width, s, colour);
  c.rect(s - width, 0, s, s, colour);
}

Canvas floorTile(int world, bool grid) {
  const artkit::WorldLook& w = artkit::worlds()[world];
  Canvas c(64, 64);
  c.fill(w.floor);
  switch (world) {
    case 0:  // grass: soft blotches and a few lighter blades
      c.noise(16, 0.12f, 1);
      c.noise(4, 0.06f, 2);
      for (int i = 0; i < 14; ++i) {
        const f32 x = static_cast<f32>((i * 37) % 61) + 1, y = static_cast<f32>((i * 23 + 11) % 59) + 2;
        c.rect(x, y, x + 1, y + 3, scaled(w.floor, 1.25f));
      }
      break;
    case 1:  // night blue panels with a faint inner line
      c.noise(32, 0.08f, 3);
      border(c, 3, w.floorDark);
      c.ellipse(32, 32, 3, 3, mix(w.floor, w.accent, 0.35f));
      break;
    case 2:  // packed snow and ice
      c.noise(8, 0.05f, 4);
      for (int i = 0; i < 6; ++i) c.rect(6.0f + i * 9, 10.0f + (i * 17) % 40, 9.0f + i * 9, 11.0f + (i * 17) % 40, w.floorDark);
      break;
    default:  // cream tiles
      c.noise(16, 0.04f, 5);
      border(c, 2, w.floorDark);
      break;
  }
  if (grid) border(c, world == 1 ? 2 : 1.5f, world == 1 ? scaled(w.wall, 0.7f) : scaled(w.floorDark, 0.6f));
  return c;
}

Canvas wallSide(int world) {
  const artkit::WorldLook& w = artkit::worlds()[world];
  Canvas c(64, 64);
  c.fill(w.wall);
  switch (world) {
    case 0:  // a hedge: leafy blotches over a dark green
      c.noise(8, 0.35f, 11);
      c.noise(3, 0.15f, 12);
      c.rect(0, 0, 64, 4, w.wallRim);
      break;
    case 1:  // neon: a bright rim at top and bottom
      c.fill(scaled(w.wall, 0.55f));
      c.rect(0, 0, 64, 8, w.wallRim);
      c.rect(0, 56, 64, 64, w.wall);
      c.rect(0, 30, 64, 34, w.wall);
      break;
    case 2:  // ice bricks with snow on top
      c.noise(16, 0.1f, 13);
      for (int row = 0; row < 4; ++row) {
        c.rect(0, row * 16.0f, 64, row * 16.0f + 2, w.wallRim);
        for (int k = 0; k < 2; ++k) {
          const f32 x = (row % 2 ? 16.0f : 0.0f) + k * 32;
          c.rect(x, row * 16.0f, x + 2, row * 16.0f + 16, w.wallRim);
        }
      }
      c.rect(0, 0, 64, 8, {0.98f, 0.99f, 1.0f});
      break;
    default:  // a plastic building block: a lighter edge
      border(c, 3, scaled(w.wall, 1.3f));
      break;
  }
  return c;
}

Canvas wallTop(int world) {
  const artkit::WorldLook& w = artkit::worlds()[world];
  Canvas c(64, 64);
  switch (world) {
    case 0:
      c.fill(w.wallRim);
      c.noise(8, 0.35f, 21);
      break;
    case 1:
      c.fill(scaled(w.wall, 0.5f));
      border(c, 6, w.wallRim);
      break;
    case 2:
      c.fill({0.97f, 0.98f, 1.0f});
      c.noise(8, 0.04f, 22);
      break;
    default:
      c.fill(w.wall);
      for (int k = 0; k < 4; ++k) {
        const f32 x = 16.0f + 32 * (k % 2), y = 16.0f + 32 * (k / 2);
        c.ellipse(x + 1, y + 1, 9, 9, scaled(w.wall, 0.6f));
        c.ellipse(x, y, 9, 9, scaled(w.wall, 1.25f));
        c.ellipse(x - 3, y - 3, 3, 3, {0.9f, 0.92f, 1.0f});
      }
      border(c, 2, scaled(w.wall, 1.3f));
      break;
  }
  return c;
}

Canvas blockFace(int world) {
  const artkit::WorldLook& w = artkit::worlds()[world];
  Canvas c(64, 64);
  switch (world) {
    case 0:
    case 2: {  // a crate of planks with a frame and a brace (frosted on ice)
      c.fill(w.block);
      for (int k = 1; k < 4; ++k) c.rect(0, k * 16.0f - 1, 64, k * 16.0f + 1, w.blockTrim);
      c.noise(6, 0.12f, 31);
      std::vector<P2> brace = {{6, 52}, {12, 58}, {58, 12}, {52, 6}};
      c.polygon(brace, scaled(w.block, 0.8f));
      border(c, 6, w.blockTrim);
      if (world == 2) {
        c.rect(0, 0, 64, 5, {0.97f, 0.99f, 1.0f});
        c.noise(3, 0.08f, 32);
      }
      break;
    }
    case 1:  // a magenta power block with a big yellow dot
      c.fill(w.block);
      border(c, 5, w.blockTrim);
      c.ellipse(32, 32, 12, 12, w.accent);
      break;
    default:  // a gift box: red with a yellow ribbon
      c.fill(w.block);
      c.noise(16, 0.05f, 33);
      c.rect(26, 0, 38, 64, w.blockTrim);
      c.rect(0, 26, 64, 38, w.blockTrim);
      break;
  }
  return c;
}

Canvas rampFace(int world) {
  const artkit::WorldLook& w = artkit::worlds()[world];
  Canvas c(64, 64);
  c.fill(world == 1 ? scaled(w.wall, 0.5f) : mix(w.floorDark, w.wall, 0.4f));
  // Chevrons pointing up the texture (toward the high end).
  const Rgb arrow = world == 1 ? w.accent : Rgb{0.95f, 0.9f, 0.3f};
  for (int k = 0; k < 2; ++k) {
    const f32 y = 8.0f + k * 28;
    c.polygon({{32, y}, {54, y + 18}, {44, y + 18}, {32, y + 8}, {20, y + 18}, {10, y + 18}}, arrow);
  }
  border(c, 2, scaled(w.wall, 0.7f));
  return c;
}

Canvas ground(int world) {
  const artkit::WorldLook& w = artkit::worlds()[world];
  Canvas c(64, 64);
  c.fill(w.ground);
  c.noise(16, world == 1 ? 0.1f : 0.2f, 41 + world);
  c.noise(4, 0.08f, 45 + world);
  if (world == 3) {  // a carpet's pattern
    for (int k = 0; k < 4; ++k) c.rect(k * 16.0f, 0, k * 16.0f + 2, 64, scaled(w.ground, 1.15f));
  }
  return c;
}

Canvas icon(int kind) {
  Canvas c(64, 64);
  c.ellipse(32, 32, 29, 29, {0.45f, 0.6f, 0.9f});
  c.ellipse(31, 31, 25, 25, {0.22f, 0.3f, 0.55f});
  c.symbol(artkit::itemSymbol(kind), 0.72f);
  c.outline(kDark, 2);
  return c;
}

Canvas portrait(int figure) {
  const artkit::FigureLook& look = artkit::figures()[figure];
  Canvas c(64, 64);
  c.ellipse(32, 70, 28, 22, look.main);  // shoulders
  c.ellipse(32, 34, 20, 19, artkit::kSkin);
  c.ellipse(25, 34, 3, 5, kDark);
  c.ellipse(39, 34, 3, 5, kDark);
  c.rect(27, 44, 37, 46, scaled(artkit::kSkin, 0.6f));
  const std::string g = look.headgear;
  if (g == "cap") {
    c.ellipse(32, 22, 20, 10, look.main);
    c.rect(12, 22, 52, 26, look.main);
    c.rect(30, 22, 58, 26, look.main);
  } else if (g == "helmet") {
    c.ellipse(32, 24, 23, 14, look.main);
    c.rect(9, 24, 55, 28, look.second);
  } else if (g == "bow") {
    c.polygon({{32, 14}, {14, 4}, {14, 24}}, look.second);
    c.polygon({{32, 14}, {50, 4}, {50, 24}}, look.second);
    c.ellipse(32, 14, 4, 4, look.second);
  } else if (g == "antenna") {
    c.rect(31, 4, 33, 16, look.second);
    c.ellipse(32, 5, 5, 5, {1.0f, 0.2f, 0.2f});
  } else if (g == "hat") {
    c.rect(6, 17, 58, 22, look.second);
    c.rect(18, 2, 46, 18, look.second);
  } else if (g == "headband") {
    c.rect(12, 22, 52, 28, look.second);
    c.polygon({{52, 24}, {62, 18}, {62, 32}}, look.second);
  } else if (g == "ears") {
    c.ellipse(16, 14, 7, 10, look.second);
    c.ellipse(48, 14, 7, 10, look.second);
  } else {  // hood
    c.ellipse(32, 36, 26, 26, look.main);
    c.ellipse(32, 36, 18, 17, artkit::kSkin);
    c.ellipse(25, 36, 3, 5, kDark);
    c.ellipse(39, 36, 3, 5, kDark);
  }
  c.outline(kDark, 2);
  // An opaque card with a dark rim: a portrait reads the same on every
  // backdrop and with every renderer, colour key or not.
  c.fillUnpainted({0.65f, 0.82f, 0.98f});
  c.rect(0, 0, 64, 2, kDark);
  c.rect(0, 62, 64, 64, kDark);
  c.rect(0, 2, 2, 62, kDark);
  c.rect(62, 2, 64, 62, kDark);
  return c;
}

}  // namespace

bool writeTextures(const std::string& folder, std::string& error) {
  Writer out(folder);
  for (int w = 0; w < 4; ++w) out.palette(artkit::kWorldPalette[w], worldPalette(w));
  out.palette(artkit::kCommonPalette, commonPalette());
  for (int w = 0; w < 4; ++w) {
    const u8 p = artkit::kWorldPalette[w];
    const std::string tag = "world" + std::to_string(w);
    out.texture(artkit::worldTexture(w, artkit::kFloor), p, tag + "-floor", floorTile(w, false));
    out.texture(artkit::worldTexture(w, artkit::kFloorGrid), p, tag + "-floor-grid", floorTile(w, true));
    out.texture(artkit::worldTexture(w, artkit::kWallSide), p, tag + "-wall-side", wallSide(w));
    out.texture(artkit::worldTexture(w, artkit::kWallTop), p, tag + "-wall-top", wallTop(w));
    out.texture(artkit::worldTexture(w, artkit::kBlock), p, tag + "-block", blockFace(w));
    out.texture(artkit::worldTexture(w, artkit::kRamp), p, tag + "-ramp", rampFace(w));
    out.texture(artkit::worldTexture(w, artkit::kGround), p, tag + "-ground", ground(w));
  }
  const u8 common = artkit::kCommonPalette;
  {
    Canvas ice(64, 64);
    ice.fill({0.65f, 0.85f, 0.98f});
    ice.noise(16, 0.08f, 51);
    for (int k = 0; k < 3; ++k) ice.polygon({{10.0f + k * 18, 54}, {14.0f + k * 18, 54}, {30.0f + k * 18, 10}, {26.0f + k * 18, 10}}, {0.92f, 0.97f, 1.0f});
    out.texture(artkit::kIceTexture, common, "ice", ice);
    Canvas special(64, 64);
    special.fill({0.2f, 0.6f, 0.2f});
    special.noise(8, 0.15f, 52);
    for (int k = 0; k < 5; ++k) special.ellipse(10.0f + (k * 23) % 48, 12.0f + (k * 31) % 44, 7, 7, {0.95f, 0.95f, 0.85f});
    border(special, 4, {0.5f, 0.32f, 0.14f});
    out.texture(artkit::kBlockSpecialTexture, common, "block-special", special);
  }
  for (int k = 0; k < 16; ++k) out.texture(artkit::iconTexture(k), common, "icon" + std::to_string(k), icon(k));
  for (int i = 0; i < 8; ++i) out.texture(artkit::portraitTexture(i), common, "portrait" + std::to_string(i), portrait(i));
  // The conveyor belt: yellow chevrons pointing toward +v that move 16 texels
  // toward +v in eight frames (the belt's model runs v toward its local -z).
  for (int f = 0; f < artkit::kAnimationFrames; ++f) {
    Canvas belt(32, 32);
    belt.fill({0.2f, 0.2f, 0.28f});
    for (int k = -1; k < 2; ++k) {
      const f32 y = k * 16.0f + f * 2.0f;
      belt.polygon({{4, y}, {16, y + 10}, {28, y}, {28, y + 6}, {16, y + 16}, {4, y + 6}}, {1.0f, 0.85f, 0.1f});
    }
    belt.rect(0, 0, 3, 32, {0.55f, 0.55f, 0.6f});
    belt.rect(29, 0, 32, 32, {0.55f, 0.55f, 0.6f});
    out.texture(artkit::globalFrame(artkit::kConveyorSlot, f), common, "belt" + std::to_string(f), belt);
  }
  // The teleporter's glow: rings that swell outward and loop.
  for (int f = 0; f < artkit::kAnimationFrames; ++f) {
    Canvas glow(64, 64);
    for (int k = 2; k >= 0; --k) {
      const f32 r = 10 + std::fmod(k * 8.0f + f * 1.0f, 24.0f);
      glow.ellipse(32, 32, r + 3, r + 3, k % 2 ? Rgb{0.3f, 0.95f, 1.0f} : Rgb{0.9f, 1.0f, 1.0f});
      glow.ellipse(32, 32, r, r, {0.1f, 0.35f, 0.95f});
    }
    glow.ellipse(32, 32, 8, 8, {0.95f, 1.0f, 1.0f});
    out.texture(artkit::globalFrame(artkit::kTeleporterSlot, f), common, "teleport" + std::to_string(f), glow);
  }
  return out.finish(error);
}

}  // namespace texgen
