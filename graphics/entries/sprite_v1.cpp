/*
 * Finds a sprite's motion lists and tests the counts and offsets stored in its entry before other
 * code follows them. The check works outward from the fixed header to the object table, motion
 * block, pictures and parts, because each stage reads values whose bytes an earlier stage has
 * covered. The first failed test ends it with ZXentryFail's result.
 */
#include "graphics/entries/sprite_v1.h"

#include "graphics/entries/entry_problem.h"

ZXsprMotion ZXspriteV1::motion() const {
  if (!hasMotion()) return {r};
  const u64 at = objectTable() + 8 * u64{objectCount()};
  // This is the index of the last list present, not a count: 0 gives sequences only, 1 adds shots,
  // 2 adds events. A list left out keeps a count of zero.
  const u32 lists = r.u32At(at);
  ZXsprMotion m{r, r.countAt(at + 4), r.u32At(at + 8)};
  if (lists >= 1) m.shotCount = r.countAt(at + 12), m.shotAt = r.u32At(at + 16);
  if (lists >= 2) m.eventCount = r.countAt(at + 20), m.eventAt = r.u32At(at + 24);
  return m;
}

bool ZXspriteV1Check(const ZXentryView& r, ZXentryProblem& p) {
  const ZXspriteV1 s(r);
  if (!r.fits(0, ZXspr1PicturesAt)) return ZXentryFail(p, "sprite header cut off at %u bytes", r.size());
  const u32 objects = s.objectCount();
  if (objects && !r.fits(s.objectTable(), 8 * u64{objects})) return ZXentryFail(p, "object table cut off");
  // Sixteen 8-byte parameters from offset 48 end at 176, where texAnimBase() reads.
  if (s.paramCount() > ZXspr1ParamMax) return ZXentryFail(p, "%u parameters", s.paramCount());
  if (s.hasMotion()) {
    const u64 at = s.objectTable() + 8 * u64{objects};
    if (!r.fits(at, ZXsprMotionBlockSize)) return ZXentryFail(p, "motion block cut off");
    if (r.u32At(at) > 2) return ZXentryFail(p, "motion block of %u lists", r.u32At(at));
    if (!s.motion().fits()) return ZXentryFail(p, "motion lists cut off");
  }
  const u32 pictures = s.pictureCount();
  if (!r.fits(ZXspr1PicturesAt, 4 * u64{pictures})) return ZXentryFail(p, "%u picture offsets cut off", pictures);
  for (u32 i = 0; i < pictures; ++i) {
    const ZXsprPicture picture = s.picture(i);
    if (!r.fits(picture.at, ZXsprPictureHeaderSize)) return ZXentryFail(p, "picture %u cut off", i);
    const u32 parts = picture.partCount();
    if (parts > ZXsprPartMax) return ZXentryFail(p, "picture %u of %u parts", i, parts);
    ZXsprPart part = picture.firstPart();
    for (u32 k = 0; k < parts; ++k, part = part.next()) {
      // The header must fit before size() can read the operation count inside it, and next() steps
      // by that size.
      if (!r.fits(part.at, ZXsprPartHeaderSize) || !r.fits(part.at, part.size()))
        return ZXentryFail(p, "part %u of picture %u cut off", k, i);
      // Parent k means part k - 1, so part 2 may name 0, 1 or 2 and a parent always precedes its
      // child.
      if (part.parent() > k) return ZXentryFail(p, "part %u of picture %u follows part %u", k, i, part.parent());
      if (!part.isMarker() && part.objectSlot() >= objects)
        return ZXentryFail(p, "part %u of picture %u draws object %u of %u", k, i, part.objectSlot(), objects);
    }
  }
  return true;
}
