/*
 * Publishes the descriptor of a root class that adds no state: its init and destroy have nothing
 * to do, and derived classes supply their own.
 */
#include "engine/script/classes/scene_root.h"

#include "engine/script/shared_ops.h"

const ZS_class& scene_root_class() {
  static const ZS_class cls("scene_root", sizeof(scene_root), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<ZS_init_empty>()},
                                {ZS_slotDestroy, ZS_fn<ZXnop>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                            });
  return cls;
}
