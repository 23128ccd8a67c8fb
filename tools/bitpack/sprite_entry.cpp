// Lays out a sprite of the first kind: header with the parameters, the
// texture-animation records and the picture offsets; the object table and the
// motion block behind it; the motion lists; the pictures with their parts.

#include <algorithm>
#include <bit>

#include "graphics/entries/sprite_v1.h"
#include "tools/bitpack/byte_writer.h"
#include "tools/bitpack/entry_kinds.h"

namespace bitpack {

namespace {
constexpr u32 opFlagBits = 0x3F;
constexpr u32 opTakesParameter = 0x1;
}  // namespace

// Stores an operation in the six lowest mantissa bits of its value, which loses a little
// precision. Kind and axis are not masked, so they must fit in those bits and leave bit 0 clear
// unless the operation takes a parameter.
u32 opWord(u32 kind, u32 axis, f32 value) { return (std::bit_cast<u32>(value) & ~opFlagBits) | kind | axis; }

// Bit 0 marks the parameter form and bits 1-5 hold the slot, so slots 0 to 31 fit. Slot 3 with
// value 1.0 gives 0x3F800000 | 6 | 1 = 0x3F800007.
u32 opWordParameter(u32 slot, f32 value) {
  return (std::bit_cast<u32>(value) & ~opFlagBits) | (slot << 1 & opFlagBits) | opTakesParameter;
}

Bytes spriteData(const Sprite& s) {
  const bool motion = !s.sequences.empty() || !s.shots.empty() || !s.events.empty();
  ByteWriter w;
  // The motion bit follows from the lists and overrides what the caller set, so the flag and the
  // presence of the motion block always agree.
  w.u32v(motion ? s.flags | ZXspr1Motion : s.flags & ~ZXspr1Motion);
  w.f32v(s.duration);
  for (f32 v : s.boxMin) w.f32v(v);
  for (f32 v : s.boxMax) w.f32v(v);
  w.u32v(0);
  w.u32v(static_cast<u32>(s.objects.size()));
  w.u32v(0);  // object table
  const size_t params = std::min<size_t>(s.params.size(), ZXspr1ParamMax);
  w.u32v(static_cast<u32>(params));
  for (size_t i = 0; i < params; ++i) {
    w.u32v(s.params[i].id);
    w.u32v(s.params[i].opWord);
  }
  // 48 bytes precede the parameters and each takes 8, so the texture-animation base stays at 176
  // however many are used.
  w.zeros(176 - w.here());
  w.u32v(s.texAnimBase);
  for (const TexAnim& t : s.texAnims) {
    w.zeros(12);
    w.u32v(t.frameCount);
    w.u32v(0);
    w.u32v(t.flags);
  }
  w.u32v(static_cast<u32>(s.pictures.size()));
  w.zeros(4 * static_cast<u32>(s.pictures.size()));

  w.patch(40, w.here());
  // The table is two arrays, all ids and then all kinds, not pairs.
  for (const SpriteObject& o : s.objects) w.u32v(o.id);
  for (const SpriteObject& o : s.objects) w.u32v(o.kind);
  if (motion) {
    const u32 block = w.here();
    // Names the last list in use: events give 2 even if there are no shots, shots alone give 1,
    // sequences alone 0. The counts and offsets of all three lists are filled in regardless.
    const u32 lists = !s.events.empty() ? 2 : !s.shots.empty() ? 1 : 0;
    w.u32v(lists);
    w.zeros(24);
    w.patch(block + 4, static_cast<u32>(s.sequences.size()));
    w.patch(block + 8, w.here());
    for (const SpriteSequence& q : s.sequences) {
      w.u32v(q.id);
      w.f32v(q.firstFrame);
      w.f32v(q.lastFrame);
      w.u32v(q.flags);
      w.zeros(48);
    }
    w.patch(block + 12, static_cast<u32>(s.shots.size()));
    w.patch(block + 16, w.here());
    for (f32 t : s.shots) w.f32v(t);
    w.patch(block + 20, static_cast<u32>(s.events.size()));
    w.patch(block + 24, w.here());
    for (const SpriteEvent& e : s.events) {
      w.f32v(e.time);
      w.u32v(e.sound);
      w.f32v(e.volume);
      w.u32v(e.flags);
    }
  }
  for (size_t i = 0; i < s.pictures.size(); ++i) {
    const SpritePicture& picture = s.pictures[i];
    // Pictures vary in length with their parts and operations, so each is reached through its own
    // offset.
    w.patch(ZXspr1PicturesAt + 4 * static_cast<u32>(i), w.here());
    w.f32v(picture.start);
    w.zeros(40);
    w.u32v(static_cast<u32>(picture.parts.size()));
    for (const SpritePart& part : picture.parts) {
      w.u8v(part.parent);
      w.u8v(part.object);
      w.u8v(part.uvSetOrKind);
      w.u8v(part.frameOrId);
      w.u8v(static_cast<u8>(part.ops.size() & 0xF));
      w.u8v(0);
      w.u8v(part.opacity);
      w.u8v(0);
      for (size_t k = 0; k < part.ops.size() && k < 15; ++k) w.u32v(part.ops[k]);
    }
  }
  return w.take();
}

}  // namespace bitpack
