// Object snapshots: a world of objects with references, vectors of
// references and nested vectors saved and loaded back; classes that grew or
// shrank; states; blocks that do not hold together refused with the world
// left as it was; an unknown class fatal.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/debug/hooks.h"
#include "engine/script/classes/base.h"
#include "engine/script/names.h"
#include "engine/script/objrefs.h"
#include "engine/script/shared_ops.h"
#include "engine/script/snapshot.h"
#include "engine/script/vectors.h"
#include "tests/support/crash_box.h"
#include "tests/support/temp_folder.h"

namespace {

// The three classes below are all built under this one name, so that a block saved from one layout
// can be loaded into another. The death test also looks for it in the fatal message.
constexpr const char* kName = "snapshot_test_holder";
constexpr u32 kStateWaiting = 0x5A5A0001;
constexpr int kSlotWaiting = ZS_slotFirstOwn;

// Element of groups: two vectors of references, each created with one element.
constexpr ZS_typeDesc<3> kGroupElem{{2, ZS_dimDynamic | 1, 0}, ZS_objrefLeaf};

// Holds references in the three places a fix-up must reach: directly in the object, in a vector,
// and in a vector that sits inside another vector's element. value is an ordinary word that has to
// come through a load unchanged.
struct holder : ZS_object {
  ZS_objref one;
  ZS_vector refs;    // references
  ZS_vector groups;  // pairs of vectors of references
  i32 value;
};

// The same class, grown by two words.
struct holder_grown : holder {
  // Two plain words at the very end, with no pointer field among them, so holder_destroy serves
  // this layout as well.
  ZSword extra[2];
};

// The same class, shrunk to its reference: refs, groups and value are gone.
struct holder_shrunk : ZS_object {
  ZS_objref one;
};

// Gives back what the object holds: the reference is unlinked from its target and both vectors
// shrink by their whole count. Otherwise TearDown would find vectors still registered. It must
// also cope with null vectors, because fields that were empty when saved load as null.
void holder_destroy(holder* self) {
  ZS_objref_unlink(&self->one);
  ZS_vec_shrink(&self->refs, ZS_objrefElem.words(), ZS_vec_count(self->refs));
  ZS_vec_shrink(&self->groups, kGroupElem.words(), ZS_vec_count(self->groups));
}
void shrunk_destroy(holder_shrunk* self) { ZS_objref_unlink(&self->one); }
void waiting(ZS_object*) {}
// The answer -1 means the class has no state with this id; a load then falls back to the main
// state, which UnknownStateIdGivesTheMainState checks.
i32 lookup(u32 id) { return id == ZS_mainStateId ? ZS_slotMain : id == kStateWaiting ? kSlotWaiting : -1; }

template <class T, auto Destroy>
const ZS_class& makeClass(std::initializer_list<ZS_pointerWords> pointerFields) {
  // There is one static for each pair of T and Destroy, so each layout keeps its own class record
  // and repeated calls return the same one. The pointerFields argument therefore counts on the
  // first call only.
  static const ZS_class cls(kName, sizeof(T), 2, nullptr,
                            {{ZS_slotMain, ZS_fn<ZXnop>()},
                             {ZS_slotInit, ZS_fn<ZS_init_empty>()},
                             {ZS_slotDestroy, ZS_fn<Destroy>()},
                             {ZS_slotLookupState, ZS_fn<lookup>()},
                             {kSlotWaiting, ZS_fn<waiting>()}},
                            pointerFields);
  return cls;
}
const ZS_class& holderClass() {
  return makeClass<holder, holder_destroy>(
      {ZS_pointerField(&holder::one), ZS_pointerField(&holder::refs), ZS_pointerField(&holder::groups)});
}
const ZS_class& grownClass() {
  return makeClass<holder_grown, holder_destroy>(
      {ZS_pointerField(&holder::one), ZS_pointerField(&holder::refs), ZS_pointerField(&holder::groups)});
}
const ZS_class& shrunkClass() { return makeClass<holder_shrunk, shrunk_destroy>({ZS_pointerField(&holder_shrunk::one)}); }

holder* make() { return static_cast<holder*>(ZS_obj_create(holderClass())); }
holder* at(i32 i) { return static_cast<holder*>(ZS_obj_by_index(i)); }
ZS_objref& refAt(ZS_vector v, i32 i) { return ZS_vec_at<ZS_objref>(v, i); }
// An element of groups is two vectors side by side; i picks the element and which, 0 or 1, the
// vector inside it.
ZS_vector& groupAt(ZS_vector v, i32 i, i32 which) { return (&ZS_vec_at<ZS_vector>(v, i))[which]; }

// The block as cells, and loaded back from cells.
std::vector<u32> save() {
  // The size comes back in bytes and the caller has to free the block. Copying it into cells first
  // lets a test edit it and load it more than once; 400 bytes become 100 cells.
  u32 size = 0;
  void* block = ZS_snapshot_save(&size);
  std::vector<u32> cells(size / 4);
  std::memcpy(cells.data(), block, size);
  std::free(block);
  return cells;
}
// The class list ends with a null pointer. A case can pass fewer bytes than the block has to cut
// it short; the default is the largest size_t, which the min brings down to the full length.
bool load(const std::vector<u32>& cells, const ZS_class& cls = holderClass(), size_t bytes = ~size_t{0}) {
  const ZS_class* list[] = {&cls, nullptr};
  return ZS_snapshot_load(list, cells.data(), static_cast<u32>(std::min(bytes, cells.size() * 4)));
}

// Where the parts of a block begin (cell positions), for corrupting them.
struct Layout {
  std::vector<size_t> objects;  // word count of each object
  size_t vectorCount = 0;
  std::vector<size_t> vectors;  // word count of each vector
  size_t fixupCount = 0;
};
Layout layoutOf(const std::vector<u32>& c) {
  Layout l;
  // Cell 0 holds the size and cell 1 the object count, so the first object begins at cell 2. An
  // object is its word count followed by two cells a word: with a count of 11 the next one begins
  // 23 cells further on.
  size_t at = 2;
  for (u32 i = 0; i < c[1]; ++i, at += 1 + 2 * c[at]) l.objects.push_back(at);
  // The vector count follows the last object directly. Vectors are walked with the same stride,
  // since their word count takes in their header as well as their elements.
  l.vectorCount = at++;
  for (u32 j = 0; j < c[l.vectorCount]; ++j, at += 1 + 2 * c[at]) l.vectors.push_back(at);
  l.fixupCount = at;
  return l;
}
// A fix-up is four cells: kind, owner, word offset within the owner, and target. They start one
// cell after their count, so fix-up 2 begins at fixupCount + 9.
size_t fixupAt(const Layout& l, size_t k) { return l.fixupCount + 1 + 4 * k; }

class Snapshot : public ::testing::Test {
 protected:
  void SetUp() override {
    // Objects left by an earlier test go first, so the baseline is the number of vectors
    // registered while no object exists. TearDown deletes this test's objects and expects the same
    // number again.
    ZS_obj_delete_all();
    baseline_ = ZS_vec_registry_count();
  }
  void TearDown() override {
    ZS_obj_delete_all();
    EXPECT_EQ(ZS_vec_registry_count(), baseline_) << "a vector outlived its object";
  }
  i32 baseline_ = 0;
};

}  // namespace

