/*
 * Poses a sprite by walking its parts or layers in stored order, copying the parent's context into
 * each one and then applying that element's own operations to the matrix. The picture path takes
 * its operations from op words and the layer path from key tracks, and in both a parameter
 * supplied by the caller can replace a stored value. Parents must be posed before their children,
 * so a parent reference that does not point backwards is redirected. Each context carries flags
 * for its derived matrices, which are cleared when its matrix changes and filled again on demand
 * by ZXposeEnsureKeeping.
 */
#include "graphics/sprites/object_pose.h"

#include <algorithm>
#include <cstring>

#include "graphics/sprites/pose_keys.h"
#include "graphics/sprites/sprite_timeline.h"
#include "graphics/xform_context.h"

namespace {

// A type-12 track as the key evaluation reads it.
struct EntryTrack {
  ZXposeTrack track;
  u32 keyCount() const { return track.keyCount(); }
  f32 keyTime(u32 k) const { return track.key(k).time(); }
  f32 keyValue(u32 k, u32 i) const { return track.key(k).value(i); }
  f32 keyTangent(u32 k, u32 j) const {
    const ZXposeKey key = track.key(k);
    return key.tangentsAt() ? key.tangent(j) : 0.0f;
  }
};

// Context `to` := O and view record of `from`, nothing derived valid.
void inherit(ZXxformContext& to, const ZXxformContext& from) { to.assign(from); }

// The rotation is taken out of the composed matrix only, and ctx.m keeps it. Marking just that
// block valid makes the scaled matrix and the inverses be rebuilt from the stripped one.
void billboard(ZXxformContext& ctx) {
  if (!(ctx.valid & ZXmatComposed)) ZXxformCompose(&ctx);
  ZXmatStripRotation(ctx.composed);
  ctx.valid = ZXmatComposed;
}

template <class Sprite>
u32 spriteParamMap(const Sprite& sprite, u32 paramCount, const ZXposeParam* params, i32* map) {
  u32 ids[ZXposeParamMax];
  const u32 n = std::min(sprite.paramCount(), ZXposeParamMax);
  for (u32 i = 0; i < n; ++i) ids[i] = sprite.paramId(i);
  // Without a parameter array the count passed is 0, so every map entry becomes -1 and the
  // sprite's own values stay in use.
  ZXposeParamMap(ids, n, params, params ? paramCount : 0, map);
  return n;
}

}  // namespace

std::vector<ZXxformContext> ZXposeContexts(u32 count) {
  // The clamp comes before the addition, so a count of 3 gives 4 contexts and a count of 300 gives
  // 256.
  return std::vector<ZXxformContext>(std::min(count, ZXposeContextMax - 1) + 1);
}

void ZXposeEnsureKeeping(ZXxformContext& ctx, u32 flags) {
  // Widens the request to what each block is built from, the inverse first because it pulls in the
  // scaled matrix, which in turn needs the composed one. With only the composed block valid, a
  // request for the scaled inverse computes the scaled matrix and its inverse and leaves the
  // composed one alone.
  if (flags & ZXmatScaledInverse) flags |= ZXmatScaled;
  if (flags & (ZXmatScaled | ZXmatComposedInverse)) flags |= ZXmatComposed;
  const u32 missing = flags & ~ctx.valid;
  if (missing & ZXmatComposed) ZXxformCompose(&ctx);
  if (missing & ZXmatScaled) ZXxformComposeScaled(&ctx);
  if (missing & ZXmatComposedInverse) ZXxformInvertView(&ctx);
  if (missing & ZXmatScaledInverse) ZXxformInvertCombined(&ctx);
  if (missing & ZXmatObjectInverse) ZXxformInvertObject(&ctx);
  ctx.valid |= flags;
}

u32 ZXspr1PictureAt(const ZXspriteV1& sprite, f32 time) {
  return ZXsprFindPicture(sprite.pictureCount(), time, [&](u32 i) { return sprite.picture(i).startTime(); });
}

