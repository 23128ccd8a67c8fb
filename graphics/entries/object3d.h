// 3D object entries (type 9, version 17): detail levels of frames, each frame
// a vertex block, a primitive list, texture-coordinate sets and the streams of
// normal indices; materials; collision spheres.
//
// The readers are views over the entry (graphics/entries/entry_view.h): each
// knows where its record starts and reads its fields on demand. The load
// check (ZXobject3DCheck) has made sure that everything the drawing walks
// lies inside the entry and that indices stay within their tables.
#pragma once

#include "base/types.h"
#include "graphics/entries/entry_view.h"

// Header.
constexpr u32 ZXobj3FlagBillboard = 0x1;  // drawn with the rotation removed
constexpr u32 ZXobj3LevelMax = 8;
constexpr u32 ZXobj3HeaderSize = 68;  // up to the collision spheres
constexpr u32 ZXobj3SphereSize = 20;
// Records.
constexpr u32 ZXobjLevelHeaderSize = 8;
constexpr u32 ZXobjFrameSize = 24;
constexpr u32 ZXvertexBlockHeaderSize = 56;
constexpr u32 ZXuvSetHeaderSize = 28;
constexpr u32 ZXmaterialSize = 100;  // 25 words
// Vertex encodings: bits per coordinate.
constexpr u32 ZXvertexPacked10 = 10;
constexpr u32 ZXvertexShort16 = 16;
constexpr u32 ZXvertexFloat32 = 32;
constexpr u32 ZXuvFormatPacked16 = 16;
// Streams start with two bytes that are not read.
constexpr u32 ZXobjStreamSkip = 2;

// Primitive lists: a u32 group count, then groups of a 3-byte header
// {primitive count, material index, flags} and their primitives.
constexpr u32 ZXgroupHeaderSize = 3;
constexpr u8 ZXgroupFans = 0x2;
constexpr u8 ZXgroupLists = 0x4;  // neither bit: strips
constexpr u8 ZXgroupGouraud = 0x10;
constexpr u8 ZXgroupFlatWhenClipped = 0x20;
// A vertex entry: u16 bits, then the texture-coordinate index when the
// material is textured (2 bytes, or 1 for a short entry).
constexpr u16 ZXentryVertexMask = 0x7FF;
constexpr u16 ZXentryLast = 0x800;
constexpr u16 ZXentryShort = 0x1000;
constexpr u16 ZXentryFace = 0x2000;
constexpr u16 ZXentryLit = 0x4000;
constexpr u16 ZXentrySide = 0x8000;
constexpr u32 ZXentryIndexLimit = 2048;
// What one primitive may hold, so that it fits an empty emission batch.
constexpr u32 ZXprimListMax = 512;
constexpr u32 ZXprimStripMax = 170;  // strips and fans

// Material flags (word 17) and pass word (word 18).
constexpr u32 ZXmatFlagSpecular = 0x1;
constexpr u32 ZXmatFlagTwoSided = 0x2;
constexpr u32 ZXmatFlagOwnBlend = 0x40;  // source factor bits 7-10, destination 11-14
constexpr u32 ZXmatFlagLocalLighting = 0x80000;
constexpr u32 ZXmatFlagWideNormals = 0x100000;  // normal indices of two bytes
constexpr u32 ZXmatFlagClamp = 0x200000;
constexpr u32 ZXmatFlagNeverTranslucent = 0x400000;
constexpr u32 ZXmatPassReflection = 2;  // pass kind, bits 4-7 of word 18
constexpr u32 ZXmatUvOverride = 0x3;    // word 20: both bits replace the UV scale and offset

struct ZXvertexBlock {
  ZXentryView r;
  u32 at;
  u32 count() const { return r.countAt(at); }
  u32 encoding() const { return r.word(at, 1); }
  f32 scale(int axis) const { return r.floatWord(at, 2 + axis); }
  f32 offset(int axis) const { return r.floatWord(at, 5 + axis); }
  f32 boxMin(int axis) const { return r.floatWord(at, 8 + axis); }
  f32 boxMax(int axis) const { return r.floatWord(at, 11 + axis); }
  // Object-space position of vertex i.
  void position(u32 i, f32* out) const;
};