TEST_F(Snapshot, RoundTripRestoresReferencesInObjectsVectorsAndNestedVectors) {
  holder* a = make();
  holder* b = make();
  holder* c = make();
  ZS_objref_assign(&a->one, b);
  ZS_objref_assign(&b->one, a);
  // Three elements are made and two are filled, so the last one shows that a null element comes
  // back as null.
  ZS_vec_grow(&a->refs, ZS_objrefElem.words(), 3);
  ZS_objref_assign(&refAt(a->refs, 0), b);
  ZS_objref_assign(&refAt(a->refs, 1), c);
  ZS_vec_grow(&c->groups, kGroupElem.words(), 1);
  // kGroupElem creates its inner vectors with one element each, so index 0 exists without growing
  // them. Here c refers to itself, and the next line reaches a from two vectors down.
  ZS_objref_assign(&refAt(groupAt(c->groups, 0, 0), 0), c);
  ZS_objref_assign(&refAt(groupAt(c->groups, 0, 1), 0), a);
  c->value = 42;
  ZS_state_set(c, kSlotWaiting, kStateWaiting);
  // Any value but 0 would do: the check after the load must see that the time was reset and not
  // merely never set.
  c->lastRunMs = 12000;
  const i32 registered = ZS_vec_registry_count();

  std::vector<u32> block = save();
  ASSERT_TRUE(load(block));

  ASSERT_EQ(ZS_obj_count(), 3);
  // The load put new objects in place of the old ones, so the pointers from before are stale and
  // are fetched again by position.
  a = at(0), b = at(1), c = at(2);
  EXPECT_EQ(a->one, static_cast<ZS_object*>(b));
  EXPECT_EQ(b->one, static_cast<ZS_object*>(a));
  ASSERT_EQ(ZS_vec_count(a->refs), 3);
  EXPECT_EQ(refAt(a->refs, 0), static_cast<ZS_object*>(b));
  EXPECT_EQ(refAt(a->refs, 1), static_cast<ZS_object*>(c));
  EXPECT_EQ(refAt(a->refs, 2), nullptr);
  EXPECT_EQ(refAt(groupAt(c->groups, 0, 0), 0), static_cast<ZS_object*>(c));
  EXPECT_EQ(refAt(groupAt(c->groups, 0, 1), 0), static_cast<ZS_object*>(a));
  // Each object is referred to twice: a by b->one and a group, b by a->one and refs[0], c by
  // refs[1] and its own group. A fix-up applied twice or left out would change these counts.
  EXPECT_EQ(ZS_objref_count(a), 2);
  EXPECT_EQ(ZS_objref_count(b), 2);
  EXPECT_EQ(ZS_objref_count(c), 2);
  EXPECT_EQ(ZS_vec_registry_count(), registered);
  EXPECT_EQ(c->value, 42);
  EXPECT_EQ(c->stateId, kStateWaiting);
  // The function must be the one in the class's slot for the saved id, found again through lookup.
  EXPECT_EQ(c->state, reinterpret_cast<ZS_stateFn>(c->vtable[kSlotWaiting]));
  for (i32 i = 0; i < 3; ++i) EXPECT_EQ(at(i)->lastRunMs, 0u) << "the first step gets a frame time of 0";

  // The loaded references are tracked: deleting their targets nulls them.
  ZS_obj_delete(c);
  EXPECT_EQ(refAt(a->refs, 1), nullptr);
  ZS_obj_delete(b);
  EXPECT_EQ(a->one, nullptr);
  EXPECT_EQ(refAt(a->refs, 0), nullptr);
  // Of a's two references, one went with c's group and the other with b->one, so deleting both
  // objects brings the count from 2 to 0.
  EXPECT_EQ(ZS_objref_count(a), 0);
}

