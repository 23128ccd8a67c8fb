// Drawing sprites of the first kind: the picture at the time, posed, each
// object part drawn as an object frame.

#include "graphics/sprites/sprite_draw.h"

#include <algorithm>

#include "engine/debug/hooks.h"
#include "engine/memory/cache.h"
#include "engine/resources/entry_loader.h"
#include "engine/resources/entry_types.h"
#include "engine/stats/counters.h"
#include "engine/stats/stat_log.h"
#include "graphics/entries/sprite_v1.h"
#include "graphics/objects/obj3_draw.h"
#include "graphics/sprites/object_pose.h"
#include "graphics/sprites/sprite_timeline.h"
#include "graphics/sprites/texture_animation.h"

namespace {

CStatCounter g_spritesShown("Spr3", 0.0f, 500.0f, 100);
const i32 g_spritesLog = ZXstatRegister("spr: sprites");

constexpr f32 kOpacityScale = 1.0f / 255.0f;

// The sprite as the texture resolution sees it while its parts are drawn.
struct CurrentSprite {
  // Fills the record before publishing its address. The times array is only borrowed and must
  // outlive this object; when it is null, ZXtexResolve returns the sprite's local texture ids
  // unchanged.
  explicit CurrentSprite(const ZXspriteV1& s, const f32* times) {
    own.base = s.texAnimBase();
    own.times = times;
    for (u32 k = 0; k < ZXtexAnimRecordCount; ++k) own.ranges[k] = s.texAnim(k);
    ZXtexAnimSetSprite(&own);
  }
  // Withdraws the pointer before the record it points to goes away.
  ~CurrentSprite() { ZXtexAnimSetSprite(nullptr); }
  ZXtexAnimSprite own;
};

// Keeps the sprite in the cache while drawing its parts loads other entries.
struct LockedEntry {
  explicit LockedEntry(const u8* d) : data(d) { ZXmemLock(data); }
  ~LockedEntry() { ZXmemUnlock(data); }
  const u8* data;
};

}  // namespace

void ZXspr3Draw(u32 id, f32 time, ZXxformContext* ctx, const f32* animationTimes, i32 parameterCount,
                const ZXposeParam* parameters, ZXspr3MarkerFn markers, ZXspr3PartFn parts, u32 kindMask,
                f32 alpha) {
  g_spritesShown.add(1.0f);
  ZXstatAdd(g_spritesLog, 1);
  // Declared before the sprite and the texture record, so it is destroyed after them and the lock
  // outlasts their use.
  const LockedEntry entry(ZXbitLoad(id, 0, ZXbitTypeSprite, ZXbitVersionSprite));
  const ZXspriteV1 sprite(ZXentryView::ofCached(entry.data));
  const CurrentSprite current(sprite, animationTimes);

  const u32 pictures = sprite.pictureCount();
  if (pictures == 0) ZXfatal("Internal error 001: %08x/%i/%i", id, 0, 0);
  time = ZXsprWrapTime(time, sprite.duration());
  const u32 index = ZXspr1PictureAt(sprite, time);
  const ZXsprPicture picture = sprite.picture(index);

  std::vector<ZXxformContext> contexts = ZXposeContexts(picture.partCount());
  ZXsprPart posed[ZXposeContextMax];
  // A negative parameter count becomes 0 here; cast directly, -1 would turn into 4294967295.
  ZXobjComputePose(sprite, picture, parameterCount > 0 ? static_cast<u32>(parameterCount) : 0, parameters, *ctx,
                   contexts.data(), posed);

  const u32 flags = sprite.flags();
  // The last picture only closes the time line, so nothing blends towards it: with 5 pictures,
  // indices 0 to 2 blend and index 3 is drawn as a single frame.
  const bool blended = (flags & ZXspr1Blend) && index + 2 < pictures;
  // posed[i] belongs to contexts[i + 1]. Adding on the left keeps the test right for an empty
  // vector, where size() - 1 would wrap round.
  for (u32 i = 0; i + 1 < contexts.size(); ++i) {
    const ZXsprPart& part = posed[i];
    ZXxformContext& partContext = contexts[i + 1];
    if (part.isMarker()) {
      if (part.uvSetOrKind() == ZXmarkerFirstCallback && markers) markers(part.frameOrId(), &partContext);
      if (part.uvSetOrKind() == ZXmarkerSecondCallback && parts) parts(part.frameOrId(), &partContext, part.opacity());
      continue;
    }
    const u32 slot = part.objectSlot();
    // The mask counts only for sprites flagged as having kinds: mask 0x8 hides kind 3.
    if ((flags & ZXspr1Kinds) && ((kindMask >> sprite.objectKind(slot)) & 1)) continue;
    // Everything the object drawing reads, without recomputing what the
    // pose made (a billboarded part keeps its stripped rotation).
    ZXposeEnsureKeeping(partContext, ZXmatAllForObjects);
    // Opacity 51 with alpha 0.5 gives 0.2 x 0.5 = 0.1.
    const f32 partAlpha = part.opacity() * kOpacityScale * alpha;
    if (blended) {
      const f32 start = picture.startTime(), next = sprite.picture(index + 1).startTime();
      // Picture numbers serve as the object's frame numbers here, and the part's own frame is
      // ignored. Halfway between two start times the blend is 0.5.
      ZXobj3DrawEx(sprite.objectId(slot), index, index + 1, ZXsprPictureBlend(time, start, next), part.uvSetOrKind(),
                   &partContext, partAlpha);
    } else {
      const u32 frame = flags & ZXspr1PictureFrame ? index : part.frameOrId();
      ZXobj3Draw(sprite.objectId(slot), frame, part.uvSetOrKind(), &partContext, partAlpha);
    }
  }
}
