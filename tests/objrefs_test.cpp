// Object references and dynamic vectors: back-reference lists, growth in
// granules, relinking when blocks move or elements are erased, the registry.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/debug/hooks.h"
#include "engine/script/objrefs.h"
#include "engine/script/shared_ops.h"
#include "engine/script/vectors.h"
#include "tests/support/crash_box.h"

namespace {

// An object with a reference field and two vectors; its destroy releases
// them as a class's destroy does.
struct holder : ZS_object {
  // Its own address is what gets listed with the target, so it must be unlinked before the
  // object's memory goes.
  ZS_objref one;
  ZS_vector refs;    // vector of references
  ZS_vector groups;  // vector of elements of two vectors of references each
};

// Element of groups: a fixed array of two vectors of references, each created with one element.
constexpr ZS_typeDesc<3> kGroupElem{{2, ZS_dimDynamic | 1, 0}, ZS_objrefLeaf};

// Shrinking by the full count empties a vector, which unlinks its elements and takes the field out
// of the registry. Skipping a field would leave its address, inside freed memory, in a target's
// list or in the registry. A vector that never grew is null with count 0 and passes through as
// well.
void holder_destroy(holder* self) {
  ZS_objref_unlink(&self->one);
  ZS_vec_shrink(&self->refs, ZS_objrefElem.words(), ZS_vec_count(self->refs));
  ZS_vec_shrink(&self->groups, kGroupElem.words(), ZS_vec_count(self->groups));
}

// The main state does nothing: these tests create and delete holders but never run the scheduler.
const ZS_class& holder_class() {
  static const ZS_class cls("objrefs_test_holder", sizeof(holder), 1, nullptr,
                            {{ZS_slotMain, ZS_fn<ZXnop>()},
                             {ZS_slotInit, ZS_fn<ZS_init_empty>()},
                             {ZS_slotDestroy, ZS_fn<holder_destroy>()},
                             {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()}});
  return cls;
}

holder* makeHolder() { return static_cast<holder*>(ZS_obj_create(holder_class())); }

// The result is valid only until the vector next grows, shrinks or erases, as its block may move;
// fetch it again afterwards.
ZS_objref& refAt(ZS_vector v, i32 i) { return ZS_vec_at<ZS_objref>(v, i); }
// An element is two vector fields side by side, so which must be 0 or 1.
ZS_vector& groupAt(ZS_vector v, i32 i, i32 which) { return (&ZS_vec_at<ZS_vector>(v, i))[which]; }

// Every field listed with the target, as a set of addresses.
std::vector<ZS_objref*> listOf(ZS_object* target) {
  // backRefs is an array of field addresses. It is null when nothing refers to the target, but the
  // count is then 0 and it is not read.
  std::vector<ZS_objref*> out;
  for (i32 i = 0; i < ZS_objref_count(target); ++i) out.push_back(static_cast<ZS_objref**>(target->backRefs)[i]);
  return out;
}

bool listed(ZS_object* target, ZS_objref* field) {
  for (ZS_objref* f : listOf(target))
    if (f == field) return true;
  return false;
}

// Every registered field owns a live block (a stale address would be read
// after its memory was freed, which the address sanitizer reports).
void expectRegistrySound() {
  for (i32 i = 0; i < ZS_vec_registry_count(); ++i) {
    ZS_vector* field = ZS_vec_registry_at(i);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(*field, nullptr);
    // A vector that becomes empty is unregistered, so a registered one has at least one element.
    EXPECT_GT(ZS_vec_count(*field), 0);
    EXPECT_LE(ZS_vec_header(*field)->count, ZS_vec_header(*field)->capacity);
  }
}

class Refs : public ::testing::Test {
 protected:
  void SetUp() override {
    ZS_obj_delete_all();
    // The registry is global and may already hold fields, so tests count relative to this value.
    baseline_ = ZS_vec_registry_count();
  }
  void TearDown() override {
    ZS_obj_delete_all();
    // Runs after all objects are gone: any difference is a vector that was not released, or was
    // released twice.
    EXPECT_EQ(ZS_vec_registry_count(), baseline_);
  }
  i32 baseline_ = 0;
};

}  // namespace

