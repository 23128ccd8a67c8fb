// A check of the classes' lists of reference and vector fields against the
// live objects: every field of an object that a target lists as a reference
// to it, and every field that owns a vector block, must lie in a field its
// class lists (ZS_pointerField), or a snapshot's loader would keep whatever
// word was stored there.
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/script/objects.h"
#include "engine/script/objrefs.h"
#include "engine/script/vectors.h"

namespace kftest {

// "<class> word <n>" for each such word outside its class's list, once each.
inline std::vector<std::string> unlistedPointerWords() {
  std::map<u32, const ZS_class*> classes;
  for (const ZS_class* const* c = ZS_class_all(); *c; ++c) classes[(*c)->id()] = *c;
  struct Span {
    const ZSword* first;
    const ZSword* end;
    const ZS_class* cls;
  };
  std::vector<Span> spans;
  for (i32 i = 0; i < ZS_obj_count(); ++i) {
    const ZS_object* obj = ZS_obj_by_index(i);
    if (obj == nullptr) continue;
    const auto* words = reinterpret_cast<const ZSword*>(obj);
    const ZS_classHead* head = ZS_obj_class(obj);
    spans.push_back({words, words + head->sizeWords, classes[static_cast<u32>(head->classId)]});
  }
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.first < b.first; });

  constexpr u32 headerWords = sizeof(ZS_object) / sizeof(ZSword);  // the header keeps its own list
  std::set<std::string> faults;
  auto check = [&](const void* field) {
    const auto* word = static_cast<const ZSword*>(field);
    auto it = std::upper_bound(spans.begin(), spans.end(), word,
                               [](const ZSword* w, const Span& s) { return w < s.first; });
    if (it == spans.begin() || word >= (--it)->end || it->cls == nullptr) return;  // not in an object
    const u32 at = static_cast<u32>(word - it->first);
    if (at < headerWords) return;
    for (const ZS_pointerWords& f : it->cls->pointerFields())
      if (at >= f.first && at < f.first + f.count) return;
    faults.insert(std::string(it->cls->name()) + " word " + std::to_string(at));
  };
  for (i32 i = 0; i < ZS_obj_count(); ++i) {
    const ZS_object* obj = ZS_obj_by_index(i);
    if (obj == nullptr) continue;
    auto* const* refs = static_cast<ZS_objref* const*>(obj->backRefs);
    for (i32 k = 0, n = ZS_vec_count(obj->backRefs); k < n; ++k) check(refs[k]);
  }
  for (i32 i = 0; i < ZS_vec_registry_count(); ++i)
    if (const ZS_vector* field = ZS_vec_registry_at(i)) check(field);
  return {faults.begin(), faults.end()};
}

}  // namespace kftest
