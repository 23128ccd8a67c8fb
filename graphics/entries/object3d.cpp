/*
 * Decodes vertex positions and collision spheres, and checks a whole object record before it is
 * used. The check goes from the header through the tables to the frames, each step proving that
 * the bytes the next one follows lie inside the record. Within a frame it walks the primitives
 * entry by entry, moving three separate streams forward as the entry bits ask, and notes the
 * highest texture-coordinate index to test against the frame's sets at the end.
 */
#include "graphics/entries/object3d.h"

#include <algorithm>
#include <unordered_set>

#include "graphics/entries/entry_problem.h"
#include "graphics/entries/normal_tables.h"

void ZXvertexBlock::position(u32 i, f32* out) const {
  const u64 first = u64{at} + ZXvertexBlockHeaderSize;
  const u32 enc = encoding();
  if (enc == ZXvertexFloat32) {
    for (int a = 0; a < 3; ++a) out[a] = r.f32At(first + 12 * u64{i} + 4 * a);
    return;
  }
  u32 codes[3];
  if (enc == ZXvertexPacked10) {
    const u32 packed = r.u32At(first + 4 * u64{i});
    // The first axis sits in the lowest ten bits and the top two bits are ignored: 0x00100401
    // gives the codes 1, 1, 1.
    for (int a = 0; a < 3; ++a) codes[a] = (packed >> (10 * a)) & 0x3FF;
  } else {
    for (int a = 0; a < 3; ++a) codes[a] = r.u16At(first + 6 * u64{i} + 2 * a);
  }
  // Codes are unsigned, so negative coordinates come from the offset: code 30 with scale 0.5 and
  // offset -10 gives 5.
  for (int a = 0; a < 3; ++a) out[a] = static_cast<f32>(codes[a]) * scale(a) + offset(a);
}

ZXcollSphere ZXobject3D::sphere(u32 i) const {
  // Spheres follow the header directly, so sphere 2 starts at 68 + 2 * 20 = 108.
  const u64 at = ZXobj3HeaderSize + u64{ZXobj3SphereSize} * i;
  return {r.u32At(at), {r.f32At(at + 4), r.f32At(at + 8), r.f32At(at + 12)}, r.f32At(at + 16)};
}

