/*
 * Turns the run's start, end, snapshot load and snapshot save into three hooks: onInit, onExit and
 * onRestart. The hooks are empty here and are called through the object's class table, so a
 * derived class fills in just those it needs. A save is bracketed by onExit before and onInit
 * after.
 */
#include "engine/script/classes/initexit.h"

#include "engine/script/shared_ops.h"

namespace {

// The slot must hold a function that takes only the object; the lookup needs the object's class to
// be set already, even during init.
void callHook(ZS_object* obj, int slot) { ZS_slotAs<void(ZS_object*)>(obj, slot)(obj); }

ZS_object* initexit_init(initexit* self) {
  callHook(self, initexit_slotOnInit);
  return self;
}

void initexit_exit(initexit* self, ZS_string* /*name*/) { callHook(self, initexit_slotOnExit); }
// The null name is fine because exit ignores its name.
void initexit_destroy(initexit* self) { initexit_exit(self, nullptr); }

void initexit_afterLoad(initexit* self, ZS_string* /*name*/) {
  // onInit runs before onRestart, so a restart hook can rely on what onInit set up.
  callHook(self, initexit_slotOnInit);
  callHook(self, initexit_slotOnRestart);
}

// Undoes the onExit that beforeSave ran, without a restart.
void initexit_afterSave(initexit* self, ZS_string* /*name*/) { callHook(self, initexit_slotOnInit); }

}  // namespace

const ZS_class& initexit_class() {
  static const ZS_class cls("initexit", sizeof(initexit), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<initexit_init>()},
                                {ZS_slotDestroy, ZS_fn<initexit_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                                {initexit_slotAfterLoad, ZS_fn<initexit_afterLoad>()},
                                {initexit_slotBeforeSave, ZS_fn<initexit_exit>()},
                                {initexit_slotAfterSave, ZS_fn<initexit_afterSave>()},
                                {initexit_slotOnInit, ZS_fn<ZXnop>()},
                                {initexit_slotOnExit, ZS_fn<ZXnop>()},
                                {initexit_slotOnRestart, ZS_fn<ZXnop>()},
                            });
  return cls;
}
