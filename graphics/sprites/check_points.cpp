// Check points and markers: whether a sprite has one at a time, and where
// its markers are.

#include <vector>

#include "engine/resources/entry_types.h"
#include "graphics/entries/sprite_v1.h"
#include "graphics/entries/sprite_v2.h"
#include "graphics/sprites/object_pose.h"
#include "graphics/sprites/spr3_entry.h"
#include "graphics/sprites/spr3_queries.h"
#include "graphics/sprites/sprite_timeline.h"

namespace {

// Numbers every marker uniquely as long as ids stay below ZXmarkerKeySpan: kind 1 takes the keys
// from 0, kind 2 those from ZXmarkerKeySpan on. Kind 0 would give negative keys, so the callers
// skip it first.
i32 markerKey(u32 kind, u32 id) { return static_cast<i32>(kind - 1) * ZXmarkerKeySpan + static_cast<i32>(id); }

// The first of the n keys that is the marker's, or -1.
i32 keyIndex(i32 n, const i32* keys, i32 key) {
  // With duplicate keys only the first slot is ever found, so the later ones get no position.
  for (i32 i = 0; i < n; ++i)
    if (keys[i] == key) return i;
  return -1;
}

// The matrix is stored row by row with four values to a row, so the fourth column, where the local
// origin lands, is elements 3, 7 and 11.
void translationOf(const ZXxformContext& ctx, f32* out) {
  out[0] = ctx.m[3];
  out[1] = ctx.m[7];
  out[2] = ctx.m[11];
}

}  // namespace

// In a layered sprite the time plays no part: any layer with the check point counts. In a type 7
// sprite only the picture shown at the wrapped time is searched.
bool ZXspr3CheckExists(u32 entryId, f32 time, u32 checkId) {
  const ZXspr3Entry e(entryId);
  if (e.kind() == ZXbitTypeLayeredSprite) {
    const ZXspriteV2 s(e.view());
    for (u32 j = 0; j < s.layerCount(); ++j) {
      const ZXsprLayer layer = s.layer(j);
      if (layer.objectId() == 0 && layer.markerKind() == ZXmarkerCheckPoint && layer.markerId() == checkId)
        return true;
    }
    return false;
  }
  if (e.kind() != ZXbitTypeSprite) return false;
  const ZXspriteV1 s(e.view());
  if (s.pictureCount() == 0) return false;
  const ZXsprPicture picture = s.picture(ZXspr1PictureAt(s, ZXsprWrapTime(time, s.duration())));
  ZXsprPart part = picture.firstPart();
  for (u32 i = 0; i < picture.partCount(); ++i, part = part.next())
    if (part.isMarker() && part.uvSetOrKind() == ZXmarkerCheckPoint && part.frameOrId() == checkId) return true;
  return false;
}

void ZXspr3CalcCheck(u32 entryId, f32 time, const ZXxformContext& root, i32 n, const i32* keys, f32* positions,
                     u32 paramCount, const ZXposeParam* params) {
  const ZXspr3Entry e(entryId);
  if (e.kind() == ZXbitTypeSprite) {
    const ZXspriteV1 s(e.view());
    // Clearing comes before the early return, so a sprite without pictures, or a key whose marker
    // the picture lacks, yields 0, 0, 0.
    for (i32 i = 0; i < 3 * n; ++i) positions[i] = 0.0f;
    if (s.pictureCount() == 0) return;
    const ZXsprPicture picture = s.picture(ZXspr1PictureAt(s, ZXsprWrapTime(time, s.duration())));
    ZXsprPart parts[ZXposeContextMax];
    std::vector<ZXxformContext> contexts = ZXposeContexts(picture.partCount());
    ZXobjComputePose(s, picture, paramCount, params, root, contexts.data(), parts);
    // Context i + 1 belongs to part i, hence the bound of one less than ZXposeContextMax.
    for (u32 i = 0; i < picture.partCount() && i < ZXposeContextMax - 1; ++i) {
      if (!parts[i].isMarker() || parts[i].uvSetOrKind() == 0) continue;
      const i32 k = keyIndex(n, keys, markerKey(parts[i].uvSetOrKind(), parts[i].frameOrId()));
      // Key index 2 fills positions 6 to 8. If two parts carry the same marker, the later one
      // overwrites the earlier.
      if (k >= 0) translationOf(contexts[i + 1], positions + 3 * k);
    }
  } else if (e.kind() == ZXbitTypeLayeredSprite) {
    const ZXspriteV2 s(e.view());
    std::vector<ZXxformContext> contexts = ZXposeContexts(s.layerCount());
    ZXobjComputePoseKeyed(s, ZXsprWrapTime(time, s.duration()), paramCount, params, root, contexts.data());
    // Layers use the same offset by one. Only markers found here write to positions; the other
    // slots keep the caller's values.
    for (u32 j = 0; j < s.layerCount() && j < ZXposeContextMax - 1; ++j) {
      const ZXsprLayer layer = s.layer(j);
      if (layer.objectId() != 0 || layer.markerKind() == 0) continue;
      const i32 k = keyIndex(n, keys, markerKey(layer.markerKind(), layer.markerId()));
      if (k >= 0) translationOf(contexts[j + 1], positions + 3 * k);
    }
  }
}
