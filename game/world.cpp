/*
 * Describes the world class once, based on world_base, with its own entry for init alone.
 */
#include "game/world.h"

#include "engine/script/shared_ops.h"

const ZS_class& world_class() {
  static const ZS_class cls("world", sizeof(world), 1, &world_base_class(),
                            {
                                {ZS_slotInit, ZS_fn<ZS_init_empty>()},
                            });
  return cls;
}
