// A digest of every live object by value, for tests that check that a round
// is a function of its seed and its inputs. Objects are taken in list order
// (the order they run and draw in); of the header the class id, the state
// id, the time in state, the last run and the frozen flag count (the class
// and state pointers and the back-reference list are addresses). Every word
// of an object's own fields counts by value, except that a word holding a
// live object's address counts as that object's place in the list, and a
// word that owns a vector block counts as the block's elements, digested by
// the same rule: so two runs whose objects live at other addresses, in one
// process or in two, give the same digest when their objects agree. Objects
// that outlive a round (the start-up's) can be named: their time in state and
// last run then do not count, since a replay in the same process finds them
// older.
#pragma once

#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/script/objects.h"
#include "engine/script/vectors.h"

namespace kftest {

class ObjectDigest {
 public:
  // One entry an object: its class name and the digest of its words.
  struct Entry {
    std::string className;
    u64 digest;
    std::vector<u64> words;  // what each word counted as, kept for a report
  };

  void take(const std::unordered_set<const ZS_object*>& lasting = {}) {
    entries_.clear();
    places_.clear();
    vectors_.clear();
    for (i32 i = 0; i < ZS_obj_count(); ++i)
      if (const ZS_object* obj = ZS_obj_by_index(i)) places_[obj] = i;
    for (i32 i = 0; i < ZS_vec_registry_count(); ++i)
      if (const ZS_vector* field = ZS_vec_registry_at(i)) vectors_.insert(field);
    for (i32 i = 0; i < ZS_obj_count(); ++i) {
      const ZS_object* obj = ZS_obj_by_index(i);
      Entry e;
      if (obj == nullptr) {
        e.className = "(none)";
      } else {
        const ZS_classHead* head = ZS_obj_class(obj);
        e.className = className(static_cast<u32>(head->classId));
        const bool times = lasting.count(obj) == 0;
        e.words = {head->classId, obj->stateId, times ? bitsOf(obj->timeInState) : 0, times ? obj->lastRunMs : 0,
                   obj->frozen};
        const auto* words = reinterpret_cast<const ZSword*>(obj);
        for (ZSword w = sizeof(ZS_object) / sizeof(ZSword); w < head->sizeWords; ++w)
          e.words.push_back(wordValue(&words[w], 0));
      }
      e.digest = hash(e.words);
      entries_.push_back(std::move(e));
    }
  }

  u64 value() const {
    std::vector<u64> all;
    for (const Entry& e : entries_) all.push_back(e.digest);
    return hash(all);
  }
  const std::vector<Entry>& entries() const { return entries_; }

  // Where two digests differ: the first differing objects and their words.
  static std::string difference(const ObjectDigest& a, const ObjectDigest& b) {
    std::string out;
    if (a.entries_.size() != b.entries_.size())
      out += "object count " + std::to_string(a.entries_.size()) + " against " + std::to_string(b.entries_.size()) + "\n";
    int reported = 0;
    for (size_t i = 0; i < a.entries_.size() && i < b.entries_.size() && reported < 8; ++i) {
      const Entry& x = a.entries_[i];
      const Entry& y = b.entries_[i];
      if (x.digest == y.digest) continue;
      ++reported;
      out += "object " + std::to_string(i) + " " + x.className + " / " + y.className + ":";
      for (size_t w = 0; w < x.words.size() && w < y.words.size(); ++w)
        if (x.words[w] != y.words[w]) {
          char line[80];
          std::snprintf(line, sizeof line, " word %zu %llx/%llx", w < 5 ? w : w + 2,
                        static_cast<unsigned long long>(x.words[w]), static_cast<unsigned long long>(y.words[w]));
          out += line;
        }
      out += "\n";
    }
    return out;
  }

 private:
  static u64 hash(const std::vector<u64>& words) {
    u64 h = 0xCBF29CE484222325ull;
    for (u64 w : words)
      for (int i = 0; i < 8; ++i) h = (h ^ ((w >> (8 * i)) & 0xFF)) * 0x100000001B3ull;
    return h;
  }
  static u64 bitsOf(f32 v) {
    u32 bits;
    static_assert(sizeof bits == sizeof v);
    __builtin_memcpy(&bits, &v, sizeof bits);
    return bits;
  }
  static const std::string& className(u32 id) {
    static std::unordered_map<u32, std::string> names;
    auto it = names.find(id);
    if (it == names.end()) {
      std::string name = "class " + std::to_string(id);
      for (const ZS_class* const* c = ZS_class_all(); *c; ++c)
        if ((*c)->id() == id) name = (*c)->name();
      it = names.emplace(id, name).first;
    }
    return it->second;
  }

  // A word by value; an object's address as its place, an owned vector as
  // its elements (nested vectors to a depth of four).
  u64 wordValue(const ZSword* at, int depth) const {
    const ZSword value = *at;
    if (value == 0) return 0;
    if (auto it = places_.find(reinterpret_cast<const ZS_object*>(value)); it != places_.end())
      return 0x5EF0000000000000ull | static_cast<u64>(it->second);
    if (depth < 4 && vectors_.count(reinterpret_cast<const ZS_vector*>(at))) {
      const ZS_vecHeader* h = ZS_vec_header(reinterpret_cast<ZS_vector>(value));
      std::vector<u64> elements = {0x7EC0000000000000ull | h->count, h->elementWords};
      const auto* words = reinterpret_cast<const ZSword*>(value);
      for (ZSword i = 0; i < h->count * h->elementWords; ++i) elements.push_back(wordValue(&words[i], depth + 1));
      return hash(elements);
    }
    return value;
  }

  std::vector<Entry> entries_;
  std::unordered_map<const ZS_object*, i32> places_;
  std::unordered_set<const ZS_vector*> vectors_;
};

}  // namespace kftest