// A texture-coordinate set.
struct ZXuvSet {
  ZXentryView r;
  u32 at;
  u32 id() const { return r.word(at, 0); }
  u32 format() const { return r.word(at, 2); }
  f32 uScale() const { return r.floatWord(at, 3); }
  f32 vScale() const { return r.floatWord(at, 4); }
  f32 uOffset() const { return r.floatWord(at, 5); }
  f32 vOffset() const { return r.floatWord(at, 6); }
  u32 pairSize() const { return format() == ZXuvFormatPacked16 ? 4 : 8; }
  u64 pairAt(u32 index) const { return u64{at} + ZXuvSetHeaderSize + u64{index} * pairSize(); }
};

struct ZXobjFrame {
  ZXentryView r;
  u32 at;
  u32 sideStream() const { return r.word(at, 0); }
  u32 primitives() const { return r.word(at, 1); }
  ZXvertexBlock vertices() const { return {r, r.word(at, 2)}; }
  u32 normalStream() const { return r.word(at, 3); }
  u32 faceNormalStream() const { return r.word(at, 4); }
  u32 uvSetList() const { return r.word(at, 5); }
  ZXuvSet uvSet(u32 k) const { return {r, r.word(uvSetList(), k)}; }
};

struct ZXobjLevel {
  ZXentryView r;
  u32 at;
  f32 bound() const { return r.floatWord(at, 1); }
  ZXobjFrame frame(u32 f) const { return {r, static_cast<u32>(at + ZXobjLevelHeaderSize + ZXobjFrameSize * f)}; }
};

struct ZXmaterial {
  ZXentryView r;
  u32 at;
  u32 id() const { return r.word(at, 0); }
  // Words 1-14: emissive, ambient, diffuse and specular colour, opacity, power.
  void colourBlock(f32* out14) const {
    for (u32 w = 0; w < 14; ++w) out14[w] = r.floatWord(at, 1 + w);
  }
  f32 opacity() const { return r.floatWord(at, 13); }
  f32 power() const { return r.floatWord(at, 14); }
  u32 texture() const { return r.word(at, 15); }
  u32 reflectionTexture() const { return r.word(at, 16); }
  u32 flags() const { return r.word(at, 17); }
  u32 passWord() const { return r.word(at, 18); }
  u32 passKind() const { return (passWord() >> 4) & 0xF; }
  bool overridesUv() const { return (r.word(at, 20) & ZXmatUvOverride) == ZXmatUvOverride; }
  f32 uvOverride(int k) const { return r.floatWord(at, 21 + k); }  // u scale, v scale, u offset, v offset
  // Bytes of a vertex entry of this material: the entry plus its texture index.
  u32 normalIndexSize() const { return flags() & ZXmatFlagWideNormals ? 2 : 1; }
  bool textured() const { return texture() != 0; }
};

struct ZXcollSphere {
  u32 id;
  f32 centre[3];
  f32 radius;
};

struct ZXobject3D {
  ZXentryView r;
  explicit ZXobject3D(ZXentryView view) : r(view) {}
  bool billboard() const { return r.u8At(0) & ZXobj3FlagBillboard; }
  u32 levelCount() const { return r.countAt(4); }
  ZXobjLevel level(u32 i) const { return {r, r.word(0, 2 + i)}; }
  u32 materialCount() const { return r.countAt(40); }
  ZXmaterial material(u32 i) const { return {r, r.word(r.u32At(44), i)}; }
  u32 framesPerLevel() const { return r.countAt(48); }
  u32 uvSetsPerFrame() const { return r.countAt(52); }
  u32 sphereCount() const { return r.countAt(64); }
  ZXcollSphere sphere(u32 i) const;
};

// The size of a vertex entry: 2 bytes, plus the texture index for a textured material.
inline u32 ZXentrySize(u16 bits, bool textured) {
  return 2 + (textured ? (bits & ZXentryShort ? 1 : 2) : 0);
}

struct ZXentryProblem;
// Checks everything of a type-9 record that the drawing and the queries walk.
bool ZXobject3DCheck(const ZXentryView& r, ZXentryProblem& problem);
