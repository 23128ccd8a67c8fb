#include "game/world/preload_runner.h"

#include "engine/resources/name_directory.h"
#include "engine/resources/preload.h"

namespace {

constexpr f32 startDelay = 2.0f;        // seconds before the first entry
constexpr i32 singleEntriesBelow = 100; // one entry a frame below this index, then
constexpr i32 entriesPerFrame = 5;      // five a frame

[[noreturn]] void enter(preload_runner* self, int slot, u32 id) {
  ZS_state_set(self, slot, id);
  ZS_state_leave();
}

void stateMain(preload_runner* self) {
  if (self->timeInState < startDelay) return;
  for (i32 ran = 0;;) {
    if (static_cast<u32>(self->nextEntry) >= ZXpreloadCount()) {
      self->progress = preload_runner_done;
      enter(self, preload_runner_slotStateDone, preload_runner_stateDone);
    }
    ZXpreloadRun(static_cast<u32>(self->nextEntry));
    ++self->nextEntry;
    if (++ran >= (self->nextEntry < singleEntriesBelow ? 1 : entriesPerFrame)) break;
  }
  // Running an entry may list more: the share can fall, the progress shown does not.
  const i32 p = static_cast<i32>(static_cast<i64>(self->nextEntry) * 100 / ZXpreloadCount());
  if (p > self->progress) self->progress = p;
}

// Every resource loaded after the preload is traced from now on.
void stateDone(preload_runner* self) {
  ZXbitSetTrace(1);
  ZS_obj_delete_void(self);
  ZS_state_leave();
}

// The scene_root classes of this system have no further operation for the
// runner to call, so init only empties the list.
ZS_object* init(preload_runner* self) {
  ZXpreloadClear();
  return self;
}

void destroy(preload_runner* self) {
  for (i32 i = 0; i < ZS_vec_count(self->attachedObjects); ++i) {
    ZS_object* obj = ZS_vec_at<ZS_objref>(self->attachedObjects, i);
    if (obj != nullptr) ZS_obj_delete(obj);
  }
  ZS_vec_shrink(&self->attachedObjects, ZS_objrefElem.words(), ZS_vec_count(self->attachedObjects));
}

i32 lookupState(u32 id) {
  if (id == ZS_mainStateId) return ZS_slotMain;
  if (id == preload_runner_stateDone) return preload_runner_slotStateDone;
  return -1;
}

void setFlag(preload_runner* self) { self->flag = 1; }

}  // namespace

void preload_runner_attach(preload_runner* self, ZS_object* object) {
  ZS_vec_grow(&self->attachedObjects, ZS_objrefElem.words(), 1);
  ZS_objref_assign(&ZS_vec_at<ZS_objref>(self->attachedObjects, ZS_vec_count(self->attachedObjects) - 1), object);
}

i32 preload_runner_progress(preload_runner* self) { return self->progress; }

preload_runner* preload_runner_create() {
  ZS_object* r = ZS_obj_create(preload_runner_class());
  ZS_slotAs<ZS_object*(ZS_object*)>(r, ZS_slotInit)(r);
  return static_cast<preload_runner*>(r);
}

const ZS_class& preload_runner_class() {
  static const ZS_class cls("preload_runner", sizeof(preload_runner), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<stateMain>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<destroy>()},
                                {ZS_slotLookupState, ZS_fn<lookupState>()},
                                {preload_runner_slotAttach, ZS_fn<preload_runner_attach>()},
                                {preload_runner_slotSetFlag, ZS_fn<setFlag>()},
                                {preload_runner_slotProgress, ZS_fn<preload_runner_progress>()},
                                {preload_runner_slotStateMain, ZS_fn<stateMain>()},
                                {preload_runner_slotStateDone, ZS_fn<stateDone>()},
                            },
                            {ZS_pointerField(&preload_runner::attachedObjects)});
  return cls;
}
