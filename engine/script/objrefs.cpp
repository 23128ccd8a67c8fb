// Object references and the back-reference lists of their targets.

#include "engine/script/objrefs.h"

#include <cstdint>

#include "engine/debug/hooks.h"
#include "platform/system/thread_stack.h"

namespace {

// A back-reference list holds field addresses: plain one-word leaves.
constexpr ZS_typeDesc<1> kListElem = ZS_plainDesc(1);

// Values below this are never objects.
constexpr std::uintptr_t kLowestObject = 0x10000;

// Reference variables on the stack are not tracked.
bool isLocal(const ZS_objref* field) { return PLonThreadStack(field); }

// Only a lower bound: small values are traced and refused before their list would be touched,
// larger ones are taken as objects.
bool heldIsValid(ZS_object* target, const char* operation) {
  if (reinterpret_cast<std::uintptr_t>(target) >= kLowestObject) return true;
  ZXtrace("$$$ %s on invalid ptr %08x\n", operation, static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(target)));
  return false;
}

ZS_objref** entries(ZS_object* target) { return static_cast<ZS_objref**>(target->backRefs); }

void listAdd(ZS_object* target, ZS_objref* field) {
  ZS_vec_grow(&target->backRefs, kListElem.words(), 1);
  // The list is fetched after growing, because growth may replace the vector.
  entries(target)[ZS_vec_count(target->backRefs) - 1] = field;
}

// Removes the first match only; a field that is not listed changes nothing.
void listRemove(ZS_object* target, ZS_objref* field) {
  ZS_objref** list = entries(target);
  for (i32 i = 0, n = ZS_vec_count(target->backRefs); i < n; ++i)
    if (list[i] == field) {
      ZS_vec_erase(&target->backRefs, kListElem.words(), i);
      return;
    }
}

}  // namespace

ZS_object* ZS_objref_assign(ZS_objref* field, ZS_object* target) {
  if (isLocal(field)) return *field = target;
  // The old target is found through the field's value, so it must be unlisted before the new value
  // is stored. Assigning the same target again removes and relists the field.
  if (ZS_object* held = *field)
    if (heldIsValid(held, "ZS_objref_unlink")) listRemove(held, field);
  *field = target;
  if (target) listAdd(target, field);
  return target;
}

// The value is kept so that ZS_objref_link can list the field again at its new address after a
// move.
void ZS_objref_unlink(ZS_objref* field) {
  ZS_object* held = *field;
  if (held == nullptr || isLocal(field)) return;
  if (heldIsValid(held, "ZS_objref_unlink")) listRemove(held, field);
}

void ZS_objref_link(ZS_objref* field) {
  ZS_object* held = *field;
  if (held == nullptr || isLocal(field)) return;
  if (heldIsValid(held, "ZS_objref_link")) listAdd(held, field);
}

void ZS_objref_release_all(ZS_object* obj) {
  const i32 n = ZS_vec_count(obj->backRefs);
  if (n == 0) return;
  ZS_objref** list = entries(obj);
  // Writes through each listed address, so a field must be unlinked before its own memory is freed
  // or reused.
  for (i32 i = 0; i < n; ++i) *list[i] = nullptr;
  // Dropping all n entries empties the list.
  ZS_vec_shrink(&obj->backRefs, kListElem.words(), n);
}

i32 ZS_objref_count(const ZS_object* obj) { return ZS_vec_count(obj->backRefs); }

void ZS_objref_unlink_leaf(void* field) { ZS_objref_unlink(static_cast<ZS_objref*>(field)); }
void ZS_objref_link_leaf(void* field) { ZS_objref_link(static_cast<ZS_objref*>(field)); }
