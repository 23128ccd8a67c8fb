// Dynamic vectors: growth, shrinking, erasing, the element walks of the type
// descriptors and the vector registry.

#include "engine/script/vectors.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/debug/hooks.h"

namespace {

// ---------------------------------------------------------------- registry

struct Registry {
  // Slots may be null (see ZS_vec_registry_add); those have no entry in the map.
  std::vector<ZS_vector*> fields;
  std::unordered_map<std::uintptr_t, size_t> where;  // field address -> index in fields
};

Registry& registry() {
  static Registry r;
  return r;
}

std::uintptr_t keyOf(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

void registryAdd(ZS_vector* field) {
  Registry& r = registry();
  r.where[keyOf(field)] = r.fields.size();
  r.fields.push_back(field);
}

// The last entry takes the place of the removed one.
void registryRemove(ZS_vector* field) {
  Registry& r = registry();
  auto it = r.where.find(keyOf(field));
  if (it == r.where.end()) return;
  size_t index = it->second;
  r.where.erase(it);
  ZS_vector* last = r.fields.back();
  r.fields.pop_back();
  // When the removed entry was itself the last one, its index now equals the size and nothing has
  // to be filled.
  if (index < r.fields.size()) {
    r.fields[index] = last;
    if (last) r.where[keyOf(last)] = index;
  }
}

// A field that owns a block has moved from oldKey to field.
void registryMove(std::uintptr_t oldKey, ZS_vector* field) {
  Registry& r = registry();
  auto it = r.where.find(oldKey);
  if (it == r.where.end()) return;
  // The field keeps its index, so a move does not change the order of the registry.
  size_t index = it->second;
  r.where.erase(it);
  r.fields[index] = field;
  r.where[keyOf(field)] = index;
}

// ---------------------------------------------------------------- descriptors

bool isDynamic(ZSword dim) { return (dim & ZS_dimDynamic) != 0; }
ZSword dynamicCount(ZSword dim) { return dim & ~ZS_dimDynamic; }

// The scan runs over the dimension words to the closing 0; the leaf record starts at the word
// behind it.
const ZS_leaf* leafOf(const ZSword* desc) {
  while (*desc != 0) ++desc;
  return reinterpret_cast<const ZS_leaf*>(desc + 1);
}

// What the walks have to do for a descriptor: any dynamic dimension, or leaf functions.
bool hasDynamic(const ZSword* desc) {
  for (; *desc != 0; ++desc)
    if (isDynamic(*desc)) return true;
  return false;
}
// Plain types answer no to these three questions, which lets whole blocks be zeroed, dropped or
// copied without visiting each element.
bool needsInitWalk(const ZSword* desc) { return hasDynamic(desc) || leafOf(desc)->init; }
bool needsDestroyWalk(const ZSword* desc) { return hasDynamic(desc) || leafOf(desc)->destroy; }
bool needsMoveWalk(const ZSword* desc) {
  const ZS_leaf* leaf = leafOf(desc);
  return hasDynamic(desc) || leaf->beforeMove || leaf->afterMove;
}

ZSword* element(ZS_vector data, size_t index, size_t words) { return static_cast<ZSword*>(data) + index * words; }
ZS_vector* asField(ZSword* at) { return reinterpret_cast<ZS_vector*>(at); }

void destroyWalk(ZSword* at, const ZSword* desc);

// Follows the descriptor one dimension per call. A dynamic dimension goes through ZS_vec_grow,
// which calls back here for the elements of the nested vector.
void initWalk(ZSword* at, const ZSword* desc) {
  ZSword dim = *desc;
  if (dim == 0) {
    const ZS_leaf* leaf = reinterpret_cast<const ZS_leaf*>(desc + 1);
    std::memset(at, 0, leaf->sizeWords * sizeof(ZSword));
    if (leaf->init) leaf->init(at);
  } else if (isDynamic(dim)) {
    *asField(at) = nullptr;
    // With a starting count of 0 the call returns at once and the field stays null, without a
    // block or a registry entry.
    ZS_vec_grow(asField(at), desc + 1, static_cast<i32>(dynamicCount(dim)));
  } else {
    size_t sub = ZS_type_words(desc + 1);
    // Sub-elements lie side by side: three leaves of two words are built at word offsets 0, 2 and
    // 4.
    for (ZSword i = 0; i < dim; ++i) initWalk(at + i * sub, desc + 1);
  }
}

void destroyWalk(ZSword* at, const ZSword* desc) {
  ZSword dim = *desc;
  if (dim == 0) {
    const ZS_leaf* leaf = reinterpret_cast<const ZS_leaf*>(desc + 1);
    if (leaf->destroy) leaf->destroy(at);
  } else if (isDynamic(dim)) {
    // Dropping the full count destroys the nested elements, frees their block and takes the field
    // off the registry.
    ZS_vec_shrink(asField(at), desc + 1, ZS_vec_count(*asField(at)));
  } else {
    size_t sub = ZS_type_words(desc + 1);
    for (ZSword i = 0; i < dim; ++i) destroyWalk(at + i * sub, desc + 1);
  }
}

// Before an element leaves its address: the before-move functions of its
// leaves, also those in the vectors it holds.
void beforeMoveWalk(ZSword* at, const ZSword* desc) {
  ZSword dim = *desc;
  if (dim == 0) {
    const ZS_leaf* leaf = reinterpret_cast<const ZS_leaf*>(desc + 1);
    if (leaf->beforeMove) leaf->beforeMove(at);
  } else if (isDynamic(dim)) {
    ZS_vector data = *asField(at);
    size_t words = ZS_type_words(desc + 1);
    for (i32 i = 0, n = ZS_vec_count(data); i < n; ++i) beforeMoveWalk(element(data, i, words), desc + 1);
  } else {
    size_t sub = ZS_type_words(desc + 1);
    for (ZSword i = 0; i < dim; ++i) beforeMoveWalk(at + i * sub, desc + 1);
  }
}

// After an element has come to at from the address oldAt: vector fields it
// holds are listed under their new address, then the after-move functions run.
void afterMoveWalk(ZSword* at, std::uintptr_t oldAt, const ZSword* desc) {
  ZSword dim = *desc;
  if (dim == 0) {
    const ZS_leaf* leaf = reinterpret_cast<const ZS_leaf*>(desc + 1);
    if (leaf->afterMove) leaf->afterMove(at);
  } else if (isDynamic(dim)) {
    ZS_vector data = *asField(at);
    // A null vector owns no block and is not listed, so only a filled field at a changed address
    // needs its entry moved.
    if (data && oldAt != keyOf(at)) registryMove(oldAt, asField(at));
    size_t words = ZS_type_words(desc + 1);
    for (i32 i = 0, n = ZS_vec_count(data); i < n; ++i) {
      ZSword* e = element(data, i, words);
      // Only the field word has moved; the nested block stays where it was. Old and new address
      // are therefore equal here, which skips the registry but still runs the leaf functions.
      afterMoveWalk(e, keyOf(e), desc + 1);
    }
  } else {
    size_t sub = ZS_type_words(desc + 1);
    // The old address is an integer in bytes and needs the word size as a factor, while the
    // pointer already advances in words.
    for (ZSword i = 0; i < dim; ++i) afterMoveWalk(at + i * sub, oldAt + i * sub * sizeof(ZSword), desc + 1);
  }
}

// ---------------------------------------------------------------- blocks

// Elements per allocation step: about 4 KiB, never less than one element.
size_t granule(size_t words) { return 1024 / words + 1; }
// Capacities are multiples of the granule. With three-word elements the granule is 1024 / 3 + 1 =
// 342, so 342 elements fit one step and 343 take 684.
size_t roundUp(size_t n, size_t g) { return (n + g - 1) / g * g; }

ZS_vector allocBlock(size_t capacity, size_t words) {
  constexpr size_t kHead = sizeof(ZS_vecHeader) / sizeof(ZSword);
  // The limit is divided instead of the request multiplied, because the product itself could
  // overflow and pass the check.
  if (words == 0 || capacity > (SIZE_MAX / sizeof(ZSword) - kHead) / words)
    ZXfatal("ZS: a vector of %zu elements of %zu words is too large", capacity, words);
  // Header and elements share one allocation. The address returned is just behind the header, and
  // freeing has to go back to the header first.
  auto* head = static_cast<ZS_vecHeader*>(std::malloc((kHead + capacity * words) * sizeof(ZSword)));
  if (head == nullptr) ZXfatal("ZS: out of memory for a vector of %zu elements of %zu words", capacity, words);
  head->elementWords = words;
  head->capacity = capacity;
  head->count = 0;
  return head + 1;
}

void freeBlock(ZS_vector* field) {
  // The entry goes first, so the registry does not list a field whose block is gone.
  registryRemove(field);
  std::free(ZS_vec_header(*field));
  *field = nullptr;
}

// Moves the elements into a new block of the capacity, leaving out the
// element at skip (when not negative), with the move functions around it.
void relocate(ZS_vector* field, const ZSword* desc, size_t capacity, i64 skip) {
  // The before-move functions run while the elements are still at their old address; the
  // after-move functions run once the field points at the new block. The field itself stays put,
  // so its own registry entry remains valid.
  ZS_vector old = *field;
  ZS_vecHeader* oldHead = ZS_vec_header(old);
  const size_t words = oldHead->elementWords;
  const size_t count = oldHead->count;
  const bool walk = needsMoveWalk(desc);
  if (walk)
    for (size_t i = 0; i < count; ++i)
      if (static_cast<i64>(i) != skip) beforeMoveWalk(element(old, i, words), desc);

  ZS_vector block = allocBlock(capacity, words);
  const size_t kept = skip < 0 ? count : count - 1;
  // With five elements and skip 2, front is 2 and kept is 4: elements 0 and 1 keep their index, 3
  // and 4 become 2 and 3.
  const size_t front = skip < 0 ? count : static_cast<size_t>(skip);
  std::memcpy(block, old, front * words * sizeof(ZSword));
  if (skip >= 0)
    std::memcpy(element(block, front, words), element(old, front + 1, words),
                (count - front - 1) * words * sizeof(ZSword));
  // allocBlock leaves the count at 0.
  ZS_vec_header(block)->count = kept;
  // Kept as a number because the old block is freed before the second walk, which uses old
  // addresses only as registry keys and never reads through them.
  const std::uintptr_t oldBase = keyOf(old);
  std::free(oldHead);
  *field = block;

  if (walk)
    for (size_t j = 0; j < kept; ++j) {
      // Elements behind the gap came from one index higher; the registry entries of their nested
      // vectors are found by that old address.
      size_t from = (skip >= 0 && j >= front) ? j + 1 : j;
      afterMoveWalk(element(block, j, words), oldBase + from * words * sizeof(ZSword), desc);
    }
}

}  // namespace

// A fixed dimension multiplies, a dynamic one ends the count at one word: 3 over a leaf of two
// words is 6 words, a vector of the same leaf is 1.
size_t ZS_type_words(const ZSword* desc) {
  ZSword dim = *desc;
  if (dim == 0) return reinterpret_cast<const ZS_leaf*>(desc + 1)->sizeWords;
  if (isDynamic(dim)) return 1;
  return dim * ZS_type_words(desc + 1);
}

void ZS_vec_init(void* element, const ZSword* desc) { initWalk(static_cast<ZSword*>(element), desc); }

void ZS_vec_destroy(void* element, const ZSword* desc) { destroyWalk(static_cast<ZSword*>(element), desc); }

void ZS_vec_grow(ZS_vector* field, const ZSword* desc, i32 n) {
  if (n <= 0) return;
  const size_t words = ZS_type_words(desc);
  const size_t g = granule(words);
  if (*field == nullptr) {
    *field = allocBlock(roundUp(static_cast<size_t>(n), g), words);
    // Listed only when the first block is made; later growth replaces the block but not the
    // field's address.
    registryAdd(field);
  } else {
    ZS_vecHeader* head = ZS_vec_header(*field);
    if (head->capacity < head->count + static_cast<size_t>(n))
      relocate(field, desc, roundUp(head->count + static_cast<size_t>(n), g), -1);
  }
  // Read again, since relocate may have freed the block the earlier header belonged to.
  ZS_vecHeader* head = ZS_vec_header(*field);
  ZSword* first = element(*field, head->count, words);
  // Types without an init walk rely on this for their zeroed start, as spare capacity can hold
  // leftovers of destroyed elements.
  std::memset(first, 0, static_cast<size_t>(n) * words * sizeof(ZSword));
  if (needsInitWalk(desc))
    for (i32 i = 0; i < n; ++i) initWalk(first + static_cast<size_t>(i) * words, desc);
  // The count rises only after the new elements are built.
  ZS_vec_header(*field)->count += static_cast<size_t>(n);
}

void ZS_vec_shrink(ZS_vector* field, const ZSword* desc, i32 n) {
  if (*field == nullptr || n <= 0) return;
  ZS_vecHeader* head = ZS_vec_header(*field);
  const size_t words = head->elementWords;
  const size_t count = head->count;
  // Asking for more than there is empties the vector.
  const size_t drop = static_cast<size_t>(n) < count ? static_cast<size_t>(n) : count;
  if (needsDestroyWalk(desc))
    for (size_t i = count - drop; i < count; ++i) destroyWalk(element(*field, i, words), desc);
  head->count = count - drop;
  // An empty vector keeps no block: null stands for empty everywhere.
  if (head->count == 0) {
    freeBlock(field);
    return;
  }
  size_t capacity = roundUp(head->count, granule(words));
  // Memory is given back only when a whole granule falls free. With a granule of 342, going from
  // 343 to 342 elements cuts the capacity from 684 to 342.
  if (capacity < head->capacity) relocate(field, desc, capacity, -1);
}

void ZS_vec_erase(ZS_vector* field, const ZSword* desc, i32 index) {
  const i32 count = ZS_vec_count(*field);
  if (index < 0 || index >= count) zs_detail::vecIndexFault(index, count);
  ZS_vecHeader* head = ZS_vec_header(*field);
  const size_t words = head->elementWords;
  // Destroyed before anything moves; the walks that follow leave this element out.
  if (needsDestroyWalk(desc)) destroyWalk(element(*field, static_cast<size_t>(index), words), desc);
  const size_t kept = static_cast<size_t>(count) - 1;
  if (kept == 0) {
    freeBlock(field);
    return;
  }
  size_t capacity = roundUp(kept, granule(words));
  if (capacity < head->capacity) {
    // One copy both closes the gap and shrinks the block.
    relocate(field, desc, capacity, index);
    return;
  }
  const bool walk = needsMoveWalk(desc);
  ZS_vector data = *field;
  if (walk)
    for (size_t i = static_cast<size_t>(index) + 1; i < static_cast<size_t>(count); ++i)
      beforeMoveWalk(element(data, i, words), desc);
  // Source and destination overlap, which memmove allows and memcpy does not.
  std::memmove(element(data, static_cast<size_t>(index), words), element(data, static_cast<size_t>(index) + 1, words),
               (kept - static_cast<size_t>(index)) * words * sizeof(ZSword));
  head->count = kept;
  // Must run upward: each nested field takes over the registry key of the place below, which the
  // step before, or the destroy for the first one, has just vacated.
  if (walk)
    for (size_t j = static_cast<size_t>(index); j < kept; ++j)
      afterMoveWalk(element(data, j, words), keyOf(element(data, j + 1, words)), desc);
}

i32 ZS_vec_count(ZS_vector data) { return data ? static_cast<i32>(ZS_vec_header(data)->count) : 0; }

void ZS_index_check(i32 index, i32 n) {
  if (index < 0 || index >= n) ZXfatal("ZS_index=%i(%i)", index, n);
}

void zs_detail::vecIndexFault(i32 index, i32 count) { ZXfatal("ZS_index=%i<%i>", index, count); }

void ZS_fill(void* address, u32 value, i32 n) {
  u32* cell = static_cast<u32*>(address);
  for (i32 i = 0; i < n; ++i) cell[i] = value;
}

// Null slots are counted too.
i32 ZS_vec_registry_count() { return static_cast<i32>(registry().fields.size()); }

ZS_vector* ZS_vec_registry_at(i32 index) {
  Registry& r = registry();
  // Null comes back for an index out of range as well as for a null slot.
  if (index < 0 || static_cast<size_t>(index) >= r.fields.size()) return nullptr;
  return r.fields[static_cast<size_t>(index)];
}

void ZS_vec_registry_add(ZS_vector* field) {
  if (field) {
    registryAdd(field);
  } else {
    // Takes up an index without a map entry; ZS_vec_registry_set can put a field there later.
    registry().fields.push_back(nullptr);
  }
}

void ZS_vec_registry_set(i32 index, ZS_vector* field) {
  Registry& r = registry();
  if (index < 0 || static_cast<size_t>(index) >= r.fields.size()) return;
  ZS_vector*& slot = r.fields[static_cast<size_t>(index)];
  // The old key goes before the new one is stored, so setting the same field again leaves it
  // listed.
  if (slot) r.where.erase(keyOf(slot));
  slot = field;
  if (field) r.where[keyOf(field)] = static_cast<size_t>(index);
}