TEST_F(Snapshot, FullVectorLoadsWithinItsBlock) {
  holder* a = make();
  ZS_vec_grow(&a->refs, ZS_objrefElem.words(), 1025);  // one granule: count = capacity
  ASSERT_EQ(ZS_vec_header(a->refs)->capacity, 1025u);
  // Every element refers to the object that owns the vector, so the count checked after the load
  // must equal the number of elements, 1025.
  for (i32 i = 0; i < 1025; ++i) ZS_objref_assign(&refAt(a->refs, i), a);
  ASSERT_TRUE(load(save()));
  a = at(0);
  ASSERT_EQ(ZS_vec_count(a->refs), 1025);
  EXPECT_EQ(refAt(a->refs, 1024), static_cast<ZS_object*>(a));
  EXPECT_EQ(ZS_objref_count(a), 1025);
  ZS_vec_grow(&a->refs, ZS_objrefElem.words(), 1);  // grows into a new block
  EXPECT_EQ(ZS_vec_count(a->refs), 1026);
}

TEST_F(Snapshot, GrownClassStartsNewWordsAtZeroAndShrunkClassDropsItsFields) {
  holder* a = make();
  holder* b = make();
  ZS_objref_assign(&a->one, b);
  ZS_vec_grow(&a->refs, ZS_objrefElem.words(), 1);
  ZS_objref_assign(&refAt(a->refs, 0), b);
  a->value = 7;
  // One saved block serves both loads below; the second replaces the world that the first one
  // built.
  const std::vector<u32> block = save();
  const u32 id = holderClass().id();
  const int size = static_cast<int>(holderClass().head().sizeWords);
  char line[100];

  kftest::TraceCapture traces;
  ASSERT_TRUE(load(block, grownClass()));
  auto* g = static_cast<holder_grown*>(ZS_obj_by_index(0));
  EXPECT_EQ(g->extra[0], 0u);
  EXPECT_EQ(g->extra[1], 0u);
  EXPECT_EQ(g->value, 7);
  EXPECT_EQ(refAt(g->refs, 0), ZS_obj_by_index(1));
  std::snprintf(line, sizeof line, "$$$ load obj %08x grown from %i to %i\n", id, size, size + 2);
  EXPECT_TRUE(traces.has(line)) << line;

  ASSERT_TRUE(load(block, shrunkClass()));
  auto* s = static_cast<holder_shrunk*>(ZS_obj_by_index(0));
  EXPECT_EQ(s->one, ZS_obj_by_index(1));
  // Object 1 was referred to twice when saved, by one and by refs[0]. The shrunk class has no refs
  // field, so only the reference in one is left. Fix-ups for places the class has lost are passed
  // over here, not treated as damage.
  EXPECT_EQ(ZS_objref_count(ZS_obj_by_index(1)), 1) << "the reference in the dropped vector is gone";
  std::snprintf(line, sizeof line, "$$$ load obj %08x shrunk from %i to %i\n", id, size,
                static_cast<int>(shrunkClass().head().sizeWords));
  EXPECT_TRUE(traces.has(line)) << line;
}

