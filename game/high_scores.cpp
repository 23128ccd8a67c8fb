/*
 * Describes a class without behaviour of its own: main and destroy do nothing, init is the shared
 * empty one, and state lookup is the default.
 */
#include "game/high_scores.h"

#include "engine/script/shared_ops.h"

const ZS_class& high_scores_class() {
  static const ZS_class cls("high_scores", sizeof(high_scores), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<ZS_init_empty>()},
                                {ZS_slotDestroy, ZS_fn<ZXnop>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                            });
  return cls;
}
