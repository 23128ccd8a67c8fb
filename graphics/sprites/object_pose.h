// Posing a sprite: one transform context per part of a type-7 picture or per
// layer of a type-12 sprite, each derived from its parent's by the part's op
// words or the layer's key tracks (pose_ops.h, pose_keys.h).
//
// Context 0 is the root (the caller's O and view record), context i + 1
// belongs to part or layer i; a picture has at most 255 parts and a sprite
// at most 255 layers, so ZXposeContextMax contexts always suffice.
#pragma once

#include <vector>

#include "base/types.h"
#include "graphics/entries/sprite_v1.h"
#include "graphics/entries/sprite_v2.h"
#include "graphics/matrix.h"
#include "graphics/sprites/pose_ops.h"

constexpr u32 ZXposeContextMax = 256;

// Room for the root and `count` parts or layers (at most 255 of them).
std::vector<ZXxformContext> ZXposeContexts(u32 count);

// Type 7: poses the picture's parts; `parts`, when given, receives each part
// record in order.
void ZXobjComputePose(const ZXspriteV1& sprite, const ZXsprPicture& picture, u32 paramCount,
                      const ZXposeParam* params, const ZXxformContext& root, ZXxformContext* contexts,
                      ZXsprPart* parts);
// Type 12: poses every layer at a time that the caller has wrapped already.
void ZXobjComputePoseKeyed(const ZXspriteV2& sprite, f32 time, u32 paramCount, const ZXposeParam* params,
                           const ZXxformContext& root, ZXxformContext* contexts);
// The transform of the first marker layer of that kind and id relative to
// the sprite, without parameters, multiplied on the left of m; the time is
// wrapped here. False, and m unchanged, when the sprite has no such layer.
bool ZXobjComputePoseAt(const ZXspriteV2& sprite, f32 time, u32 markerKind, u32 markerId, CMatrix* m);

// The picture of a type-7 sprite at a wrapped time (sprite_timeline.h).
u32 ZXspr1PictureAt(const ZXspriteV1& sprite, f32 time);

// Makes the derived blocks of the flags valid, computing only those that are
// not valid yet: a billboarded part keeps the stripped Q it was given.
void ZXposeEnsureKeeping(ZXxformContext& ctx, u32 flags);
