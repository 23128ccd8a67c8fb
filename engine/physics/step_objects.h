// The objects one physics step works on.
#pragma once

#include <vector>

#include "engine/script/classes/arena_base.h"
#include "engine/script/classes/base.h"

// The "base" objects of the object list, taken in list order at the start of
// a physics step and addressed by their place in this list. A contact handler
// may delete objects: a deleted object leaves null at its place, so that
// nothing reaches it again in this step, and when the world or its arena is
// deleted the step is over. Objects created during the step are not listed;
// they take part from the next step.
class ZXstepObjects {
 public:
  // Takes the list and watches deletions until end().
  void begin(ZS_object* world, arena_base* arena);
  void end();

  u32 count() const { return static_cast<u32>(objects_.size()); }
  base* at(u32 place) const { return objects_[place]; }
  bool over() const { return over_; }
  // The places 0 .. count() - 1: the candidates of an object at rest.
  const std::vector<u32>& everyPlace();

  // A touch operation that may have changed any object has run: whoever
  // keeps copies of the objects' fields takes them anew. Reading clears it.
  void touchRan() { touched_ = true; }
  bool takeTouched() {
    bool was = touched_;
    touched_ = false;
    return was;
  }

 private:
  static void deleted(ZS_object* obj);

  std::vector<base*> objects_;
  std::vector<u32> places_;
  ZS_object* world_ = nullptr;
  arena_base* arena_ = nullptr;
  bool over_ = false;
  bool touched_ = false;
  ZS_deleteWatcher previous_ = nullptr;
};
