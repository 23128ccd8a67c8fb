/*
 * Sends each entry reported as loaded to the check for its type and version. The hook wraps the
 * cached bytes in a bounded view, and when a check fails it passes the message and the entry's id
 * to ZXbitEntryDamaged.
 */
#include "graphics/entries/load_hook.h"

#include "engine/resources/entry_loader.h"
#include "engine/resources/entry_types.h"
#include "graphics/entries/entry_problem.h"
#include "graphics/entries/entry_view.h"
#include "graphics/entries/font_image.h"
#include "graphics/entries/object3d.h"
#include "graphics/entries/sprite_v1.h"
#include "graphics/entries/sprite_v2.h"

bool ZXspr3CheckEntry(u32 type, u32 version, const ZXentryView& record, ZXentryProblem& problem) {
  if (type == ZXbitTypeObject && version == ZXbitVersionObject) return ZXobject3DCheck(record, problem);
  if (type == ZXbitTypeSprite && version == ZXbitVersionSprite) return ZXspriteV1Check(record, problem);
  if (type == ZXbitTypeLayeredSprite && version == ZXbitVersionSprite) return ZXspriteV2Check(record, problem);
  if (type == ZXbitTypeFontImage && version == ZXbitVersionFontImage) return ZXfontImageCheck(record, problem);
  // A known type in another version also ends here, since each check fits one layout only.
  return true;
}

ZSword ZXspr3LoadHook(ZXbitQuery& query) {
  if (query.operation != ZXbitOpLoaded) return 0;
  ZXentryProblem problem;
  if (!ZXspr3CheckEntry(static_cast<u32>(query.type), query.version, ZXentryView::ofCached(query.data), problem))
    ZXbitEntryDamaged(query.id, problem.text);
  return 0;
}
