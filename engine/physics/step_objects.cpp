/*
 * Holds the object list of the running physics step and keeps it usable while touches delete
 * objects. begin() installs a static delete callback that finds the list through g_watching, so
 * one list at a time can be active, and end() must follow to put the earlier watcher back.
 */
#include "engine/physics/step_objects.h"

#include <algorithm>
#include <numeric>

#include "engine/script/names.h"

namespace {
constexpr u32 kBaseClassId = ZXnameHash("base");
ZXstepObjects* g_watching = nullptr;  // the list of the running step
}  // namespace

void ZXstepObjects::begin(ZS_object* world, arena_base* arena) {
  objects_.clear();
  places_.clear();
  for (i32 i = 0, n = ZS_obj_count(); i < n; ++i) {
    ZS_object* obj = ZS_obj_by_index(i);
    if (ZS_obj_isa(obj, kBaseClassId)) objects_.push_back(static_cast<base*>(obj));
  }
  world_ = world;
  arena_ = arena;
  over_ = false;
  touched_ = false;
  g_watching = this;
  previous_ = ZS_obj_watch_deletes(&ZXstepObjects::deleted);
}

void ZXstepObjects::end() {
  ZS_obj_watch_deletes(previous_);
  g_watching = nullptr;
  objects_.clear();
  places_.clear();
}

const std::vector<u32>& ZXstepObjects::everyPlace() {
  // Deletions leave nulls and do not shrink the list, so equal sizes mean the places still fit.
  if (places_.size() != objects_.size()) {
    places_.resize(objects_.size());
    std::iota(places_.begin(), places_.end(), 0u);
  }
  return places_;
}

void ZXstepObjects::deleted(ZS_object* obj) {
  ZXstepObjects& self = *g_watching;
  if (obj == self.world_ || obj == self.arena_) self.over_ = true;
  auto it = std::find(self.objects_.begin(), self.objects_.end(), obj);
  if (it != self.objects_.end()) *it = nullptr;
  // The earlier watcher is told of every deletion too, listed object or not.
  if (self.previous_) self.previous_(obj);
}
