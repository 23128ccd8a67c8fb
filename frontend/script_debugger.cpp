/*
 * Describes a class to the script engine whose main and destroy slots do nothing and whose init is
 * the shared empty one, so its objects carry no behaviour.
 */
#include "frontend/script_debugger.h"

#include "engine/script/shared_ops.h"

const ZS_class& script_debugger_class() {
  static const ZS_class cls("script_debugger", sizeof(script_debugger), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<ZS_init_empty>()},
                                {ZS_slotDestroy, ZS_fn<ZXnop>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                            });
  return cls;
}
