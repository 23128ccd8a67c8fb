// The check that the whole-game walks run on every tenth frame
// (tests/support/pointer_fields.h): a reference or vector field that holds
// something is reported when its class does not list it, with the class's
// name and the field's word, and not when the class (or its parent) does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/objrefs.h"
#include "engine/script/shared_ops.h"
#include "engine/script/vectors.h"
#include "tests/support/pointer_fields.h"

namespace {

struct listing : ZS_object {
  ZS_objref listed;
  ZS_objref pair[2];
  ZS_vector list;
};

// Adds a reference and two vectors of its own, and lists one vector.
struct forgetting : listing {
  i32 value;
  ZS_objref forgotten;
  ZS_vector kept;
  ZS_vector lost;
};

void listing_destroy(listing* self) {
  ZS_objref_unlink(&self->listed);
  for (ZS_objref& r : self->pair) ZS_objref_unlink(&r);
  ZS_vec_shrink(&self->list, ZS_objrefElem.words(), ZS_vec_count(self->list));
}
void forgetting_destroy(forgetting* self) {
  listing_destroy(self);
  ZS_objref_unlink(&self->forgotten);
  ZS_vec_shrink(&self->kept, ZS_objrefElem.words(), ZS_vec_count(self->kept));
  ZS_vec_shrink(&self->lost, ZS_objrefElem.words(), ZS_vec_count(self->lost));
}

const ZS_class& listingClass() {
  static const ZS_class cls("pointer_fields_listing", sizeof(listing), 1, nullptr,
                            {{ZS_slotMain, ZS_fn<ZXnop>()},
                             {ZS_slotInit, ZS_fn<ZS_init_empty>()},
                             {ZS_slotDestroy, ZS_fn<listing_destroy>()},
                             {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()}},
                            {ZS_pointerField(&listing::listed), ZS_pointerField(&listing::pair),
                             ZS_pointerField(&listing::list)});
  return cls;
}
const ZS_class& forgettingClass() {
  static const ZS_class cls("pointer_fields_forgetting", sizeof(forgetting), 1, &listingClass(),
                            {{ZS_slotDestroy, ZS_fn<forgetting_destroy>()}}, {ZS_pointerField(&forgetting::kept)});
  return cls;
}

// Every field of the object given something to hold.
void fill(listing* o, ZS_object* target) {
  ZS_objref_assign(&o->listed, target);
  ZS_objref_assign(&o->pair[1], target);
  ZS_vec_grow(&o->list, ZS_objrefElem.words(), 1);
  ZS_objref_assign(&ZS_vec_at<ZS_objref>(o->list, 0), target);  // inside the vector's block: not an object's word
}

TEST(PointerFields, AFilledFieldOutsideItsClasssListIsReported) {
  auto* target = ZS_obj_create(listingClass());
  auto* good = static_cast<listing*>(ZS_obj_create(listingClass()));
  auto* bad = static_cast<forgetting*>(ZS_obj_create(forgettingClass()));
  fill(good, target);
  fill(bad, target);
  EXPECT_TRUE(kftest::unlistedPointerWords().empty()) << "empty fields are not looked at";

  auto wordOf = [&](const void* field) {
    return "pointer_fields_forgetting word " +
           std::to_string(static_cast<const ZSword*>(field) - reinterpret_cast<const ZSword*>(bad));
  };
  ZS_vec_grow(&bad->kept, ZS_objrefElem.words(), 2);
  ZS_objref_assign(&bad->forgotten, good);
  ZS_vec_grow(&bad->lost, ZS_objrefElem.words(), 1);
  EXPECT_EQ(kftest::unlistedPointerWords(), (std::vector<std::string>{wordOf(&bad->forgotten), wordOf(&bad->lost)}));

  ZS_obj_delete(good);  // the reference nulls itself
  ZS_vec_shrink(&bad->lost, ZS_objrefElem.words(), 1);
  EXPECT_TRUE(kftest::unlistedPointerWords().empty());
  ZS_obj_delete_all();
}

}  // namespace