TEST_F(Snapshot, ReferenceAndVectorWordsThatNoFixupFillsLoadAsNull) {
  // Saved with the reference and the vectors empty: no fix-up names them.
  holder* a = make();
  a->value = 5;
  make();
  std::vector<u32> block = save();
  // Skips the object's word count. Word w then starts at cell first + 2 * w, so the reference in
  // word 7 is found 14 cells further on.
  const size_t first = layoutOf(block).objects[0] + 1;  // the object's word 0
  // A hand-edited block: addresses written into the empty fields (two cells a word).
  for (const ZS_pointerWords& f : holderClass().pointerFields())
    for (u32 w = f.first; w < f.first + f.count; ++w) block[first + 2 * w] = 0xDEAD0000u + w;
  ASSERT_TRUE(load(block));
  EXPECT_EQ(at(0)->one, nullptr);
  EXPECT_EQ(at(0)->refs, nullptr);
  EXPECT_EQ(at(0)->groups, nullptr);
  EXPECT_EQ(at(0)->value, 5) << "other words as stored";
  EXPECT_TRUE(ZS_obj_delete(at(0))) << "its destroy unlinks and empties nothing stray";

  // The engine's classes name theirs; a derived class keeps its parent's.
  EXPECT_EQ(holderClass().pointerFields()[0].first, 7u) << "the first word after the header";
  // The derived class passes no pointer fields of its own, yet must report the same two as its
  // parent. Without them, stray addresses in inherited fields would not be cleared by a load.
  ASSERT_EQ(base_class().pointerFields().size(), 2u);
  EXPECT_EQ(base_class().pointerFields()[1].count, 4u) << "the four children";
  static const ZS_class derived("snapshot_test_derived", sizeof(base), 1, &base_class(), {});
  EXPECT_EQ(derived.pointerFields().size(), 2u);
}

TEST_F(Snapshot, ReferenceWordsInAVectorThatNoFixupFillsLoadAsNull) {
  // A vector of references with its second and third elements null: only
  // the first has a fix-up.
  holder* a = make();
  holder* b = make();
  ZS_vec_grow(&a->refs, ZS_objrefElem.words(), 3);
  ZS_objref_assign(&refAt(a->refs, 0), b);
  std::vector<u32> block = save();
  const Layout l = layoutOf(block);
  // A vector's header takes six cells after its word count: the element size is at v + 1, the
  // capacity at v + 3 and the count at v + 5. The elements therefore begin at v + 7.
  size_t dataCell = 0;  // the refs vector: one word an element, three elements
  for (size_t v : l.vectors)
    if (block[v + 1] == 1 && block[v + 5] == 3) dataCell = v + 1 + 6;
  ASSERT_NE(dataCell, 0u);
  // A hand-edited block: addresses in the null elements (two cells a word).
  for (size_t e = 1; e < 3; ++e) block[dataCell + 2 * e] = 0x41414140u, block[dataCell + 2 * e + 1] = 0x41;
  ASSERT_TRUE(load(block));
  a = at(0);
  ASSERT_EQ(ZS_vec_count(a->refs), 3);
  EXPECT_EQ(refAt(a->refs, 0), ZS_obj_by_index(1));
  EXPECT_EQ(refAt(a->refs, 1), nullptr);
  EXPECT_EQ(refAt(a->refs, 2), nullptr);
  EXPECT_TRUE(ZS_obj_delete(at(1)));
  EXPECT_TRUE(ZS_obj_delete(a)) << "its destroy unlinks nothing stray";
}