TEST_F(Refs, DeletingATargetNullsEveryReferenceAlsoInVectorsThatMoved) {
  holder* target = makeHolder();
  holder* other = makeHolder();
  holder* a = makeHolder();
  ZS_objref_assign(&a->one, target);

  // Grow past two granules of 1025, pointing every seventh at the target.
  ZS_vec_grow(&a->refs, ZS_objrefElem.words(), 3000);
  for (i32 i = 0; i < 3000; ++i) ZS_objref_assign(&refAt(a->refs, i), i % 7 == 0 ? target : other);
  // 3000 elements need three granules: 3 x 1025 = 3075.
  EXPECT_EQ(ZS_vec_header(a->refs)->capacity, 3075u);
  // Shrink into a smaller block, erase at the front (moves every element),
  // grow into a new block again.
  ZS_vec_shrink(&a->refs, ZS_objrefElem.words(), 1974);
  // 3000 - 1974 = 1026, one too many for a single granule, so two remain. The next erase thus
  // crosses the boundary.
  EXPECT_EQ(ZS_vec_header(a->refs)->capacity, 2050u);
  ZS_vec_erase(&a->refs, ZS_objrefElem.words(), 0);   // into a block of 1025
  EXPECT_EQ(ZS_vec_header(a->refs)->capacity, 1025u);
  ZS_vec_erase(&a->refs, ZS_objrefElem.words(), 10);  // in place
  EXPECT_EQ(ZS_vec_count(a->refs), 1024);
  // 1024 + 2000 = 3024 elements need three granules again, so every linked element moves once
  // more.
  ZS_vec_grow(&a->refs, ZS_objrefElem.words(), 2000);
  for (i32 i = 1024; i < 3024; ++i) ZS_objref_assign(&refAt(a->refs, i), i % 2 ? target : nullptr);

  // Counted from the fields themselves and then compared with the target's list, which would be
  // longer if addresses from an old block were still in it.
  i32 expected = 1;  // a->one
  for (i32 i = 0; i < ZS_vec_count(a->refs); ++i) {
    if (refAt(a->refs, i) == target) {
      ++expected;
      EXPECT_TRUE(listed(target, &refAt(a->refs, i))) << i;
    }
  }
  EXPECT_EQ(ZS_objref_count(target), expected);
  expectRegistrySound();

  ZS_obj_delete(target);
  EXPECT_EQ(a->one, nullptr);
  i32 toOther = 0;
  for (i32 i = 0; i < ZS_vec_count(a->refs); ++i) {
    EXPECT_NE(refAt(a->refs, i), static_cast<ZS_object*>(target));
    if (refAt(a->refs, i) == other) ++toOther;
  }
  // The deletion must not disturb the links to other, whose fields sit between the nulled ones.
  EXPECT_EQ(ZS_objref_count(other), toOther);
  expectRegistrySound();
}

TEST_F(Refs, ErasingTheFirstReferenceRelinksTheOthersAtTheirNewPlaces) {
  holder* a = makeHolder();
  holder* t[3] = {makeHolder(), makeHolder(), makeHolder()};
  ZS_vec_grow(&a->refs, ZS_objrefElem.words(), 3);
  for (i32 i = 0; i < 3; ++i) ZS_objref_assign(&refAt(a->refs, i), t[i]);
  ZS_vec_erase(&a->refs, ZS_objrefElem.words(), 0);
  ASSERT_EQ(ZS_vec_count(a->refs), 2);
  EXPECT_EQ(ZS_objref_count(t[0]), 0);
  // Exactly one entry, at the new place: the element moved from index 1 to 0 and its old address
  // is no longer listed.
  EXPECT_EQ(listOf(t[1]), std::vector<ZS_objref*>{&refAt(a->refs, 0)});
  EXPECT_EQ(listOf(t[2]), std::vector<ZS_objref*>{&refAt(a->refs, 1)});
  // The null has to land at index 1. Through the outdated address of index 2 it would be written
  // beyond the two remaining elements.
  ZS_obj_delete(t[2]);
  EXPECT_EQ(refAt(a->refs, 0), static_cast<ZS_object*>(t[1]));
  EXPECT_EQ(refAt(a->refs, 1), nullptr);
}