namespace {

u32 bytesPerVertex(u32 encoding) {
  switch (encoding) {
    case ZXvertexPacked10: return 4;
    case ZXvertexShort16: return 6;
    case ZXvertexFloat32: return 12;
    // Zero marks an unknown encoding, which checkFrame refuses.
    default: return 0;
  }
}

u32 primitiveLimit(u8 groupFlags) {
  // Only the list bit alone allows 512 entries; with the fan bit also set, or neither, the limit
  // is 170.
  return (groupFlags & (ZXgroupFans | ZXgroupLists)) == ZXgroupLists ? ZXprimListMax : ZXprimStripMax;
}

// A stream read item by item, each read checked as the drawing will make it.
struct StreamCheck {
  // Held in 64 bits, so that a stored offset near the 32-bit limit cannot wrap when it advances.
  u64 next;
  bool take(const ZXentryView& r, u32 bytes) {
    // A failed read leaves the position where it was, so the message can name it.
    if (!r.fits(next, bytes)) return false;
    next += bytes;
    return true;
  }
};

bool checkFrame(const ZXobject3D& o, const ZXobjFrame& frame, ZXentryProblem& p) {
  const ZXentryView& r = o.r;
  const ZXvertexBlock vb = frame.vertices();
  if (!r.fits(vb.at, ZXvertexBlockHeaderSize)) return ZXentryFail(p, "vertex block at %u cut off", vb.at);
  const u32 vertexBytes = bytesPerVertex(vb.encoding());
  if (vertexBytes == 0) return ZXentryFail(p, "vertex encoding %u", vb.encoding());
  const u32 n = vb.count();
  if (!r.fits(u64{vb.at} + ZXvertexBlockHeaderSize, u64{n} * vertexBytes))
    return ZXentryFail(p, "%u vertices at %u cut off", n, vb.at);

  const u32 uvSets = o.uvSetsPerFrame();
  // The list must be inside the record before its words are followed to the sets.
  if (uvSets && !r.fits(frame.uvSetList(), 4 * u64{uvSets}))
    return ZXentryFail(p, "texture-coordinate list at %u cut off", frame.uvSetList());
  for (u32 k = 0; k < uvSets; ++k)
    if (!r.fits(frame.uvSet(k).at, ZXuvSetHeaderSize))
      return ZXentryFail(p, "texture-coordinate set at %u cut off", frame.uvSet(k).at);

  const u32 list = frame.primitives();
  if (!r.fits(list, 4)) return ZXentryFail(p, "primitive list at %u cut off", list);
  // The streams are set up once per frame and run on across groups and primitives, so one entry
  // counted wrongly would shift all later reads.
  StreamCheck normals{u64{frame.normalStream()} + ZXobjStreamSkip};
  StreamCheck faces{u64{frame.faceNormalStream()} + ZXobjStreamSkip};
  StreamCheck sides{u64{frame.sideStream()} + ZXobjStreamSkip};
  i64 highestUv = -1;
  u64 at = u64{list} + 4;
  const u32 groups = r.countAt(list);
  for (u32 g = 0; g < groups; ++g) {
    if (!r.fits(at, ZXgroupHeaderSize)) return ZXentryFail(p, "group %u of the list at %u cut off", g, list);
    const u8 primitives = r.u8At(at), materialIndex = r.u8At(at + 1), flags = r.u8At(at + 2);
    at += ZXgroupHeaderSize;
    if (materialIndex >= o.materialCount())
      return ZXentryFail(p, "material %u of %u materials", materialIndex, o.materialCount());
    const ZXmaterial material = o.material(materialIndex);
    const bool textured = material.textured();
    const u32 normalBytes = material.normalIndexSize();
    for (u32 prim = 0; prim < primitives; ++prim) {
      for (u32 entries = 1;; ++entries) {
        // A primitive has no stored length and ends at the entry with the last bit, so this limit
        // also stops one where that bit never comes.
        if (entries > primitiveLimit(flags))
          return ZXentryFail(p, "primitive at %u longer than %u entries", static_cast<u32>(at), primitiveLimit(flags));
        const u16 bits = r.u16At(at);
        // The size depends on the bits just read: 2 bytes untextured, 4 textured, 3 textured and
        // short. Bits read past the end are 0 and fail the test below.
        const u32 size = ZXentrySize(bits, textured);
        if (!r.fits(at, size)) return ZXentryFail(p, "primitive entry at %u cut off", static_cast<u32>(at));
        if ((bits & ZXentryVertexMask) >= n)
          return ZXentryFail(p, "vertex index %u of %u vertices", bits & ZXentryVertexMask, n);
        if (textured) highestUv = std::max<i64>(highestUv, bits & ZXentryShort ? r.u8At(at + 2) : r.u16At(at + 2));
        if (bits & ZXentryFace) {
          const u64 item = faces.next;
          if (!faces.take(r, 2)) return ZXentryFail(p, "face-normal stream cut off at %u", static_cast<u32>(item));
          // Face normals are two-byte indices whatever the material's flags say, so they are held
          // against the large table.
          if (r.u16At(item) >= ZXnormalsLarge) return ZXentryFail(p, "face normal %u", r.u16At(item));
        }
        if (bits & ZXentryLit) {
          const u64 item = normals.next;
          if (!normals.take(r, normalBytes)) return ZXentryFail(p, "normal stream cut off at %u", static_cast<u32>(item));
          const u32 index = normalBytes == 2 ? r.u16At(item) : r.u8At(item);
          if (index >= ZXnormalCount(normalBytes)) return ZXentryFail(p, "normal %u of %u", index, ZXnormalCount(normalBytes));
        }
        if ((bits & ZXentrySide) && !sides.take(r, 2))
          return ZXentryFail(p, "side stream cut off at %u", static_cast<u32>(sides.next));
        // Advances past the last entry too, since the next primitive or group header starts right
        // there.
        at += size;
        if (bits & ZXentryLast) break;
      }
    }
  }
  // Still -1 when no entry was textured. Testing the highest index covers the lower ones, and each
  // set is tested with its own pair size: index 9 of a packed set ends at 28 + 9 * 4 + 4 = 68
  // bytes from its start.
  if (highestUv >= 0) {
    for (u32 k = 0; k < uvSets; ++k) {
      const ZXuvSet set = frame.uvSet(k);
      if (!r.fits(set.pairAt(static_cast<u32>(highestUv)), set.pairSize()))
        return ZXentryFail(p, "texture coordinate %u of the set at %u", static_cast<u32>(highestUv), set.at);
    }
  }
  return true;
}

}  // namespace

bool ZXobject3DCheck(const ZXentryView& r, ZXentryProblem& p) {
  if (!r.fits(0, ZXobj3HeaderSize)) return ZXentryFail(p, "object header cut off at %u bytes", r.size());
  const ZXobject3D o(r);
  // Read signed instead of through levelCount, so that the message shows a negative number as
  // stored. Eight level offsets fill words 2 to 9, right up to the material count at byte 40.
  const i32 levels = r.i32At(4);
  if (levels < 1 || levels > static_cast<i32>(ZXobj3LevelMax)) return ZXentryFail(p, "%i detail levels", levels);
  const u32 materials = o.materialCount();
  if (materials && !r.fits(r.u32At(44), 4 * u64{materials})) return ZXentryFail(p, "material table cut off");
  for (u32 m = 0; m < materials; ++m)
    if (!r.fits(o.material(m).at, ZXmaterialSize)) return ZXentryFail(p, "material %u cut off", m);
  if (!r.fits(ZXobj3HeaderSize, u64{ZXobj3SphereSize} * o.sphereCount()))
    return ZXentryFail(p, "%u collision spheres cut off", o.sphereCount());

  const u32 frames = o.framesPerLevel();
  std::unordered_set<u32> checked;  // frame records shared by levels are checked once
  for (u32 i = 0; i < o.levelCount(); ++i) {
    const ZXobjLevel level = o.level(i);
    // Covers the level's header and all its frame records at once; two frames need 8 + 2 * 24 = 56
    // bytes.
    if (!r.fits(level.at, ZXobjLevelHeaderSize + u64{ZXobjFrameSize} * frames))
      return ZXentryFail(p, "detail level %u cut off", i);
    for (u32 f = 0; f < frames; ++f) {
      const ZXobjFrame frame = level.frame(f);
      if (!checked.insert(frame.at).second) continue;
      if (!checkFrame(o, frame, p)) return false;
    }
  }
  return true;
}
