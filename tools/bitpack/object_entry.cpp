// Lays out a 3D object: header with the collision spheres, material table and
// materials, then each level's record followed by the data of its frames
// (vertex block, texture-coordinate sets, primitive list, the three streams).

#include <algorithm>
#include <cmath>

#include "graphics/entries/object3d.h"
#include "tools/bitpack/byte_writer.h"
#include "tools/bitpack/entry_kinds.h"

namespace bitpack {
namespace {

void vec3(ByteWriter& w, const Vec3& v) {
  for (f32 c : v) w.f32v(c);
}

void material(ByteWriter& w, const Material& m) {
  w.u32v(m.id);
  vec3(w, m.emissive);
  vec3(w, m.ambient);
  vec3(w, m.diffuse);
  vec3(w, m.specular);
  w.f32v(m.opacity);
  w.f32v(m.power);
  w.u32v(m.texture);
  w.u32v(m.reflection);
  w.u32v(m.flags);
  w.u32v(m.pass);
  w.u32v(0);
  // The override values follow even when the flag is off, so the flag alone tells whether they
  // apply.
  w.u32v(m.uvOverride ? ZXmatUvOverride : 0);
  for (f32 v : m.uv) w.f32v(v);
}

// Codes of a quantised coordinate and the scale and offset that decode them.
struct Quantised {
  // The defaults decode a value to itself, which is what unquantised floats need.
  Vec3 scale = {1, 1, 1}, offset = {0, 0, 0};
  u32 maxCode = 0;
};

// Finds per axis the range that the integer codes span. Outside the float case the encoding
// doubles as the number of bits per coordinate: 10 gives maxCode 1023, and an axis from -1 to 1
// then gets offset -1 and scale 2/1023. An empty list yields scale and offset 0.
Quantised quantise(const std::vector<Vec3>& positions, u32 encoding) {
  Quantised q;
  if (encoding == ZXvertexFloat32) return q;
  q.maxCode = (1u << encoding) - 1;
  for (int a = 0; a < 3; ++a) {
    f32 lo = 0, hi = 0;
    if (!positions.empty()) {
      lo = hi = positions[0][a];
      for (const Vec3& p : positions) lo = std::min(lo, p[a]), hi = std::max(hi, p[a]);
    }
    q.offset[a] = lo;
    // An axis on which all positions agree gets scale 0, so that any code decodes to the offset,
    // the shared value itself.
    q.scale[a] = hi > lo ? (hi - lo) / static_cast<f32>(q.maxCode) : 0;
  }
  return q;
}

// Inverse of code * scale + offset, rounded to the nearest step: 0.5 with scale 0.25 and offset 0
// gives 2. The scale 0 of a flat range is caught first, as it would divide by zero. Clamping at
// both ends keeps rounding errors from producing a negative code or one that needs an extra bit.
u32 code(f32 v, f32 scale, f32 offset, u32 maxCode) {
  if (scale == 0) return 0;
  return std::min<u32>(maxCode, static_cast<u32>(std::lround(std::max(0.0f, (v - offset) / scale))));
}

// Encodes and decodes all positions before writing anything, because the header in front of them
// carries the bounding box. The box is taken from the decoded values, so it encloses the vertices
// a reader reconstructs, which can differ slightly from the source positions.
void vertexBlock(ByteWriter& w, const Frame& f) {
  const Quantised q = quantise(f.positions, f.encoding);
  std::vector<Vec3> decoded;
  std::vector<std::array<u32, 3>> codes;
  for (const Vec3& p : f.positions) {
    std::array<u32, 3> c{};
    Vec3 d = p;
    if (f.encoding != ZXvertexFloat32) {
      for (int a = 0; a < 3; ++a) {
        c[a] = code(p[a], q.scale[a], q.offset[a], q.maxCode);
        d[a] = static_cast<f32>(c[a]) * q.scale[a] + q.offset[a];
      }
    }
    codes.push_back(c);
    decoded.push_back(d);
  }
  Vec3 lo = {0, 0, 0}, hi = {0, 0, 0};
  if (!decoded.empty()) {
    lo = hi = decoded[0];
    for (const Vec3& d : decoded)
      for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], d[a]), hi[a] = std::max(hi[a], d[a]);
  }
  w.u32v(static_cast<u32>(f.positions.size()));
  w.u32v(f.encoding);
  vec3(w, q.scale);
  vec3(w, q.offset);
  vec3(w, lo);
  vec3(w, hi);
  for (size_t i = 0; i < f.positions.size(); ++i) {
    if (f.encoding == ZXvertexFloat32) {
      vec3(w, f.positions[i]);
    } else if (f.encoding == ZXvertexPacked10) {
      // x takes bits 0-9, y bits 10-19 and z bits 20-29; codes 1, 2, 3 become 1 + 2048 + 3145728 =
      // 3147777. The fields do not overlap because code() limits each value to maxCode.
      w.u32v(codes[i][0] | codes[i][1] << 10 | codes[i][2] << 20);
    } else {
      for (u32 c : codes[i]) w.u16v(static_cast<u16>(c));
    }
  }
  // Three 16-bit codes take 6 bytes, so an odd number of such vertices ends two bytes off a word
  // boundary.
  w.align4();
}

