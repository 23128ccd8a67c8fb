// Object references: fields that point to a script object and become null by
// themselves when it is deleted.
//
// While a reference field outside the stack holds a target, the field's
// address is listed in the target's back-reference list (header word 6, a
// vector of field addresses). Assign reference fields only through
// ZS_objref_assign; a class's destroy unlinks the fields it holds. Reference
// variables on the stack are plain stores and are not tracked.
#pragma once

#include "engine/script/objects.h"
#include "engine/script/vectors.h"

using ZS_objref = ZS_object*;

// Stores the target; returns it.
ZS_object* ZS_objref_assign(ZS_objref* field, ZS_object* target);
// Takes the field out of its target's list; the value stays.
void ZS_objref_unlink(ZS_objref* field);
// Lists the field with its current target.
void ZS_objref_link(ZS_objref* field);
// Part of deleting an object: nulls every field listed with it and frees the list.
void ZS_objref_release_all(ZS_object* obj);
// Number of fields listed with the object.
i32 ZS_objref_count(const ZS_object* obj);

// The leaf of a reference: unlinked when destroyed and before a move,
// linked again after it.
void ZS_objref_unlink_leaf(void* field);
void ZS_objref_link_leaf(void* field);
inline constexpr ZS_leaf ZS_objrefLeaf{nullptr, ZS_objref_unlink_leaf, ZS_objref_unlink_leaf,
                                       ZS_objref_link_leaf, 1};
// Element descriptor of a vector of references (for ZS_vec_grow and the like).
inline constexpr ZS_typeDesc<1> ZS_objrefElem{{0}, ZS_objrefLeaf};
// A fixed array of N references (for ZS_vec_init and ZS_vec_destroy).
template <ZSword N>
inline constexpr ZS_typeDesc<2> ZS_objrefArray{{N, 0}, ZS_objrefLeaf};