TEST_F(Refs, NestedVectorsStayRegisteredAndLinkedWhenTheirElementsMove) {
  holder* a = makeHolder();
  holder* target = makeHolder();
  // Elements of two words: granule 513.
  ZS_vec_grow(&a->groups, kGroupElem.words(), 3);
  // 513 elements of two words take 1026 words, nearly the same block as 1025 elements of one word.
  EXPECT_EQ(ZS_vec_header(a->groups)->capacity, 513u);
  // One entry for groups itself and 3 x 2 for the vectors nested in its elements.
  EXPECT_EQ(ZS_vec_registry_count(), baseline_ + 1 + 6);
  for (i32 i = 0; i < 3; ++i)
    for (i32 w = 0; w < 2; ++w) {
      // Growing also initialises the new elements, so index 0 of each nested vector can be used at
      // once.
      ASSERT_EQ(ZS_vec_count(groupAt(a->groups, i, w)), 1);
      ZS_objref_assign(&refAt(groupAt(a->groups, i, w), 0), target);
    }
  // 603 elements exceed 513. The registry and the back-references hold addresses, so both must
  // follow the move.
  ZS_vec_grow(&a->groups, kGroupElem.words(), 600);  // a new block: every nested field moves
  expectRegistrySound();
  ZS_vec_erase(&a->groups, kGroupElem.words(), 0);    // the rest shift down in place
  expectRegistrySound();
  ZS_vec_shrink(&a->groups, kGroupElem.words(), 500);  // into a smaller block
  expectRegistrySound();
  // 3 + 600 - 1 - 500 = 102 elements are left, with two vectors each.
  EXPECT_EQ(ZS_vec_registry_count(), baseline_ + 1 + 2 * 102 + 1);  // groups, nested, target's list
  // Six references were set; the erased element took two with it, and the 500 cut off at the end
  // held none.
  EXPECT_EQ(ZS_objref_count(target), 4);

  ZS_obj_delete(target);
  // Only the first two elements ever pointed at the target.
  for (i32 i = 0; i < 2; ++i)
    for (i32 w = 0; w < 2; ++w) EXPECT_EQ(refAt(groupAt(a->groups, i, w), 0), nullptr);
  expectRegistrySound();
}

// The capacities seen here fit a granule of 1024 / element words + 1: 1025 for one word, and 0 + 1
// for 2048 words.
TEST_F(Refs, VectorsGrowInGranulesOfAboutFourKilobytes) {
  ZS_vector small = nullptr, big = nullptr;
  const auto one = ZS_plainDesc(1), wide = ZS_plainDesc(2048);
  ZS_vec_grow(&small, one.words(), 1);
  EXPECT_EQ(ZS_vec_header(small)->capacity, 1025u);
  // 1 + 1024 fills the granule exactly; only the next element needs a second one.
  ZS_vec_grow(&small, one.words(), 1024);
  EXPECT_EQ(ZS_vec_header(small)->capacity, 1025u);
  ZS_vec_grow(&small, one.words(), 1);
  EXPECT_EQ(ZS_vec_header(small)->capacity, 2050u);
  ZS_vec_grow(&big, wide.words(), 1);
  ZS_vec_grow(&big, wide.words(), 1);
  EXPECT_EQ(ZS_vec_header(big)->capacity, 2u);
  EXPECT_EQ(ZS_vec_header(big)->elementWords, 2048u);
  // Asking for more than the 1026 present simply empties the vector. Both must end empty, as the
  // registry holds the addresses of these locals.
  ZS_vec_shrink(&small, one.words(), 5000);
  ZS_vec_shrink(&big, wide.words(), 2);
}

TEST_F(Refs, GrowingRegistersAndEmptyingFreesNullsAndUnregisters) {
  ZS_vector v = nullptr;
  const auto leaf = ZS_plainDesc(3);
  EXPECT_EQ(ZS_vec_count(v), 0);
  ZS_vec_grow(&v, leaf.words(), 4);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(ZS_vec_count(v), 4);
  EXPECT_EQ(ZS_vec_registry_count(), baseline_ + 1);
  // The registry stores the address of the field, not of the block, and adds new ones at the end.
  EXPECT_EQ(ZS_vec_registry_at(ZS_vec_registry_count() - 1), &v);
  ZS_vec_shrink(&v, leaf.words(), 1);
  EXPECT_EQ(ZS_vec_count(v), 3);
  ZS_vec_shrink(&v, leaf.words(), 3);
  EXPECT_EQ(v, nullptr);
  EXPECT_EQ(ZS_vec_registry_count(), baseline_);
}