// Writes a 28-byte header and then 4 bytes per packed pair or 8 per float pair, so a set that
// starts on a word boundary also ends on one and needs no padding.
void uvSet(ByteWriter& w, const UvSet& set) {
  w.u32v(set.id);
  w.u32v(0);
  w.u32v(set.packed ? ZXuvFormatPacked16 : 0);
  std::array<f32, 2> lo = {0, 0}, hi = {0, 0};
  if (!set.coords.empty()) {
    lo = hi = set.coords[0];
    for (const auto& c : set.coords)
      for (int k = 0; k < 2; ++k) lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
  }
  std::array<f32, 2> scale = {1, 1}, offset = {0, 0};
  // Packed coordinates spread the range of each axis over the codes 0 to 65535, with scale 0 for a
  // constant axis as in quantise(). Float sets keep scale 1 and offset 0, so the same decoding
  // formula fits both.
  if (set.packed)
    for (int k = 0; k < 2; ++k) offset[k] = lo[k], scale[k] = hi[k] > lo[k] ? (hi[k] - lo[k]) / 65535.0f : 0;
  w.f32v(scale[0]);
  w.f32v(scale[1]);
  w.f32v(offset[0]);
  w.f32v(offset[1]);
  for (const auto& c : set.coords) {
    if (set.packed) {
      w.u16v(static_cast<u16>(code(c[0], scale[0], offset[0], 0xFFFF)));
      w.u16v(static_cast<u16>(code(c[1], scale[1], offset[1], 0xFFFF)));
    } else {
      w.f32v(c[0]);
      w.f32v(c[1]);
    }
  }
}

// The primitive list and the three streams its entries take items from.
struct FrameStreams {
  ByteWriter primitives, normals, faces, sides;
};

// Splits each vertex entry over several streams. The flag bits in its 16-bit word tell which
// optional items exist, so a reader advances a stream only when the matching bit is set. Changing
// a condition for a bit without changing the one for its item would shift everything read
// afterwards.
void primitiveList(FrameStreams& s, const Frame& f, const std::vector<Material>& materials) {
  // The item streams begin with one zero word, so even a stream without items is not empty.
  for (ByteWriter* stream : {&s.normals, &s.faces, &s.sides}) stream->u16v(0);
  s.primitives.u32v(static_cast<u32>(f.groups.size()));
  for (const Group& g : f.groups) {
    s.primitives.u8v(static_cast<u8>(g.primitives.size()));
    s.primitives.u8v(g.material);
    s.primitives.u8v(g.flags);
    // A material index beyond the list is treated as an untextured material with byte-sized
    // normals.
    const Material* m = g.material < materials.size() ? &materials[g.material] : nullptr;
    const bool textured = m && m->texture != 0;
    const bool wideNormals = m && (m->flags & ZXmatFlagWideNormals);
    for (const Primitive& p : g.primitives) {
      for (size_t i = 0; i < p.entries.size(); ++i) {
        const VertexEntry& e = p.entries[i];
        u16 bits = e.vertex & ZXentryVertexMask;
        // No entry count is written for a primitive; this bit on its final entry marks where it
        // ends.
        if (i + 1 == p.entries.size()) bits |= ZXentryLast;
        if (textured && e.shortUv) bits |= ZXentryShort;
        if (e.face >= 0) bits |= ZXentryFace;
        if (e.normal >= 0) bits |= ZXentryLit;
        if (e.side >= 0) bits |= ZXentrySide;
        s.primitives.u16v(bits);
        // Texture-coordinate indices sit directly behind the entry word in the primitive list, one
        // byte or two according to ZXentryShort, unlike the face, normal and side items.
        if (textured) {
          if (e.shortUv) s.primitives.u8v(static_cast<u8>(e.uv));
          else s.primitives.u16v(e.uv);
        }
        if (e.face >= 0) s.faces.u16v(static_cast<u16>(e.face));
        if (e.normal >= 0) {
          if (wideNormals) s.normals.u16v(static_cast<u16>(e.normal));
          else s.normals.u8v(static_cast<u8>(e.normal));
        }
        if (e.side >= 0) s.sides.u16v(static_cast<u16>(e.side));
      }
    }
  }
}

