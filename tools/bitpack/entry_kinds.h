// bitpack: the contents of 3D-object (type 9), sprite (type 7) and
// font-image (type 8) entries, built from a description in memory or from
// their text form (README.md, "Models, sprites and fonts").
//
// The builders lay every entry out in one fixed order (header, tables, then
// the records they point to) and write offsets from the record's start, as
// the game reads them. They write what they are given: a test can describe an
// inconsistent entry on purpose. The text readers refuse what is not
// consistent.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/bitpack/bitpack.h"

namespace bitpack {

using Vec3 = std::array<f32, 3>;

// ---------------------------------------------------------------- 3D objects

struct Material {
  u32 id = 0;
  Vec3 emissive = {0, 0, 0};
  Vec3 ambient = {1, 1, 1};
  Vec3 diffuse = {1, 1, 1};
  Vec3 specular = {0, 0, 0};
  f32 opacity = 1;
  f32 power = 0;
  u32 texture = 0;     // 0: untextured
  u32 reflection = 0;  // texture of the reflection pass
  u32 flags = 0;       // bit 0 highlights, bit 1 two-sided, bit 20 two-byte normals, ...
  u32 pass = 0;        // word 18: pass kind in bits 4-7, its blend factors in bits 8-15
  bool uvOverride = false;
  std::array<f32, 4> uv = {1, 1, 0, 0};  // u scale, v scale, u offset, v offset
};

// One vertex entry of a primitive.
struct VertexEntry {
  u16 vertex = 0;
  u16 uv = 0;          // texture-coordinate index (textured materials)
  i32 normal = -1;     // lit with this table normal; -1: repeats the previous entry's colour
  i32 face = -1;       // starts a face with this normal of the 2562-entry table; -1: none
  i32 side = -1;       // carries this side-stream item; -1: none
  bool shortUv = false;  // the texture index in one byte
};

struct Primitive {
  std::vector<VertexEntry> entries;
};

// Group flags: ZXgroupFans 0x2, ZXgroupLists 0x4 (neither: strips), gouraud 0x10, flat when clipped 0x20.
struct Group {
  u8 material = 0;
  u8 flags = 0;
  std::vector<Primitive> primitives;
};

struct UvSet {
  u32 id = 0;
  bool packed = false;  // coordinates as two 16-bit codes with a scale and offset
  std::vector<std::array<f32, 2>> coords;
};

struct Frame {
  u32 encoding = 32;  // 10, 16 or 32 bits per coordinate
  std::vector<Vec3> positions;
  std::vector<UvSet> uvSets;
  std::vector<Group> groups;
};

struct Level {
  f32 bound = 1e30f;  // drawn while the projected size stays below it
  std::vector<Frame> frames;
};

struct Sphere {
  u32 id = 0;
  Vec3 centre = {0, 0, 0};
  f32 radius = 0;
};

struct Object3D {
  bool billboard = false;
  std::vector<Level> levels;  // finest first
  std::vector<Material> materials;
  std::vector<Sphere> spheres;
};

Bytes objectData(const Object3D& object);

// ---------------------------------------------------------------- sprites

// An op word: the value as a float with kind and axis in its six low bits,
// or, taking a parameter, slot << 1 | 1 there.
constexpr u32 opTranslate = 0, opScale = 8, opRotate = 16;
constexpr u32 axisX = 0, axisY = 2, axisZ = 4, axisSpecial = 6;
u32 opWord(u32 kind, u32 axis, f32 value);
u32 opWordParameter(u32 slot, f32 value);

struct SpritePart {
  u8 parent = 0;          // 0: the sprite; k: part k - 1
  u8 object = 255;        // slot of the object table; 255: a marker
  u8 uvSetOrKind = 0;     // object: UV-set id; marker: 1 check point, 2 and 3 callbacks
  u8 frameOrId = 0;       // object: frame; marker: id
  u8 opacity = 255;
  std::vector<u32> ops;   // at most 15
};

struct SpritePicture {
  f32 start = 0;
  std::vector<SpritePart> parts;
};

struct SpriteSequence {
  u32 id = 0;
  f32 firstFrame = 0;
  f32 lastFrame = 0;
  u32 flags = 0;  // bit 0: loops
};

struct SpriteEvent {
  f32 time = 0;
  u32 sound = 0;
  f32 volume = 0;
  u32 flags = 0;  // bit 0: no sound
};

struct SpriteObject {
  u32 id = 0;
  u32 kind = 0;
};

struct SpriteParam {
  u32 id = 0;
  u32 opWord = 0;
};

struct TexAnim {
  u32 frameCount = 0;
  u32 flags = 0;  // bit 0: runs forward
};

struct Sprite {
  u32 flags = 0;  // 0x400 kinds, 0x1000 blended, 0x2000 picture frames; 0x800 is set with motion lists
  f32 duration = 0;
  Vec3 boxMin = {0, 0, 0};
  Vec3 boxMax = {0, 0, 0};
  std::vector<SpriteObject> objects;
  std::vector<SpriteParam> params;  // at most 16
  u32 texAnimBase = 0;
  std::array<TexAnim, 16> texAnims = {};
  std::vector<SpritePicture> pictures;
  std::vector<SpriteSequence> sequences;
  std::vector<f32> shots;
  std::vector<SpriteEvent> events;
};

Bytes spriteData(const Sprite& sprite);

// ---------------------------------------------------------------- font images

struct Glyph {
  u32 advance = 0;  // 0: no glyph
  u32 x = 0, y = 0;
};

// A font image: one texture level of 8-bit palette indices (or whatever the
// format flags say its texels are) and the glyph table, 138 glyphs for a
// mapped font, 256 for an unmapped one (format bit 8).
struct FontImage {
  u16 width = 0, height = 0;
  u32 flags = 0;
  u8 cellHeight = 0;
  std::vector<Glyph> glyphs;  // the rest of the table stays empty
  Bytes texels;
};

Bytes fontImageData(const FontImage& font);

// ---------------------------------------------------------------- text forms

bool parseObject(const std::string& text, Object3D& out, std::string& error);
bool parseSprite(const std::string& text, Sprite& out, std::string& error);
// Paths of the font's text are relative to `folder`; `inputs` receives them.
bool parseFontImage(const std::string& text, const std::string& folder, FontImage& out,
                    std::vector<std::string>& inputs, std::string& error);

// An entry of kind "object", "sprite", "layered" (tools/bitpack/layered_sprite.h)
// or "font" from the text form in the
// file at `path`: its type, version and data. `inputs` receives the files read.
bool kindEntry(const std::string& kind, const std::string& path, Entry& entry, std::vector<std::string>& inputs,
               std::string& error);

}  // namespace bitpack
