// Small operations that many classes put into their slots.
#pragma once

#include "engine/script/objects.h"

void ZXnop(ZS_object* obj);                   // empty main state, destroy or hook
i32 ZXzero(ZS_object* obj);                   // returns 0
i32 ZS_object_default0(ZS_object* obj);       // returns 0
ZS_object* ZS_init_empty(ZS_object* obj);     // init without arguments: returns the object
i32 ZS_state_lookup_default(u32 stateId);     // 0 for the main state, else -1
i32 ZS_state_lookup_main_only(u32 stateId);
i32 ZS_state_lookup_none(u32 stateId);
void ZS_destroy_as_base(ZS_object* obj);      // destroy of classes derived from "base": base's destroy
void ZS_state_remove(ZS_object* obj);         // state entry: delete the object and leave
void ZS_state_remove_run(ZS_object* obj);