// A frame's data after the record; the record's six offsets are patched in.
void frameData(ByteWriter& w, u32 record, const Frame& f, const std::vector<Material>& materials) {
  w.patch(record + 8, w.here());
  vertexBlock(w, f);
  const u32 list = w.here();
  w.patch(record + 20, list);
  // The offset table of the coordinate sets comes first and is filled as each set is placed, since
  // packed and float sets differ in length.
  w.zeros(4 * static_cast<u32>(f.uvSets.size()));
  for (size_t k = 0; k < f.uvSets.size(); ++k) {
    w.patch(list + 4 * static_cast<u32>(k), w.here());
    uvSet(w, f.uvSets[k]);
  }
  FrameStreams s;
  primitiveList(s, f, materials);
  // Each pair names a byte position in the frame record and the stream whose offset goes there.
  // The array order sets the order in the data, which is not the order of the record's words: the
  // sides come last but use word 0.
  const std::pair<u32, ByteWriter*> parts[] = {{4, &s.primitives}, {12, &s.normals}, {16, &s.faces}, {0, &s.sides}};
  for (const auto& [word, stream] : parts) {
    w.patch(record + word, w.here());
    w.bytes(stream->take());
    // The byte-sized entries can leave a stream at an odd length, and the next part has to start
    // on a word boundary.
    w.align4();
  }
}

}  // namespace

// Works front to back and patches each offset when its target is reached, so anything inserted in
// the header moves the literal patch positions 8 and 44 too.
Bytes objectData(const Object3D& o) {
  ByteWriter w;
  w.u32v(o.billboard ? ZXobj3FlagBillboard : 0);
  w.u32v(static_cast<u32>(o.levels.size()));
  w.zeros(4 * ZXobj3LevelMax);  // level offsets
  w.u32v(static_cast<u32>(o.materials.size()));
  w.u32v(0);  // material table
  // The header has room for one frame count and one coordinate-set count, both taken from the
  // first level and its first frame. An object without levels or frames writes 0.
  const u32 frames = o.levels.empty() ? 0 : static_cast<u32>(o.levels[0].frames.size());
  const u32 uvSets = frames ? static_cast<u32>(o.levels[0].frames[0].uvSets.size()) : 0;
  w.u32v(frames);
  w.u32v(uvSets);
  w.u32v(0);  // not used
  w.u32v(0);  // no further block
  w.u32v(static_cast<u32>(o.spheres.size()));
  for (const Sphere& s : o.spheres) {
    w.u32v(s.id);
    vec3(w, s.centre);
    w.f32v(s.radius);
  }
  const u32 table = w.here();
  w.patch(44, table);
  w.zeros(4 * static_cast<u32>(o.materials.size()));
  for (size_t m = 0; m < o.materials.size(); ++m) {
    w.patch(table + 4 * static_cast<u32>(m), w.here());
    material(w, o.materials[m]);
  }
  for (size_t i = 0; i < o.levels.size() && i < ZXobj3LevelMax; ++i) {
    const Level& level = o.levels[i];
    const u32 at = w.here();
    w.patch(8 + 4 * static_cast<u32>(i), at);
    w.u32v(0);
    w.f32v(level.bound);
    // The records of a level's frames form one array, reserved before any frame data so that
    // record f can be found by multiplication.
    w.zeros(ZXobjFrameSize * static_cast<u32>(level.frames.size()));
    for (size_t f = 0; f < level.frames.size(); ++f)
      frameData(w, at + ZXobjLevelHeaderSize + ZXobjFrameSize * static_cast<u32>(f), level.frames[f], o.materials);
  }
  return w.take();
}

}  // namespace bitpack
