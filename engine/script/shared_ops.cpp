/*
 * Shared slot defaults: operations that do nothing or return zero, state lookups that know just
 * the main state, and a state that deletes its object.
 */
#include "engine/script/shared_ops.h"

#include "engine/script/classes/base.h"

void ZXnop(ZS_object*) {}
i32 ZXzero(ZS_object*) { return 0; }
i32 ZS_object_default0(ZS_object*) { return 0; }
ZS_object* ZS_init_empty(ZS_object* obj) { return obj; }

i32 ZS_state_lookup_default(u32 stateId) { return stateId == ZS_mainStateId ? ZS_slotMain : -1; }
i32 ZS_state_lookup_main_only(u32 stateId) {
  return stateId == ZS_mainStateId ? ZS_slotMain : ZS_state_lookup_default(stateId);
}
i32 ZS_state_lookup_none(u32 stateId) { return ZS_state_lookup_default(stateId); }

void ZS_destroy_as_base(ZS_object* obj) { base_destroy(static_cast<base*>(obj)); }

void ZS_state_remove(ZS_object* obj) {
  // Stored before the run, since the run deletes obj and then leaves the state.
  obj->state = ZS_state_remove_run;
  ZS_state_remove_run(obj);
}

void ZS_state_remove_run(ZS_object* obj) {
  ZS_obj_delete_void(obj);
  ZS_state_leave();
}