void ZXobjComputePose(const ZXspriteV1& sprite, const ZXsprPicture& picture, u32 paramCount,
                      const ZXposeParam* params, const ZXxformContext& root, ZXxformContext* contexts,
                      ZXsprPart* parts) {
  i32 map[ZXposeParamMax];
  const u32 spriteParams = spriteParamMap(sprite, paramCount, params, map);
  u32 spriteOps[ZXposeParamMax];
  for (u32 i = 0; i < spriteParams; ++i) spriteOps[i] = sprite.paramOpWord(i);

  inherit(contexts[0], root);
  ZXsprPart part = picture.firstPart();
  const u32 count = std::min(picture.partCount(), ZXposeContextMax - 1);
  for (u32 i = 0; i < count; ++i, part = part.next()) {
    if (parts) parts[i] = part;
    ZXxformContext& ctx = contexts[i + 1];
    // A part's parent is already a context index, with 0 for the root. The limit i keeps it among
    // contexts filled so far: part 2 with parent 7 takes context 2, which belongs to part 1.
    inherit(ctx, contexts[std::min<u32>(part.parent(), i)]);
    for (u32 k = 0; k < part.opCount(); ++k) {
      const ZXposeOp op = ZXposeResolveOp(part.opWord(k), map, spriteParams, spriteOps, params);
      switch (ZXposeApplyOp(ctx.m, op.op, op.value)) {
        // The derived matrices were built from the old ctx.m, so none of them may be reused.
        case ZXopEffect::changed: ctx.valid = 0; break;
        case ZXopEffect::billboard: billboard(ctx); break;
        case ZXopEffect::none: break;
      }
    }
  }
}

void ZXobjComputePoseKeyed(const ZXspriteV2& sprite, f32 time, u32 paramCount, const ZXposeParam* params,
                           const ZXxformContext& root, ZXxformContext* contexts) {
  i32 map[ZXposeParamMax];
  const u32 spriteParams = spriteParamMap(sprite, paramCount, params, map);

  inherit(contexts[0], root);
  const u32 count = std::min(sprite.layerCount(), ZXposeContextMax - 1);
  for (u32 j = 0; j < count; ++j) {
    const ZXsprLayer layer = sprite.layer(j);
    ZXxformContext& ctx = contexts[j + 1];
    const i32 parent = layer.parent();
    // A layer's parent is a layer index, hence the shift by one: parent 2 of layer 5 reads context
    // 3. A negative parent, or one not before the layer, falls back to the root.
    inherit(ctx, contexts[parent >= 0 && static_cast<u32>(parent) < j ? parent + 1 : 0]);
    if (layer.kind() & ZXlayerBillboard) billboard(ctx);
    for (u32 t = 0; t < layer.trackCount(); ++t) {
      const EntryTrack track{layer.track(t)};
      // Evaluation uses keyCount() - 1 as the last index, which would wrap around for an empty
      // track.
      if (track.keyCount() == 0) continue;
      const ZXkeySpan span = ZXtrackLocate(track, time);
      for (u32 c = 0; c < track.track.valuesPerKey(); ++c) {
        const ZXposeChannel ch = track.track.channel(c);
        f32 value = ZXtrackValue(track, span, c);
        // The caller's value replaces the keyed one only if the channel names a slot within the
        // sprite's parameters and the caller supplied that parameter.
        if (ch.parameterSlot >= 0 && static_cast<u32>(ch.parameterSlot) < spriteParams && map[ch.parameterSlot] >= 0)
          value = params[map[ch.parameterSlot]].value;
        ZXposeApply(ctx.m, static_cast<ZXposeKind>(ch.kind), ch.axis, value);
        ctx.valid = 0;
      }
    }
  }
}

bool ZXobjComputePoseAt(const ZXspriteV2& sprite, f32 time, u32 markerKind, u32 markerId, CMatrix* m) {
  time = ZXsprWrapTime(time, sprite.duration());
  const u32 count = std::min(sprite.layerCount(), ZXposeContextMax - 1);
  u32 j = 0;
  for (; j < count; ++j) {
    const ZXsprLayer layer = sprite.layer(j);
    // Only layers without an object count as markers, and the first match in layer order is taken.
    if (layer.objectId() == 0 && layer.markerKind() == markerKind && layer.markerId() == markerId) break;
  }
  if (j == count) return false;
  // Up the parent chain; parents precede their children, so the walk ends.
  for (i32 at = static_cast<i32>(j); at >= 0;) {
    const ZXsprLayer layer = sprite.layer(static_cast<u32>(at));
    // Each step multiplies on the left, so tracks and channels run backwards to end in the same
    // order as in the forward pass. For operations A then B, B goes on first and A after it,
    // giving A x B x m.
    for (u32 t = layer.trackCount(); t-- > 0;) {
      const EntryTrack track{layer.track(t)};
      if (track.keyCount() == 0) continue;
      const ZXkeySpan span = ZXtrackLocate(track, time);
      for (u32 c = track.track.valuesPerKey(); c-- > 0;) {
        const ZXposeChannel ch = track.track.channel(c);
        ZXposeApplyOnLeft(m->m, static_cast<ZXposeKind>(ch.kind), ch.axis, ZXtrackValue(track, span, c));
      }
    }
    const i32 parent = layer.parent();
    // The index must fall at every step. A parent that is negative or not before the layer ends
    // the walk, as if it were the root.
    at = parent < at ? parent : -1;
  }
  m->valid = 0;
  return true;
}
