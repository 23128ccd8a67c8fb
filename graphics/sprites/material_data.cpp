// A material's stored words, found by id among a sprite's objects.

#include "engine/resources/entry_types.h"
#include "graphics/entries/object3d.h"
#include "graphics/entries/sprite_v1.h"
#include "graphics/entries/sprite_v2.h"
#include "graphics/sprites/spr3_entry.h"
#include "graphics/sprites/spr3_queries.h"

namespace {

// The caller's buffer must have room for this many words, since a match always writes all of them.
constexpr u32 kMaterialWordsCopied = 21;

// Copies the first material with the id. On false, words is left untouched, so the search can go
// on with another object.
bool fromObject(u32 objectId, u32 materialId, u32* words) {
  const ZXspr3Entry e(objectId);
  if (e.kind() != ZXbitTypeObject) return false;
  const ZXobject3D o(e.view());
  for (u32 i = 0; i < o.materialCount(); ++i) {
    const ZXmaterial m = o.material(i);
    if (m.id() != materialId) continue;
    for (u32 w = 0; w < kMaterialWordsCopied; ++w) words[w] = m.r.word(m.at, w);
    return true;
  }
  return false;
}

}  // namespace

bool ZXspr3GetMaterialData(u32 entryId, u32 materialId, u32* words21) {
  const ZXspr3Entry e(entryId);
  if (e.kind() == ZXbitTypeSprite) {
    const ZXspriteV1 s(e.view());
    for (u32 slot = 0; slot < s.objectCount(); ++slot)
      if (fromObject(s.objectId(slot), materialId, words21)) return true;
    return false;
  }
  if (e.kind() == ZXbitTypeLayeredSprite) {
    const ZXspriteV2 s(e.view());
    // A layer whose object id is 0 has no object to search and is skipped.
    for (u32 j = 0; j < s.layerCount(); ++j)
      if (s.layer(j).objectId() != 0 && fromObject(s.layer(j).objectId(), materialId, words21)) return true;
    return false;
  }
  // An entry of another kind is tried as an object itself, and fromObject returns false if it is
  // not one.
  return fromObject(entryId, materialId, words21);
}