TEST_F(Snapshot, UnknownStateIdGivesTheMainState) {
  holder* a = make();
  ZS_state_set(a, kSlotWaiting, kStateWaiting);
  std::vector<u32> block = save();
  // Object 0 begins at cell 2 with its word count, so its words start at cell 3 and header word 5
  // is cell 13. The assertion below confirms the place before it is overwritten.
  const size_t stateIdCell = layoutOf(block).objects[0] + 1 + 2 * 5;  // header word 5
  ASSERT_EQ(block[stateIdCell], kStateWaiting);
  block[stateIdCell] = 0x12345678;
  ASSERT_TRUE(load(block));
  EXPECT_EQ(at(0)->stateId, ZS_mainStateId);
  EXPECT_EQ(at(0)->state, reinterpret_cast<ZS_stateFn>(at(0)->vtable[ZS_slotMain]));
}

TEST_F(Snapshot, BlocksThatDoNotHoldTogetherAreRefusedAndTheWorldStays) {
  holder* a = make();
  holder* b = make();
  ZS_objref_assign(&a->one, b);
  ZS_objref_assign(&b->one, a);
  ZS_vec_grow(&a->refs, ZS_objrefElem.words(), 2);
  ZS_objref_assign(&refAt(a->refs, 1), b);
  const std::vector<u32> good = save();
  // The positions are worked out once from the intact block and hold for each case, because every
  // corruption starts from a fresh copy of it.
  const Layout l = layoutOf(good);
  // Fix-ups: the references (kind 0/1) first, then one per vector (kind 2/3).
  const size_t fixups = good[l.fixupCount];
  ASSERT_GE(fixups, 4u);
  // Reference fix-ups come first, so the first kind that is not below ZS_fixupObjectVector starts
  // the vector part. The search ends because a->refs is a vector and so has a fix-up.
  size_t firstVectorFixup = 0;
  while (good[fixupAt(l, firstVectorFixup)] < ZS_fixupObjectVector) ++firstVectorFixup;
  size_t refsFixup = 0;  // the field a->refs: a kind-2 fix-up at a word offset past the header
  for (size_t k = firstVectorFixup; k < fixups; ++k)
    if (good[fixupAt(l, k) + 2] != 6) refsFixup = k;

  struct Case {
    const char* what;
    std::function<void(std::vector<u32>&)> corrupt;
    size_t bytes = ~size_t{0};
  };
  // Each case breaks one rule and keeps the rest of the block as it was. With two objects the
  // valid indexes are 0 and 1, so an owner or target of 2 is the first one out of range. The
  // left-over cell also raises the stored size, so that size and length still agree and only the
  // surplus is wrong.
  const Case cases[] = {
      {"size beyond the block", [](auto& c) { c[0] += 1; }},
      {"cut short", [](auto&) {}, good.size() * 4 - 4},
      {"no size", [](auto&) {}, 3},
      {"an object shorter than the header", [&](auto& c) { c[l.objects[0]] = 6; }},
      {"one object more than there are", [](auto& c) { c[1] += 1; }},
      {"more vectors than there are", [&](auto& c) { c[l.vectorCount] += 1; }},
      {"a vector's count above its capacity", [&](auto& c) { c[l.vectors[0] + 3] = c[l.vectors[0] + 5] - 1; }},
      {"a vector's element size 0", [&](auto& c) { c[l.vectors[0] + 1] = 0; }},
      {"a vector's words and count disagree", [&](auto& c) { c[l.vectors[0] + 5] += 1; }},
      {"more fix-ups than there are", [&](auto& c) { c[l.fixupCount] += 1; }},
      {"a cell left over", [&](auto& c) { c.push_back(0); c[0] += 1; }},
      {"a fix-up of kind 4", [&](auto& c) { c[fixupAt(l, 0)] = 4; }},
      {"an owner past the objects", [&](auto& c) { c[fixupAt(l, 0) + 1] = 2; }},
      {"a place in the header", [&](auto& c) { c[fixupAt(l, 0) + 2] = 1; }},
      {"a place past the object", [&](auto& c) { c[fixupAt(l, 0) + 2] = static_cast<u32>(c[l.objects[0]]); }},
      {"a target past the objects", [&](auto& c) { c[fixupAt(l, 0) + 3] = 2; }},
      {"a target past the vectors", [&](auto& c) { c[fixupAt(l, firstVectorFixup) + 3] = 9; }},
      {"two fix-ups in one place", [&](auto& c) { std::copy_n(&c[fixupAt(l, 0)], 4, &c[fixupAt(l, 1)]); }},
      {"a vector held twice, another by none",
       [&](auto& c) { c[fixupAt(l, firstVectorFixup) + 3] = c[fixupAt(l, firstVectorFixup + 1) + 3]; }},
      {"a vector held inside itself",
       [&](auto& c) {
         // Turns the fix-up for a->refs into one that places the vector at word 0 of itself: the
         // owner becomes its own target. No object holds the vector then, although it still has
         // exactly one holder.
         const size_t f = fixupAt(l, refsFixup);
         c[f] = ZS_fixupVectorVector;
         c[f + 1] = c[f + 3];
         c[f + 2] = 0;
       }},
  };
  kftest::TraceCapture traces;
  for (const Case& k : cases) {
    std::vector<u32> block = good;
    k.corrupt(block);
    // Cleared for each case, so that the first line looked at below was written by this load.
    traces.clear();
    EXPECT_FALSE(load(block, holderClass(), k.bytes)) << k.what;
    // An assertion that ends the test, because a and b would be stale pointers if a refused load
    // had touched the world.
    ASSERT_EQ(ZS_obj_count(), 2) << k.what;
    EXPECT_EQ(ZS_obj_by_index(0), static_cast<ZS_object*>(a)) << k.what;
    ASSERT_FALSE(traces.lines().empty()) << k.what;
    EXPECT_EQ(traces.lines()[0].rfind("$$$ snapshot refused: ", 0), 0u) << traces.lines()[0];
  }
  EXPECT_EQ(a->one, static_cast<ZS_object*>(b));
  EXPECT_TRUE(load(good)) << "the block itself loads";
}

