/*
 * Builds the arena_base class descriptor on the first call and returns that same one afterwards;
 * it lists no pointer fields, since the struct adds only numbers.
 */
#include "engine/script/classes/arena_base.h"

#include "engine/script/shared_ops.h"

const ZS_class& arena_base_class() {
  static const ZS_class cls("arena_base", sizeof(arena_base), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<ZS_init_empty>()},
                                {ZS_slotDestroy, ZS_fn<ZXnop>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                            });
  return cls;
}
