/*
 * Publishes the root class that holds the arena reference, which destroy unlinks.
 */
#include "engine/script/classes/world_base.h"

#include "engine/script/shared_ops.h"

void world_base_destroy(world_base* self) { ZS_objref_unlink(&self->arena); }

const ZS_class& world_base_class() {
  static const ZS_class cls("world_base", sizeof(world_base), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<ZS_init_empty>()},
                                {ZS_slotDestroy, ZS_fn<world_base_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                            },
                            {ZS_pointerField(&world_base::arena)});
  // The descriptor is a function-local static, so it is built on the first call and the returned
  // reference stays the same for later callers.
  return cls;
}
