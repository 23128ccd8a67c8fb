// The geometry query the fonts need before the sprite system's queries
// provide it: weak, so that the real definition replaces it at link time.

#include "engine/resources/entry_loader.h"
#include "engine/resources/entry_types.h"
#include "graphics/entries/object3d.h"
#include "graphics/sprites/spr3_queries.h"

__attribute__((weak)) void ZXobj3GetPartBox(u32 objectId, u32 frame, f32* min, f32* max) {
  const u8* entry = ZXbitLoad(objectId, 0, static_cast<i32>(ZXbitTypeObject), ZXbitVersionObject);
  const ZXobject3D object(ZXentryView::ofCached(entry));
  const ZXvertexBlock block = object.level(0).frame(frame).vertices();
  for (int axis = 0; axis < 3; ++axis) {
    min[axis] = object.levelCount() ? block.boxMin(axis) : 0.0f;
    max[axis] = object.levelCount() ? block.boxMax(axis) : 0.0f;
  }
}
