// Fuzzes the snapshot loader. The first byte chooses the input's form: even,
// the rest is a block as it stands; odd, the rest is a list of changes
// (u16 cell, u32 value) to a block saved from a small world with references,
// vectors of references and vectors of vectors. The classes loaded are the
// world's classes at other sizes (one grew, one shrank), so that dropped and
// added fields are reached too.
//
// The loader cannot know which words of a class are references or vectors;
// the classes here hold plain words and the harness takes the world apart
// itself after each load: every listed reference nulled, every loaded vector
// freed (the innermost first), every object deleted. An unknown class ends a
// load through the crash hook, which returns to the harness.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/debug/hooks.h"
#include "engine/script/objrefs.h"
#include "engine/script/shared_ops.h"
#include "engine/script/snapshot.h"
#include "engine/script/vectors.h"

namespace {

struct Fatal {};

__attribute__((noreturn)) void fatalToHarness(const char*, ...) { throw Fatal{}; }

template <size_t Words>
struct node : ZS_object {
  ZSword w[Words];
};

template <size_t Words>
const ZS_class& nodeClass(const char* name) {
  static const ZS_class cls(name, sizeof(node<Words>), 1, nullptr,
                            {{ZS_slotMain, ZS_fn<ZXnop>()},
                             {ZS_slotInit, ZS_fn<ZS_init_empty>()},
                             {ZS_slotDestroy, ZS_fn<ZXnop>()},
                             {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()}});
  return cls;
}

// Saved with these, loaded with those.
const ZS_class& savedBig() { return nodeClass<6>("fuzz_big"); }
const ZS_class& savedSmall() { return nodeClass<1>("fuzz_small"); }
const ZS_class& loadedBig() { return nodeClass<3>("fuzz_big"); }
const ZS_class& loadedSmall() { return nodeClass<4>("fuzz_small"); }

std::vector<u32> g_block;
i32 g_registryBase = 0;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

ZS_objref* refField(ZS_object* obj, size_t word) { return reinterpret_cast<ZS_objref*>(&static_cast<node<1>*>(obj)->w[word]); }
ZS_vector* vecField(ZS_object* obj, size_t word) { return reinterpret_cast<ZS_vector*>(&static_cast<node<1>*>(obj)->w[word]); }

void takeApart() {
  for (i32 i = 0; ZS_object* obj = ZS_obj_by_index(i); ++i) ZS_objref_release_all(obj);
  // Free the vectors that hold no other vector's field, until none is left.
  while (ZS_vec_registry_count() > g_registryBase) {
    const i32 n = ZS_vec_registry_count();
    std::vector<bool> holdsOne(static_cast<size_t>(n), false);
    for (i32 j = g_registryBase; j < n; ++j) {
      i32 owner = 0, offset = 0;
      if (ZS_snapshot_locate(ZS_vec_registry_at(j), &owner, &offset) == ZS_placeVector)
        holdsOne[static_cast<size_t>(owner)] = true;
    }
    std::vector<ZS_vector*> free;
    for (i32 j = g_registryBase; j < n; ++j)
      if (!holdsOne[static_cast<size_t>(j)]) free.push_back(ZS_vec_registry_at(j));
    check(!free.empty());
    for (ZS_vector* field : free) ZS_vec_shrink(field, ZS_plainDesc(1).words(), ZS_vec_count(*field));
  }
  ZS_obj_delete_all();
}

void buildWorld() {
  ZS_object* a = ZS_obj_create(savedBig());
  ZS_object* b = ZS_obj_create(savedBig());
  ZS_object* c = ZS_obj_create(savedSmall());
  ZS_objref_assign(refField(a, 0), b);
  ZS_objref_assign(refField(b, 0), a);
  ZS_objref_assign(refField(c, 0), c);
  ZS_vec_grow(vecField(a, 1), ZS_objrefElem.words(), 3);
  ZS_objref_assign(&static_cast<ZS_objref*>(*vecField(a, 1))[0], c);
  ZS_objref_assign(&static_cast<ZS_objref*>(*vecField(a, 1))[2], a);
  // Elements of two words whose first word is a vector of references.
  ZS_vec_grow(vecField(b, 4), ZS_plainDesc(2).words(), 2);
  auto* pairs = static_cast<ZSword*>(*vecField(b, 4));
  for (int k = 0; k < 2; ++k) {
    ZS_vector* inner = reinterpret_cast<ZS_vector*>(&pairs[2 * k]);
    ZS_vec_grow(inner, ZS_objrefElem.words(), 1);
    ZS_objref_assign(static_cast<ZS_objref*>(*inner), k ? a : b);
    pairs[2 * k + 1] = 0x1234;
  }
  static_cast<node<6>*>(b)->w[5] = 77;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ZXdebugHooks.crash = fatalToHarness;
  loadedBig();
  loadedSmall();
  g_registryBase = ZS_vec_registry_count();
  buildWorld();
  u32 size = 0;
  void* block = ZS_snapshot_save(&size);
  g_block.assign(static_cast<u32*>(block), static_cast<u32*>(block) + size / 4);
  std::free(block);
  takeApart();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<u32> cells;
  if (data[0] % 2 == 0) {
    cells.resize((size - 1 + 3) / 4);
    std::memcpy(cells.data(), data + 1, size - 1);
  } else {
    cells = g_block;
    for (size_t at = 1; at + 6 <= size; at += 6) {
      u16 cell;
      u32 value;
      std::memcpy(&cell, data + at, 2);
      std::memcpy(&value, data + at + 2, 4);
      cells[cell % cells.size()] = value;
    }
  }
  const u32 bytes = static_cast<u32>(data[0] % 2 == 0 ? size - 1 : cells.size() * 4);
  const ZS_class* classes[] = {&loadedBig(), &loadedSmall(), nullptr};
  try {
    if (ZS_snapshot_load(classes, cells.data(), bytes)) takeApart();
  } catch (const Fatal&) {
  }
  check(ZS_obj_count() == 0 && ZS_vec_registry_count() == g_registryBase);
  return 0;
}
