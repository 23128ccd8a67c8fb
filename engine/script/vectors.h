// Dynamic vectors and the type descriptors that build, destroy and move their
// elements.
//
// A vector field (ZS_vector) is one word: null for an empty vector that owns
// no block, else the address of its first element. The block starts with a
// three-word header (element size in words, capacity, count) right in front
// of the elements. Every field that owns a block is listed in the vector
// registry (snapshots and statistics walk it).
//
// A type descriptor tells how one element is made: dimension words ended by 0
// (n in 1..0x7FFFFFFF a fixed array of n sub-elements, ZS_dimDynamic | n a
// vector created with n elements, one word in its element), then the leaf
// record: init, destroy, before-move and after-move functions of a leaf's
// address (each may be null) and the leaf's size in words. Elements are
// relocated when their block moves or an element before them is erased; the
// move functions keep what points at them right (object references, nested
// vectors).
#pragma once

#include <cstddef>

#include "base/types.h"

using ZS_vector = void*;
using ZS_elemFn = void (*)(void* element);

constexpr ZSword ZS_dimDynamic = 0x80000000u;

struct ZS_leaf {
  ZS_elemFn init;
  ZS_elemFn destroy;
  ZS_elemFn beforeMove;
  ZS_elemFn afterMove;
  ZSword sizeWords;
};
static_assert(sizeof(ZS_leaf) == 5 * sizeof(ZSword), "the leaf record is five words");

// A descriptor laid out as its words: Dims dimension words (the last one 0),
// then the leaf record. words() is what the vector functions take.
template <size_t Dims>
struct ZS_typeDesc {
  ZSword dims[Dims];
  ZS_leaf leaf;
  const ZSword* words() const { return dims; }
};
// The descriptor of a plain leaf of n words without functions.
constexpr ZS_typeDesc<1> ZS_plainDesc(ZSword sizeWords) { return {{0}, {nullptr, nullptr, nullptr, nullptr, sizeWords}}; }

struct ZS_vecHeader {
  ZSword elementWords;
  ZSword capacity;
  ZSword count;
};
inline ZS_vecHeader* ZS_vec_header(ZS_vector data) { return static_cast<ZS_vecHeader*>(data) - 1; }

// Size of one element of the descriptor in words.
size_t ZS_type_words(const ZSword* desc);

// One element at address: build (zeroed leaves, their init, vectors grown to
// their starting size) or destroy it.
void ZS_vec_init(void* element, const ZSword* desc);
void ZS_vec_destroy(void* element, const ZSword* desc);
// The vector at field with elements of desc: append n initialised elements,
// destroy the last n, or destroy the one at index and move the later ones down.
void ZS_vec_grow(ZS_vector* field, const ZSword* desc, i32 n);
void ZS_vec_shrink(ZS_vector* field, const ZSword* desc, i32 n);
void ZS_vec_erase(ZS_vector* field, const ZSword* desc, i32 index);
// Number of elements; 0 for a null vector.
i32 ZS_vec_count(ZS_vector data);
// Element index of a vector whose elements are T (at the stride of the
// header's element size); an index outside the count is fatal
// ("ZS_index=%i<%i>"). ZS_index_check does the same for a fixed array of n
// ("ZS_index=%i(%i)").
template <class T>
T& ZS_vec_at(ZS_vector data, i32 index);
void ZS_index_check(i32 index, i32 n);
// Stores the 32-bit value into n consecutive 32-bit cells (fixed values,
// string heads).
void ZS_fill(void* address, u32 value, i32 n);

// The vector registry: the addresses of all fields that own a block.
i32 ZS_vec_registry_count();
ZS_vector* ZS_vec_registry_at(i32 index);
// For code that builds blocks itself (snapshot loading): lists a field, or
// replaces the field listed at index.
void ZS_vec_registry_add(ZS_vector* field);
void ZS_vec_registry_set(i32 index, ZS_vector* field);

namespace zs_detail {
[[noreturn]] void vecIndexFault(i32 index, i32 count);
}

template <class T>
T& ZS_vec_at(ZS_vector data, i32 index) {
  i32 count = ZS_vec_count(data);
  if (index < 0 || index >= count) zs_detail::vecIndexFault(index, count);
  ZSword* words = static_cast<ZSword*>(data) + static_cast<size_t>(index) * ZS_vec_header(data)->elementWords;
  return *reinterpret_cast<T*>(words);
}