// A reference outside any object is only stored. It does not appear in the target's list, so there
// is no entry through which a deletion could null it.
TEST_F(Refs, LocalsAreNotTrackedAndAssigningTwiceListsOnce) {
  holder* a = makeHolder();
  holder* t = makeHolder();
  ZS_objref local = nullptr;
  ZS_objref_assign(&local, t);
  EXPECT_EQ(local, static_cast<ZS_object*>(t));
  EXPECT_EQ(ZS_objref_count(t), 0);

  ZS_objref_assign(&a->one, t);
  // The second assignment must not add a second entry, or one unlink would leave a stale address
  // behind.
  ZS_objref_assign(&a->one, t);
  EXPECT_EQ(ZS_objref_count(t), 1);
  ZS_objref_assign(&a->one, nullptr);
  EXPECT_EQ(ZS_objref_count(t), 0);
  // Removing the last entry also frees the list, which is itself a registered vector.
  EXPECT_EQ(t->backRefs, nullptr);
}

TEST_F(Refs, AnInvalidHeldValueIsTracedAndLeftAlone) {
  static std::vector<std::string> lines;
  lines.clear();
  ZXdebugSetTraceSink([](const char* l) { lines.emplace_back(l); });
  u32 old = ZXdebugCtrl(ZXdebugTraceToOutput, 0);
  holder* a = makeHolder();
  // Written directly, past ZS_objref_assign, to plant a value that is no object.
  a->one = reinterpret_cast<ZS_object*>(0x1234);
  ZS_objref_unlink(&a->one);
  holder* t = makeHolder();
  // Assigning first unlinks the old value, which the call above left in place; hence the second
  // trace line. The new target is linked all the same.
  ZS_objref_assign(&a->one, t);
  ZXdebugSetTraceSink(nullptr);
  (void)old;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "$$$ ZS_objref_unlink on invalid ptr 00001234\n");
  EXPECT_EQ(ZS_objref_count(t), 1);
}

TEST_F(Refs, FixedArraysInitialiseAndDestroyThroughTheirDescriptor) {
  holder* t = makeHolder();
  // A vector of references created with two elements.
  constexpr ZS_typeDesc<2> kRecord{{ZS_dimDynamic | 2, 0}, ZS_objrefLeaf};
  // A value that is no vector shows that init does not try to release what the field held before.
  ZS_vector field = reinterpret_cast<ZS_vector>(0x1);  // init nulls it first
  ZS_vec_init(&field, kRecord.words());
  ASSERT_EQ(ZS_vec_count(field), 2);
  ZS_objref_assign(&refAt(field, 1), t);
  EXPECT_EQ(ZS_objref_count(t), 1);
  // Destroying the vector also unlinks its elements, so t no longer lists an address in the freed
  // block.
  ZS_vec_destroy(&field, kRecord.words());
  EXPECT_EQ(field, nullptr);
  EXPECT_EQ(ZS_objref_count(t), 0);
  // A dynamic dimension counts as the one word of its field, whatever its initial length, so two
  // vectors take 2 words.
  EXPECT_EQ(ZS_type_words(kGroupElem.words()), 2u);
  EXPECT_EQ(ZS_type_words(ZS_objrefArray<4>.words()), 4u);
}

TEST(RefsDeath, IndexOutsideAVectorIsFatal) {
  // The message goes to stderr because that is where the death test looks for it. A vector reports
  // its count in angle brackets.
  EXPECT_EXIT(
      {
        KFcrashBoxToStderr();
        ZS_vector v = nullptr;
        const auto leaf = ZS_plainDesc(1);
        ZS_vec_grow(&v, leaf.words(), 3);
        ZS_vec_at<ZSword>(v, 5);
      },
      ::testing::ExitedWithCode(ZXcrashExitCode), "ZS_index=5<3>");
  // A fixed bound is shown in round brackets, escaped here because the expected text is a regular
  // expression. Negative indexes are rejected too.
  EXPECT_EXIT(
      {
        KFcrashBoxToStderr();
        ZS_index_check(-1, 4);
      },
      ::testing::ExitedWithCode(ZXcrashExitCode), "ZS_index=-1\\(4\\)");
}
