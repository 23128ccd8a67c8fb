/*
 * Describes the title scene's class to the script engine: the shared remove operation serves as
 * its main state, and setup and destruction have nothing to do.
 */
#include "frontend/intro_scene.h"

#include "engine/script/shared_ops.h"

const ZS_class& intro_scene_class() {
  static const ZS_class cls("intro_scene", sizeof(intro_scene), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<ZS_state_remove>()},
                                {ZS_slotInit, ZS_fn<ZS_init_empty>()},
                                {ZS_slotDestroy, ZS_fn<ZXnop>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                            });
  return cls;
}
