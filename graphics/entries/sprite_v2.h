// Sprites of the second kind (type 12, version 15): layers posed by key
// tracks, each drawing an object or marking a point.
#pragma once

#include "base/types.h"
#include "graphics/entries/entry_view.h"
#include "graphics/entries/sprite_motion.h"

constexpr u32 ZXspr2HeaderSize = 784;
constexpr u32 ZXspr2ParamMax = 16;
// Five words with the id first. Sixteen records from offset 52 end at 372, where texAnimBase()
// reads.
constexpr u32 ZXspr2ParamSize = 20;
constexpr u32 ZXspr2TexAnimAt = 376;
constexpr u32 ZXsprLayerSize = 28;
constexpr u32 ZXsprLayerMax = 255;
constexpr u32 ZXposeTrackSize = 16;
constexpr u32 ZXposeKeySize = 12;
constexpr u32 ZXposeChannelSize = 12;
constexpr u32 ZXposeTangentsSize = 16;
constexpr u32 ZXlayerBillboard = 0x1;  // bit 0 of a layer's kind word
// Key modes: bits 0-1 of a key's time.
constexpr u32 ZXkeyHold = 0x1;
constexpr u32 ZXkeyLinear = 0x2;

struct ZXposeChannel {
  u32 kind;  // 0 translate, 1 rotate, 2 scale
  u32 axis;  // 0 x, 1 y, 2 z
  i32 parameterSlot;  // -1: none
};

// A key's first word serves as both time and mode, and its values and tangents lie elsewhere in
// the entry, at offsets counted from the entry's start.
struct ZXposeKey {
  ZXentryView r;
  u32 at;
  // The mode bits stay in the result as the lowest mantissa bits: a linear key at 1.0 is stored as
  // 0x3F800002 and reads as about 1.0000002.
  f32 time() const { return r.f32At(at); }
  u32 mode() const { return r.u32At(at) & 0x3; }
  // Value i belongs to channel i of the same track, so i must be below the track's valuesPerKey().
  f32 value(u32 i) const { return r.f32At(r.u32At(at + 4) + 4 * u64{i}); }
  u32 tangentsAt() const { return r.u32At(at + 8); }  // 0: none
  // Call this only when tangentsAt() is not 0, or it reads the sprite's header instead. The 16
  // bytes hold four floats, so i runs from 0 to 3.
  f32 tangent(u32 i) const { return r.f32At(tangentsAt() + 4 * u64{i}); }
};

// Keys and channels are separate arrays: the channels say what each value of a key drives, and the
// keys say when.
struct ZXposeTrack {
  ZXentryView r;
  u32 at;
  u32 keyCount() const { return r.countAt(at); }
  // The offset is summed in 64 bits, then narrowed to fit the key's 32-bit position; k must be
  // below keyCount().
  ZXposeKey key(u32 k) const { return {r, static_cast<u32>(r.u32At(at + 4) + u64{ZXposeKeySize} * k)}; }
  u32 valuesPerKey() const { return r.countAt(at + 8); }
  ZXposeChannel channel(u32 c) const {
    const u64 ch = r.u32At(at + 12) + u64{ZXposeChannelSize} * c;
    return {r.u32At(ch), r.u32At(ch + 4), r.i32At(ch + 8)};
  }
};

struct ZXsprLayer {
  ZXentryView r;
  u32 at;
  i32 parent() const { return r.i32At(at); }  // -1: the sprite's own transform
  u32 objectId() const { return r.u32At(at + 4); }  // 0: a marker layer
  u32 markerKind() const { return r.u32At(at + 8); }
  u32 markerId() const { return r.u32At(at + 12); }
  // Only the low four bits are kept; test ZXlayerBillboard against this result.
  u32 kind() const { return r.u32At(at + 16) & 0xF; }
  u32 trackCount() const { return r.countAt(at + 20); }
  ZXposeTrack track(u32 t) const { return {r, static_cast<u32>(r.u32At(at + 24) + u64{ZXposeTrackSize} * t)}; }
};

// The accessors here make no range test of their own, so use them on an entry that ZXspriteV2Check
// has accepted.
struct ZXspriteV2 {
  ZXentryView r;
  explicit ZXspriteV2(ZXentryView view) : r(view) {}
  f32 duration() const { return r.f32At(8); }
  f32 boxMin(int axis) const { return r.floatWord(12, axis); }
  f32 boxMax(int axis) const { return r.floatWord(24, axis); }
  u32 layerCount() const { return r.countAt(40); }
  ZXsprLayer layer(u32 j) const { return {r, static_cast<u32>(r.u32At(44) + u64{ZXsprLayerSize} * j)}; }
  u32 paramCount() const { return r.countAt(48); }
  u32 paramId(u32 i) const { return r.u32At(52 + u64{ZXspr2ParamSize} * i); }
  u32 texAnimBase() const { return r.u32At(372); }
  ZXtexAnimRange texAnim(u32 k) const { return ZXtexAnimRecord(r, ZXspr2TexAnimAt, k); }
  // No flag guards these lists: the three count and offset pairs have fixed places from 760 to
  // 783, and a missing list has a count of 0.
  ZXsprMotion motion() const {
    return {r, r.countAt(760), r.u32At(764), r.countAt(768), r.u32At(772), r.countAt(776), r.u32At(780)};
  }
};

struct ZXentryProblem;
bool ZXspriteV2Check(const ZXentryView& r, ZXentryProblem& problem);
