// Models for the tests of the 3D drawing, described for our archive writer:
// a unit cube and entries built from descriptions. Header-only: only the
// test binary links the writer.
#pragma once

#include "engine/resources/entry_types.h"
#include "graphics/entries/normal_table_build.h"
#include "graphics/entries/object3d.h"
#include "tools/bitpack/entry_kinds.h"

namespace kftest {

// A cube of side 1 around the origin: one white material (textured when
// `texture` is not 0), one level, one float frame with texture-coordinate
// set 0 (each face maps the whole texture), a list group of 12 triangles;
// each triangle starts a face with its outward normal and its first entry is
// lit with it.
inline bitpack::Object3D cubeModel(u32 texture = 0) {
  using bitpack::VertexEntry;
  bitpack::Frame frame;
  for (int i = 0; i < 8; ++i)
    frame.positions.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
  frame.uvSets.push_back({0, false, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}});  // set 0: the one the scene pass draws
  // Each face: its four corners in order around it, and its outward normal.
  struct Face {
    int corners[4];
    bitpack::Vec3 normal;
  };
  const Face faces[6] = {{{0, 2, 3, 1}, {0, 0, -1}}, {{4, 5, 7, 6}, {0, 0, 1}}, {{0, 4, 6, 2}, {-1, 0, 0}},
                         {{1, 3, 7, 5}, {1, 0, 0}},  {{0, 1, 5, 4}, {0, -1, 0}}, {{2, 6, 7, 3}, {0, 1, 0}}};
  const auto small = ZXnormalTableBuild::build(2);
  const auto large = ZXnormalTableBuild::build(4);
  bitpack::Group group;
  group.flags = ZXgroupLists;
  bitpack::Primitive triangles;
  for (const Face& f : faces) {
    const i32 lit = static_cast<i32>(ZXnormalTableBuild::nearest(small, f.normal[0], f.normal[1], f.normal[2]));
    const i32 face = static_cast<i32>(ZXnormalTableBuild::nearest(large, f.normal[0], f.normal[1], f.normal[2]));
    const int corner[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const auto& tri : corner) {
      for (int k = 0; k < 3; ++k) {
        VertexEntry e;
        e.vertex = static_cast<u16>(f.corners[tri[k]]);
        e.uv = static_cast<u16>(tri[k]);
        e.shortUv = true;
        if (k == 0) e.normal = lit, e.face = face;
        triangles.entries.push_back(e);
      }
    }
  }
  group.primitives.push_back(triangles);
  frame.groups.push_back(group);
  bitpack::Object3D cube;
  bitpack::Material white;
  white.id = 1;
  white.texture = texture;
  cube.materials.push_back(white);
  cube.levels.push_back({1e30f, {frame}});
  return cube;
}

inline bitpack::Entry objectEntry(u32 id, const bitpack::Object3D& o) {
  bitpack::Entry e;
  e.id = id;
  e.type = ZXbitTypeObject;
  e.version = ZXbitVersionObject;
  e.data = bitpack::objectData(o);
  return e;
}

inline bitpack::Entry spriteEntry(u32 id, const bitpack::Sprite& s) {
  bitpack::Entry e;
  e.id = id;
  e.type = ZXbitTypeSprite;
  e.version = ZXbitVersionSprite;
  e.data = bitpack::spriteData(s);
  return e;
}

inline bitpack::Entry rawEntry(u32 id, u8 type, u8 version, bitpack::Bytes data) {
  bitpack::Entry e;
  e.id = id;
  e.type = type;
  e.version = version;
  e.data = std::move(data);
  return e;
}

}  // namespace kftest
