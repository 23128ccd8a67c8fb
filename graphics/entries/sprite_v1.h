// Sprites of the first kind (type 7, version 15): pictures on a time line,
// each a list of parts that pose one of the sprite's objects or mark a point.
#pragma once

#include "base/types.h"
#include "graphics/entries/entry_view.h"
#include "graphics/entries/sprite_motion.h"

// Flags (word 0).
constexpr u32 ZXspr1Kinds = 0x400;         // objects carry a kind the caller can hide
constexpr u32 ZXspr1Motion = 0x800;        // a motion block follows the object table
constexpr u32 ZXspr1Blend = 0x1000;        // neighbouring pictures are blended
constexpr u32 ZXspr1PictureFrame = 0x2000;  // an object's frame is the picture index
constexpr u32 ZXspr1ParamMax = 16;
constexpr u32 ZXspr1TexAnimAt = 180;
constexpr u32 ZXspr1PicturesAt = 568;  // the picture offsets, after the picture count
constexpr u32 ZXsprPictureHeaderSize = 48;
constexpr u32 ZXsprPartHeaderSize = 8;
constexpr u32 ZXsprPartMax = 255;
constexpr u8 ZXsprNoObject = 255;  // a part's object slot of a marker
constexpr u32 ZXsprMotionBlockSize = 28;
// Marker kinds.
constexpr u8 ZXmarkerCheckPoint = 1;
constexpr u8 ZXmarkerFirstCallback = 2;
constexpr u8 ZXmarkerSecondCallback = 3;

struct ZXsprPart {
  ZXentryView r;
  u32 at;
  // 0: the sprite's own transform; k: the result of part k - 1.
  u8 parent() const { return r.u8At(at); }
  u8 objectSlot() const { return r.u8At(at + 1); }
  bool isMarker() const { return objectSlot() == ZXsprNoObject; }
  u8 uvSetOrKind() const { return r.u8At(at + 2); }   // object: UV-set id; marker: kind
  u8 frameOrId() const { return r.u8At(at + 3); }     // object: frame; marker: id
  u32 opCount() const { return r.u8At(at + 4) & 0xF; }
  u8 opacity() const { return r.u8At(at + 6); }
  u32 opWord(u32 j) const { return r.u32At(u64{at} + ZXsprPartHeaderSize + 4 * u64{j}); }
  u32 size() const { return ZXsprPartHeaderSize + 4 * opCount(); }
  ZXsprPart next() const { return {r, at + size()}; }
};

struct ZXsprPicture {
  ZXentryView r;
  u32 at;
  f32 startTime() const { return r.f32At(at); }
  u32 partCount() const { return r.countAt(at + 44); }
  ZXsprPart firstPart() const { return {r, at + ZXsprPictureHeaderSize}; }
};

struct ZXspriteV1 {
  ZXentryView r;
  explicit ZXspriteV1(ZXentryView view) : r(view) {}
  u32 flags() const { return r.u32At(0); }
  f32 duration() const { return r.f32At(4); }
  f32 boxMin(int axis) const { return r.floatWord(8, axis); }
  f32 boxMax(int axis) const { return r.floatWord(20, axis); }
  u32 objectCount() const { return r.countAt(36); }
  u32 objectTable() const { return r.u32At(40); }
  u32 objectId(u32 slot) const { return r.word(objectTable(), slot); }
  u32 objectKind(u32 slot) const { return r.word(objectTable(), objectCount() + slot) & 0xF; }
  u32 paramCount() const { return r.countAt(44); }
  u32 paramId(u32 i) const { return r.word(48, 2 * i); }
  u32 paramOpWord(u32 i) const { return r.word(48, 2 * i + 1); }
  u32 texAnimBase() const { return r.u32At(176); }
  ZXtexAnimRange texAnim(u32 k) const { return ZXtexAnimRecord(r, ZXspr1TexAnimAt, k); }
  u32 pictureCount() const { return r.countAt(564); }
  ZXsprPicture picture(u32 i) const { return {r, r.word(ZXspr1PicturesAt, i)}; }
  bool hasMotion() const { return flags() & ZXspr1Motion; }
  // The motion block's lists; none without flag 0x800.
  ZXsprMotion motion() const;
};

struct ZXentryProblem;
bool ZXspriteV1Check(const ZXentryView& r, ZXentryProblem& problem);
