/*
 * Keeps a dummy inert by filling its main, attach and touch slots with functions that do nothing,
 * and deletes dummies by sender or all together. Both deletions go through one walk over the
 * object list and differ only in the test they pass in.
 */
#include "game/bombs/bomb_dummy.h"

#include <vector>

#include "engine/script/shared_ops.h"
#include "game/bombs/timed_bomb.h"

namespace {

ZS_object* attachNothing(ZS_object*, u32) { return nullptr; }
void touchNothing(ZS_object*, ZS_object*) {}

}  // namespace

ZS_object* bomb_dummy_init(bomb_dummy* self, const f32* position) {
  // The sender is not an argument here: the creator has to store it in the field, or
  // bomb_dummy_deleteOf cannot match this dummy.
  base_init(self, bomb_model, position, 0.0f);
  return self;
}

namespace {

// The dummies are gathered first and deleted after the walk: a dummy owns no
// other object, so no deletion takes another one from the list.
template <class Pred>
void deleteDummies(Pred chosen) {
  const u32 id = bomb_dummy_class().id();
  std::vector<ZS_object*> gone;
  for (i32 i = 0; i < ZS_obj_count(); ++i) {
    ZS_object* o = ZS_obj_by_index(i);
    // The class test must stay ahead of the predicate, which reads the object as a bomb_dummy.
    if (o != nullptr && ZS_obj_isa(o, id) && chosen(static_cast<const bomb_dummy*>(o))) gone.push_back(o);
  }
  for (ZS_object* o : gone) ZS_obj_delete(o);
}

}  // namespace

void bomb_dummy_deleteOf(u32 sender) {
  deleteDummies([sender](const bomb_dummy* d) { return d->sender == sender; });
}

void bomb_dummy_deleteAll() {
  deleteDummies([](const bomb_dummy*) { return true; });
}

const ZS_class& bomb_dummy_class() {
  static const ZS_class cls("bomb_dummy", sizeof(bomb_dummy), 1, &base_class(),
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<bomb_dummy_init>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_main_only>()},
                                {base_slotAttachChild, ZS_fn<attachNothing>()},
                                {base_slotTouch, ZS_fn<touchNothing>()},
                            });
  return cls;
}