TEST(SnapshotDeath, UnknownClassIdIsFatal) {
  ZS_obj_delete_all();
  // The world is built and saved here in the parent; the load runs in the child process that
  // EXPECT_EXIT starts, so its fatal exit leaves this one running.
  ZS_obj_create(holderClass());
  std::vector<u32> block = save();
  ZS_obj_delete_all();
  const ZS_class* none[] = {nullptr};
  char expected[100];
  std::snprintf(expected, sizeof expected, "ID %x/%s", holderClass().id(), kName);
  EXPECT_EXIT(
      {
        KFcrashBoxToStderr();
        ZS_snapshot_load(none, block.data(), static_cast<u32>(block.size() * 4));
      },
      ::testing::ExitedWithCode(ZXcrashExitCode), expected);
}

TEST_F(Snapshot, LocateTellsObjectsAndVectorDataApart) {
  holder* a = make();
  ZS_vec_grow(&a->refs, ZS_objrefElem.words(), 2);
  i32 owner = -1, offset = -1;
  EXPECT_EQ(ZS_snapshot_locate(&a->value, &owner, &offset), ZS_placeObject);
  EXPECT_EQ(owner, 0);
  // Offsets are counted in words, not bytes, and the division drops any remainder, so a field in
  // the second half of a word gets that word's number.
  EXPECT_EQ(offset, static_cast<i32>((reinterpret_cast<char*>(&a->value) - reinterpret_cast<char*>(a)) / sizeof(ZSword)));
  EXPECT_EQ(ZS_snapshot_locate(&refAt(a->refs, 1), &owner, &offset), ZS_placeVector);
  EXPECT_EQ(offset, 1);
  // A local variable lies in no object and in no vector's data.
  EXPECT_EQ(ZS_snapshot_locate(&owner, &owner, &offset), ZS_placeNone);
}
